#pragma once
// Texts under keys, kept encrypted on disk. Reads and writes are synchronous; a failure throws CorvaneError.
#include <array>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include "platform/atomic_file.h"
#include "platform/corvane_error.h"
#include "platform/storage_report.h"

class EncryptedStore {
public:
    virtual ~EncryptedStore() = default;
    // The text under key, or nothing when there is none.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Stores value under key, replacing the previous value; throws when it could not be written. Does nothing
    // while the reset latch is engaged (platform/reset_latch.h).
    virtual void write(const QString& key, const QString& value) = 0;
    // Removes every key (for the file store also the set-aside unreadable copies, the key file, the temporary
    // copies an interrupted write left and the keyring's entry of the key); throws when something stayed.
    virtual void deleteAll() = 0;
    // The next read takes the stored values from the disk again (another process may have written them).
    virtual void refresh() {}
};

// The stored values cannot be had now; nothing on disk was changed and a later read or write tries again.
class EncryptedStoreNotReadYet : public CorvaneError {
public:
    using CorvaneError::CorvaneError;
};

// The store's key could not be had: it lives in the keyring, which did not give it (locked, waiting for a
// prompt, absent, failing, or an entry that is no key).
class EncryptedStoreKeyUnavailable : public EncryptedStoreNotReadYet {
public:
    explicit EncryptedStoreKeyUnavailable(const char* message,
                                          StorageReport::Keyring answer = StorageReport::Keyring::locked)
        : EncryptedStoreNotReadYet(message), answer(answer) {}
    // What the keyring answered.
    StorageReport::Keyring answer;
};

// The store's file could not be written; why, as far as the system tells.
class EncryptedStoreWriteFailed : public CorvaneError {
public:
    EncryptedStoreWriteFailed(const char* message, StorageReport::WriteFailure why) : CorvaneError(message), why(why) {}
    StorageReport::WriteFailure why;
};

// The store's file (or its key file) could not be read: an I/O error, no permission, or a folder in its place. The
// file is left where it is, is never taken for one that is not a store, nothing is written over it, and the next
// read tries it again.
class EncryptedStoreReadFailed : public EncryptedStoreNotReadYet {
public:
    using EncryptedStoreNotReadYet::EncryptedStoreNotReadYet;
};

// Where the store's key is kept unless a key file holds it: the system keyring (QtKeychain), or a stand-in.
class KeyringAccess {
public:
    struct Answer {
        enum class Kind {
            key,        // read: the entry is in text; write: the entry was stored; remove: it was removed
            notFound,   // the keyring is unlocked and holds no entry (remove: there was nothing to remove)
            locked,     // the collection that would hold the entry is locked, or its unlock prompt was dismissed
            noService,  // no keyring on the session bus (or no session bus)
            failed,     // the keyring answered with an error
            noAnswer,   // no answer within the time allowed while the service still answers (an unlock prompt)
            frozen,     // the service is on the bus but answers nothing at all (stopped, hung)
        };
        Kind kind = Kind::noAnswer;
        QByteArray text;
        QString error;
    };
    virtual ~KeyringAccess() = default;
    virtual Answer read(int timeoutMs) = 0;
    virtual Answer write(const QByteArray& text, int timeoutMs) = 0;
    virtual Answer remove(int timeoutMs) = 0;
};

// The system keyring (QtKeychain, checked with the Secret Service itself) under service / entry.
std::shared_ptr<KeyringAccess> systemKeyring(const QString& service, const QString& entry);

// The key text of the key file or the keyring entry: base64 of the 32 key bytes, white space around it ignored.
// True and key set when the text is such a key; false (key unchanged) otherwise.
bool decodeKey(const QByteArray& text, std::array<unsigned char, 32>& key);
// Tells when the system keyring may answer otherwise than before: its service got a new owner on the session bus
// (started, or killed and started again) or one of its collections was locked or unlocked. A save held for the
// keyring is tried again then.
class KeyringWatch : public QObject {
    Q_OBJECT
public:
    explicit KeyringWatch(QObject* parent = nullptr);
    // Starts watching the session bus (once; nothing without a bus).
    void start();
    // Counts the service's owner changes seen (a call asked of an owner before is not waited for any more).
    static int generation();
    // The service answered nothing at all (stopped, hung): it is pinged every second until it answers, and then
    // changed() is told. Once at a time; nothing without a bus.
    void awaitAnswer();
    bool awaitingAnswer() const { return _awaiting; }
    // Tests: as when the service got a new owner.
    void ownerChangedForTests() { ownerChangedTo({}, {}, QStringLiteral(":test")); }
Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void collectionChanged();
    void ownerChangedTo(const QString& service, const QString& oldOwner, const QString& newOwner);

private:
    void ping();
    bool _started = false;
    bool _awaiting = false;
};
KeyringWatch& keyringWatch();

