#pragma once
// What the stores have to tell the user about their files: a save that failed (no space, a file-size limit, or
// another failure; reported until a save of the same file succeeds again), a save held back because the keyring
// does not give the list's key (with what the keyring answered), a file that could not be read (an I/O error, no
// permission, or a folder where the file should be; left in place and nothing written over it until a read and a
// save of it succeed), and a device list set aside (with why), told for the rest of the run or until dismissed.
// The view shows one message for it (view/common/storage_notice.h).
#include <optional>

#include <QObject>
#include <QString>

class StorageReport : public QObject {
    Q_OBJECT
public:
    enum class File { deviceList, settings };
    enum class Trouble { none, listSetAside, saveHeldForKeyring, saveFailed, readFailed };
    // Why a write did not land.
    enum class WriteFailure { other, noSpace, sizeLimit };
    // Why a file could not be read.
    enum class ReadFailure { ioError, noPermission, isFolder };
    // What the keyring answered when it did not give the list's key.
    enum class Keyring { locked, prompting, frozen, noService, failed, noEntry };
    // Why a stored device list was set aside: the key it was sealed with is gone for good (the keyring's entry
    // deleted, the key file deleted), or the key at hand does not open it (another user's or install's list, a
    // damaged key file replaced by a new key), or it is no readable list at all.
    enum class SetAside { keyringEntryGone, keyFileGone, otherKey, damagedKeyFile, damaged };

    void saveFailed(File file, WriteFailure why = WriteFailure::other);
    void saveHeldForKeyring(File file, Keyring answer = Keyring::locked);
    void saveSucceeded(File file);
    // path: the file that could not be read (the list's key file, say), when it is worth naming.
    void readFailed(File file, ReadFailure why = ReadFailure::ioError, const QString& path = {});
    // The stored device list could not be opened for good and was moved aside; a new list begins.
    void listSetAside(SetAside why);
    // Forgets everything (tests).
    void reset();

    // The worst trouble of any file now (a read failure before a failed save before a held one before a list
    // set aside), and the file it is about.
    Trouble trouble() const;
    File troubledFile() const;
    Trouble trouble(File file) const { return _trouble[int(file)]; }
    WriteFailure writeFailure(File file) const { return _writeFailure[int(file)]; }
    ReadFailure readFailure(File file) const { return _readFailure[int(file)]; }
    QString readFailedPath(File file) const { return _readFailedPath[int(file)]; }
    Keyring keyringAnswer() const { return _keyring; }
    std::optional<SetAside> setAsideBecause() const { return _setAside; }

Q_SIGNALS:
    // A report came in (a failure, also one that was reported before) or trouble() went back to none.
    void changed();

private:
    void set(File file, Trouble trouble);
    Trouble _trouble[2] = {Trouble::none, Trouble::none};
    WriteFailure _writeFailure[2] = {WriteFailure::other, WriteFailure::other};
    ReadFailure _readFailure[2] = {ReadFailure::ioError, ReadFailure::ioError};
    QString _readFailedPath[2];
    Keyring _keyring = Keyring::locked;
    std::optional<SetAside> _setAside;
};

// Why writing bytes into folder failed, as far as the system tells: past this process's file-size limit, or
// no room left on its file system; else other.
StorageReport::WriteFailure writeFailureIn(const QString& folder, qint64 bytes);

// The process-wide report.
StorageReport& storageReport();
