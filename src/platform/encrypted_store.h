#pragma once
// Texts under keys, kept encrypted on disk. Reads and writes are synchronous; a failure throws CorvaneError.
#include <array>
#include <optional>

#include <QHash>
#include <QString>

class EncryptedStore {
public:
    virtual ~EncryptedStore() = default;
    // The text under key, or nothing when there is none.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Stores value under key, replacing the previous value; throws when it could not be written. Does nothing
    // while the reset latch is engaged (platform/reset_latch.h).
    virtual void write(const QString& key, const QString& value) = 0;
    // Removes every key (for the file store also the set-aside unreadable copies and the key file).
    virtual void deleteAll() = 0;
};

// One file in the application-data folder holding all keys as a JSON object, sealed with
// XChaCha20-Poly1305 and written atomically with mode 0600. The key lives in the system keyring when one
// answers, else in a 0600 key file beside the data file (a key file, once made, is kept using).
// A file that cannot be decrypted or parsed is moved aside ("<name>.unreadable-<time>"), never deleted,
// and the store starts empty.
class SodiumEncryptedStore : public EncryptedStore {
public:
    struct Options {
        QString folder;  // empty: AppInfo::appDataFolder()
        QString fileName = QStringLiteral("encrypted_store.dat");
        bool useKeyring = true;
        QString keyringService = QStringLiteral("CORVANE Engine");
        QString keyringEntry = QStringLiteral("encrypted-store-key");
        int keyringTimeoutMs = 3000;
    };
    enum class KeySource { none, keyring, keyFile };

    SodiumEncryptedStore();
    explicit SodiumEncryptedStore(Options options);
    ~SodiumEncryptedStore() override;

    std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void deleteAll() override;

    QString filePath() const;
    QString keyFilePath() const;
    // Where the key came from (none until the store is first used).
    KeySource keySource() const { return _keySource; }
    // Why the keyring was not used (empty when it was, or was not asked).
    QString keyringError() const { return _keyringError; }
    // Path to which an unreadable file was moved in this run (empty if none).
    QString setAsidePath() const { return _setAside; }

private:
    void open();
    void obtainKey();
    bool keyFromKeyring(bool& found);
    bool storeKeyInKeyring();
    void keyFromFile();
    void loadFile();
    void setAside(const QString& why);
    void persist(const QHash<QString, QString>& values);

    Options _options;
    bool _opened = false;
    bool _haveKey = false;
    std::array<unsigned char, 32> _key{};
    KeySource _keySource = KeySource::none;
    QString _keyringError;
    QString _setAside;
    QHash<QString, QString> _values;
};

// Memory only, for tests; failReads / failWrites make the next operations throw.
class InMemoryEncryptedStore : public EncryptedStore {
public:
    std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void deleteAll() override;

    QHash<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    int writeCount = 0;
};

// The process-wide store (a SodiumEncryptedStore, opened at first use) unless a test installed another.
EncryptedStore& encryptedStore();
// Installs s as the process-wide store (null restores the real one). Tests only.
void setEncryptedStore(EncryptedStore* s);
