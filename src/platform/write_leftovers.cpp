/*
 * Lists the folders this application writes to and deletes temporary files that interrupted writes
 * left there. Each folder is first handed to AtomicFile, then scanned here for settings scratch
 * files and for temporary files that are still present. An empty target list widens the match to
 * every target name.
 */
#include "platform/write_leftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/app_info.h"
#include "platform/atomic_file.h"
#include "platform/logger.h"
#include "platform/preferences_store.h"

QList<WritePlace> applicationWritePlaces(const QString& recordingFolder, const QString& recordingName) {
    const QFileInfo settings(QSettingsPreferencesStore::defaultFilePath());
    QList<WritePlace> places{{settings.absolutePath(), {settings.fileName()}}, {AppInfo::appDataFolder(), {}}};
    // Without a name, the search in the user's folder could not be limited to this application's
    // files.
    if (!recordingFolder.isEmpty() && !recordingName.isEmpty()) places.append({recordingFolder, {recordingName}});
    return places;
}

namespace {
// The settings scratch files of any target in the folder's list (all of the folder's when it names none).
bool isSettingsScratch(const QString& name, const QStringList& targets) {
    if (!name.contains(QStringLiteral(".render-"))) return false;
    if (targets.isEmpty()) {
        const qsizetype at = name.lastIndexOf(QStringLiteral(".render-"));
        // Recovers the target from the name itself: in ".app.conf.render-x1" the last ".render-"
        // is at 9, so the 8 characters from index 1 give "app.conf". The check on the position
        // rules out an empty target.
        return at > 1 && QSettingsPreferencesStore::isScratchName(name, name.mid(1, at - 1));
    }
    for (const QString& t : targets)
        if (QSettingsPreferencesStore::isScratchName(name, t)) return true;
    return false;
}
}  // namespace

int removeWriteLeftovers(const QList<WritePlace>& places, const QDateTime& before) {
    int stayed = 0;
    for (const WritePlace& place : places) {
        AtomicFile::removeLeftovers(place.folder, before, place.targets);
        QDir dir(place.folder);
        // An empty path would make QDir mean the current directory.
        if (place.folder.isEmpty() || !dir.exists()) continue;
        // Hidden is needed because the leftovers' names begin with a dot.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const bool temporary = AtomicFile::isTemporaryName(name, place.targets);
            if (!temporary && !isSettingsScratch(name, place.targets)) continue;
            const QString path = dir.filePath(name);
            struct stat st {};
            // lstat() judges a symbolic link itself, which is also what unlink() removes. A file
            // that has vanished meanwhile is not counted.
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
            const QDateTime changed = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
            // Spares files of writes begun since that moment; they are not counted as left over
            // either.
            if (before.isValid() && changed >= before) continue;
            if (::unlink(QFile::encodeName(path).constData()) == 0) {
                logger().info(QStringLiteral("Removed %1, left by an interrupted write").arg(path));
                continue;
            }
            ++stayed;
            logger().warning(QStringLiteral("Could not remove %1, left by an interrupted write").arg(path));
        }
    }
    return stayed;
}