// One file in the application-data folder holding all keys as a JSON object, sealed with
// XChaCha20-Poly1305 and written atomically with mode 0600. Its authenticated header records which key sealed it:
// the keyring's, or the key file's (0600, beside the data file). A file without that record (the format before
// it) was sealed with the key file's key when one lies beside it, else with the keyring's. A new store keeps its
// key in the keyring when one answers, else in a key file. While the keyring does not give the key of a store
// sealed with it (locked, waiting for a prompt, frozen, failing, or no keyring service in this session), reads and
// writes throw EncryptedStoreKeyUnavailable and the files stay as they are: no key file is made and nothing is
// set aside; each later read or write asks the keyring again. Only an unlocked keyring that holds no key for an
// existing store, or a key file gone for a store sealed with one, has lost it for good: the file is moved aside as
// below and reported (a new list begins). While a key taken from
// the keyring is in use, each write asks whether the keyring still holds it, and stores it again when the entry
// is gone (in a key file when the keyring does not take it), so the file written can be opened by the next start. A
// file that cannot be decrypted or parsed with the right key at hand, or that is no store file at all, is moved
// aside ("<name>.unreadable-<time>", 0600), never deleted, and the store starts empty. Every file is written
// through AtomicFile: a failed write leaves the previous file as it was and throws.
class SodiumEncryptedStore : public EncryptedStore {
public:
    struct Options {
        QString folder;  // empty: AppInfo::appDataFolder()
        QString fileName = QStringLiteral("encrypted_store.dat");
        bool useKeyring = true;  // false: the key file is the only place for the key
        QString keyringService = QStringLiteral("CORVANE Engine");
        QString keyringEntry = QStringLiteral("encrypted-store-key");
        int keyringTimeoutMs = 3000;
        std::shared_ptr<KeyringAccess> keyring;  // null: the system keyring under keyringService / keyringEntry
    };
    enum class KeySource { none, keyring, keyFile };

    SodiumEncryptedStore();
    explicit SodiumEncryptedStore(Options options);
    ~SodiumEncryptedStore() override;

    std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void deleteAll() override;
    void refresh() override;

    QString filePath() const;
    QString keyFilePath() const;
    // Where the key came from (none until a key was needed: a store file to open or a first write).
    KeySource keySource() const { return _keySource; }
    // Why the keyring was not used (empty when it was, or was not asked).
    QString keyringError() const { return _keyringError; }
    // Path to which an unreadable file was moved in this run (empty if none).
    QString setAsidePath() const { return _setAside; }

private:
    // Which key the file on disk records as the one that sealed it.
    enum class SealedBy { unrecorded, keyring, keyFile };
    void open();
    [[noreturn]] void notReadable(const QString& path, const QString& error, AtomicFile::ReadResult why);
    void obtainKey(bool storeOnDisk, SealedBy sealedBy);
    bool keyFromKeyring(KeyringAccess::Answer::Kind& kind);
    bool storeKeyInKeyring();
    void keyFromFile();
    bool writeKeyFile();
    void keepKeyStored();
    void loadFile(const QByteArray& data, size_t header);
    void setAside(const QString& why, StorageReport::SetAside told);
    void persist(const QHash<QString, QString>& values);
    KeyringAccess& keyring();

    Options _options;
    bool _opened = false;
    bool _haveKey = false;
    bool _keyMissingLogged = false;
    // The key at hand was made by keyFromFile: none was there (_keyMade), or a damaged key file was set aside.
    bool _keyMade = false;
    bool _keyFileReplaced = false;
    std::array<unsigned char, 32> _key{};
    KeySource _keySource = KeySource::none;
    QString _keyringError;
    QString _setAside;
    QHash<QString, QString> _values;
};

// Memory only, for tests; failReads / failWrites make the next operations throw, keyUnavailable makes reads
// and writes throw EncryptedStoreKeyUnavailable.
class InMemoryEncryptedStore : public EncryptedStore {
public:
    std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void deleteAll() override;

    QHash<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    bool keyUnavailable = false;
    int writeCount = 0;
};

// The process-wide store (a SodiumEncryptedStore, opened at first use) unless a test installed another.
EncryptedStore& encryptedStore();
// Installs s as the process-wide store (null restores the real one). Tests only.
void setEncryptedStore(EncryptedStore* s);
