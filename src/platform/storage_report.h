#pragma once
// What the stores have to tell the user about their files: a save that failed (reported until a save of the
// same file succeeds again), a save held back because the keyring does not give the list's key, and a file that
// could not be read because of an I/O error (left in place and nothing written over it until a save of it
// succeeds, which the settings store does not try again in that run).
// The view shows one message for it (view/common/storage_notice.h).
#include <QObject>

class StorageReport : public QObject {
    Q_OBJECT
public:
    enum class File { deviceList, settings };
    enum class Trouble { none, saveHeldForKeyring, saveFailed, readFailed };

    void saveFailed(File file);
    void saveHeldForKeyring(File file);
    void saveSucceeded(File file);
    void readFailed(File file);
    // Forgets everything (tests).
    void reset();

    // The worst trouble of any file now (a read failure before a failed save before a held one).
    Trouble trouble() const;
    Trouble trouble(File file) const { return _trouble[int(file)]; }

Q_SIGNALS:
    // A report came in (a failure, also one that was reported before) or trouble() went back to none.
    void changed();

private:
    void set(File file, Trouble trouble);
    Trouble _trouble[2] = {Trouble::none, Trouble::none};
};

// The process-wide report.
StorageReport& storageReport();
