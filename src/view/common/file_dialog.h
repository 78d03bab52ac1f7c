#pragma once
// Open-file and save-file dialogs. One instance, reached as fileDialog(); a test answers the next dialog
// with setNextFileName (an empty name stands for Cancel), so no dialog appears in a test.
#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

class FileDialog {
public:
    // The chosen path, or empty when the user cancelled. Without a folder the open dialog starts in the folder
    // of the last file opened (while it still exists), else in the user's home, never in the working folder.
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                            const QString& filter = {});
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath = {},
                            const QString& filter = {});

    void setNextFileName(const QString& path) { _next = path; }
    // What the last dialog was asked (caption, folder or suggested path, filter); tests read it.
    const QStringList& lastRequest() const { return _lastRequest; }

    // Where an open dialog asked without a folder starts.
    QString openFolder() const;

private:
    std::optional<QString> _next;
    QString _lastOpenFolder;
    QStringList _lastRequest;
};

FileDialog& fileDialog();
