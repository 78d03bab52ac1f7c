/*
 * Keeps the latest trouble of the two stored files in arrays indexed by File, with the reason for
 * each kind of trouble beside it. Reports store their reason first and then go through set(),
 * which emits changed(), so a directly connected listener that asks back sees matching values. The
 * set-aside state belongs to no array slot and ranks below every file trouble. writeFailureIn()
 * works out a reason from system limits that a caller can hand to saveFailed().
 */
#include "platform/storage_report.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <algorithm>

#include <QFile>

void StorageReport::set(File file, Trouble trouble) {
    Trouble& slot = _trouble[int(file)];
    if (slot == trouble && trouble == Trouble::none) return;
    slot = trouble;
    Q_EMIT changed();  // also for a trouble that stays: a bar another message replaced is shown again
}

void StorageReport::saveFailed(File file, WriteFailure why) {
    // A read failure outranks a failed save, so the later report is dropped along with its reason.
    if (trouble(file) == Trouble::readFailed) return;
    _writeFailure[int(file)] = why;
    set(file, Trouble::saveFailed);
}

void StorageReport::saveHeldForKeyring(File file, Keyring answer) {
    if (trouble(file) == Trouble::readFailed) return;
    _keyring = answer;
    set(file, Trouble::saveHeldForKeyring);
}

void StorageReport::saveSucceeded(File file) {
    // Clears a read failure too; a success with nothing to clear stays silent.
    if (_trouble[int(file)] == Trouble::none) return;
    set(file, Trouble::none);
}

void StorageReport::readFailed(File file, ReadFailure why, const QString& path) {
    _readFailure[int(file)] = why;
    _readFailedPath[int(file)] = path;
    set(file, Trouble::readFailed);
}

void StorageReport::listSetAside(SetAside why) {
    _setAside = why;
    Q_EMIT changed();
}

void StorageReport::reset() {
    // Taken before the fields are cleared, since afterwards trouble() would be none.
    const bool had = trouble() != Trouble::none;
    _trouble[0] = _trouble[1] = Trouble::none;
    _writeFailure[0] = _writeFailure[1] = WriteFailure::other;
    _readFailure[0] = _readFailure[1] = ReadFailure::ioError;
    _readFailedPath[0].clear();
    _readFailedPath[1].clear();
    _keyring = Keyring::locked;
    _setAside.reset();
    if (had) Q_EMIT changed();
}

StorageReport::Trouble StorageReport::trouble() const {
    // Relies on the enumerators of Trouble standing in rising order of severity.
    const Trouble worst = std::max(_trouble[0], _trouble[1]);
    if (worst == Trouble::none && _setAside) return Trouble::listSetAside;
    return worst;
}

StorageReport::File StorageReport::troubledFile() const {
    // A tie, including no trouble in either file, gives the device list, which is also the right
    // answer for a list set aside.
    return _trouble[int(File::settings)] > _trouble[int(File::deviceList)] ? File::settings : File::deviceList;
}

StorageReport::WriteFailure writeFailureIn(const QString& folder, qint64 bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<unsigned long long>(bytes) > static_cast<unsigned long long>(limit.rlim_cur))
        return StorageReport::WriteFailure::sizeLimit;
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0) {
        // A file takes whole blocks, and its temporary copy is made beside the old one.
        const unsigned long long block = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
        const unsigned long long room = static_cast<unsigned long long>(fs.f_bavail) * block;
        // With 4096-byte blocks, 5000 bytes need 9096 free: two blocks (8192) are too few, three
        // (12288) are enough. Some file systems report no inode total, so a zero f_favail counts
        // only when f_files is set.
        if (room < static_cast<unsigned long long>(bytes) + block || (fs.f_files > 0 && fs.f_favail == 0))
            return StorageReport::WriteFailure::noSpace;
    }
    return StorageReport::WriteFailure::other;
}

StorageReport& storageReport() {
    static StorageReport report;
    return report;
}
