/*
 * Wraps the toolkit's file dialogs, records each request and remembers the folder of the last
 * opened file. An answer set beforehand replaces one dialog, open or save, and is then used up.
 */
#include "view/common/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    const QString folder = dir.isEmpty() ? openFolder() : dir;
    _lastRequest = {caption, folder, filter};
    QString answer;
    if (_next) {
        answer = *_next;
        _next.reset();
    } else {
        answer = QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    // A cancelled dialog gives an empty answer and leaves the remembered folder as it was.
    if (!answer.isEmpty()) _lastOpenFolder = QFileInfo(answer).absolutePath();
    return answer;
}

QString FileDialog::openFolder() const {
    // Checked on each call, as the folder may have been deleted or unmounted since.
    if (!_lastOpenFolder.isEmpty() && QFileInfo(_lastOpenFolder).isDir()) return _lastOpenFolder;
    return QDir::homePath();
}

// Saving neither reads nor changes the remembered open folder.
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
