#pragma once
// The temporary files an interrupted write of this application leaves behind (a kill -9, a crash, a power cut
// mid-write): AtomicFile's ".<name>.new-<random>" and the settings store's ".<name>.render-<random>" scratch
// files. They are removed from the application's own folders only, and in a folder the user owns (the
// documents folder) only those of the application's own file names.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct WritePlace {
    QString folder;
    QStringList targets;  // the file names written there; empty: the folder is the application's own
};

// The configuration folder (the settings file), the data folder, and the recording's folder with its name.
QList<WritePlace> applicationWritePlaces(const QString& recordingFolder, const QString& recordingName);

// Removes the leftovers last changed before `before` (invalid: of any age) and gives how many are left that
// could not be removed.
int removeWriteLeftovers(const QList<WritePlace>& places, const QDateTime& before);
