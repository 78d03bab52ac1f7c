#include "view/common/file_dialog.h"

#include <QFileDialog>

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    _lastRequest = {caption, dir, filter};
    if (_next) {
        const QString answer = *_next;
        _next.reset();
        return answer;
    }
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                                    const QString& filter) {
    _lastRequest = {caption, suggestedPath, filter};
    if (_next) {
        const QString answer = *_next;
        _next.reset();
        return answer;
    }
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

FileDialog& fileDialog() {
    static FileDialog instance;
    return instance;
}
