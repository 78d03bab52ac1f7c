#include "platform/encrypted_store.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <qt6keychain/keychain.h>
#include <sodium.h>

#include "platform/app_info.h"
#include "platform/atomic_file.h"
#include "platform/corvane_error.h"
#include "platform/logger.h"
#include "platform/reset_latch.h"
#include "platform/storage_report.h"

namespace {
int g_keyringGeneration = 0;
int keyringWatchGeneration() { return g_keyringGeneration; }

// File layout: magic and format version, the record of the key that sealed it, nonce, sealed JSON object (the
// header is authenticated too). Format 1 has no key record: such a file counts as sealed with the keyring's key
// unless a key file lies beside it.
constexpr char kMagic[] = {'C', 'V', 'E', 'S'};
constexpr size_t kMagicSize = sizeof(kMagic);
constexpr char kFormat1 = 1;
constexpr char kFormat2 = 2;
constexpr char kSealedByKeyring = 'k';
constexpr char kSealedByKeyFile = 'f';
constexpr size_t kHeaderSize = kMagicSize + 2;  // format 2; format 1 has kMagicSize + 1
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString timestamp() { return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz")); }

// Writes data whole or not at all, readable and writable by the owner only.
bool writePrivateFile(const QString& path, const QByteArray& data, QString* error) {
    return AtomicFile::writeFile(path, data, true, error);
}

}  // namespace

bool decodeKey(const QByteArray& text, std::array<unsigned char, 32>& key) {
    auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // The decoded bytes are wiped in place: the array is not shared, so data() does not detach into a copy.
    const bool ok = decoded && decoded.decoded.size() == static_cast<qsizetype>(key.size());
    if (ok) std::copy(decoded.decoded.cbegin(), decoded.decoded.cend(), key.begin());
    if (!decoded.decoded.isEmpty()) sodium_memzero(decoded.decoded.data(), static_cast<size_t>(decoded.decoded.size()));
    return ok;
}

namespace {

QByteArray encodeKey(const std::array<unsigned char, 32>& key) {
    return QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size())).toBase64();
}

using Kind = KeyringAccess::Answer::Kind;

StorageReport::Keyring reportedAnswer(Kind kind) {
    switch (kind) {
    case Kind::locked: return StorageReport::Keyring::locked;
    case Kind::noAnswer: return StorageReport::Keyring::prompting;
    case Kind::frozen: return StorageReport::Keyring::frozen;
    case Kind::noService: return StorageReport::Keyring::noService;
    case Kind::notFound: return StorageReport::Keyring::noEntry;
    case Kind::key:
    case Kind::failed: return StorageReport::Keyring::failed;
    }
    return StorageReport::Keyring::failed;
}

// One call to the Secret Service, waited for on a local loop (without user input) until deadline; a signal that
// ends the run ends the wait too. An unanswered call gives an invalid message.
QDBusMessage secretsCall(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& arguments, const QDeadlineTimer& deadline) {
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), path, interface, method);
    message.setArguments(arguments);
    const int timeout = int(std::max<qint64>(1, deadline.remainingTime()));
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message, timeout);
    if (!pending.isFinished()) {
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeout + 50, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!pending.isFinished()) return QDBusMessage();
    return pending.reply();
}

QList<QDBusObjectPath> pathList(const QVariant& value) {
    if (value.canConvert<QDBusArgument>()) return qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
    return value.value<QList<QDBusObjectPath>>();
}

QVariant property(const QString& path, const QString& interface, const QString& name, const QDeadlineTimer& deadline,
                  QDBusMessage* reply) {
    *reply = secretsCall(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                         {interface, name}, deadline);
    if (reply->type() != QDBusMessage::ReplyMessage || reply->arguments().isEmpty()) return {};
    return reply->arguments().first().value<QDBusVariant>().variant();
}

// Asks the Secret Service itself whether an entry QtKeychain did not find is really absent: through libsecret,
// QtKeychain reports an entry in a locked collection, and an unlock prompt that was dismissed, as "not found".
// Only an unlocked collection without the entry gives notFound.
KeyringAccess::Answer probeSecretService(const QString& service, const QString& entry, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    static const bool registered = (qDBusRegisterMetaType<QMap<QString, QString>>(), true);
    Q_UNUSED(registered);
    if (!QDBusConnection::sessionBus().isConnected()) return {Kind::noService, {}, QStringLiteral("no session bus")};
    const auto problem = [](const QDBusMessage& reply, const char* what) -> KeyringAccess::Answer {
        if (reply.type() == QDBusMessage::InvalidMessage || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            return {Kind::frozen, {}, QStringLiteral("keyring did not answer (%1)").arg(QLatin1String(what))};
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
            return {Kind::noService, {}, QStringLiteral("no Secret Service on the session bus")};
        return {Kind::failed, {}, QStringLiteral("keyring %1 failed: %2").arg(QLatin1String(what), reply.errorMessage())};
    };
    const QString root = QStringLiteral("/org/freedesktop/secrets");
    // Attributes are searchable in a locked collection too: a locked match is the entry behind the lock.
    const QDBusMessage found = secretsCall(root, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"),
                                           {QVariant::fromValue(QMap<QString, QString>{{QStringLiteral("server"), service},
                                                                                       {QStringLiteral("user"), entry}})},
                                           deadline);
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().size() < 2) return problem(found, "search");
    if (!pathList(found.arguments().at(1)).isEmpty())
        return {Kind::locked, {}, QStringLiteral("keyring collection holding the entry is locked")};
    if (!pathList(found.arguments().at(0)).isEmpty())
        return {Kind::failed, {}, QStringLiteral("keyring holds the entry but did not give it")};
    // A service may hide the items of a locked collection: the collection new entries go to must be unlocked.
    const QDBusMessage alias = secretsCall(root, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"),
                                           {QStringLiteral("default")}, deadline);
    if (alias.type() != QDBusMessage::ReplyMessage || alias.arguments().isEmpty()) return problem(alias, "alias");
    QList<QDBusObjectPath> collections{alias.arguments().first().value<QDBusObjectPath>()};
    if (collections.first().path() == QLatin1String("/")) {  // no default: every collection counts
        QDBusMessage reply;
        collections = pathList(property(root, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Collections"), deadline, &reply));
        if (reply.type() != QDBusMessage::ReplyMessage) return problem(reply, "collections");
    }
    for (const QDBusObjectPath& collection : collections) {
        QDBusMessage reply;
        const QVariant locked = property(collection.path(), QStringLiteral("org.freedesktop.Secret.Collection"),
                                         QStringLiteral("Locked"), deadline, &reply);
        if (reply.type() != QDBusMessage::ReplyMessage) return problem(reply, "lock state");
        if (locked.toBool()) return {Kind::locked, {}, QStringLiteral("keyring collection %1 is locked").arg(collection.path())};
    }
    return {Kind::notFound, {}, {}};
}

// What a call that got no answer in time means: the service still answers a ping (it waits for an unlock prompt)
// or it answers nothing at all (stopped, hung), or it is gone from the bus.
KeyringAccess::Answer unanswered(int timeoutMs) {
    if (!QDBusConnection::sessionBus().isConnected()) return {Kind::noService, {}, QStringLiteral("no session bus")};
    const QDBusMessage ping = secretsCall(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.DBus.Peer"),
                                          QStringLiteral("Ping"), {}, QDeadlineTimer(std::min(timeoutMs, 500)));
    if (ping.type() == QDBusMessage::ReplyMessage)
        return {Kind::noAnswer, {}, QStringLiteral("keyring did not answer within %1 ms (a prompt waits)").arg(timeoutMs)};
    if (ping.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
        return {Kind::noService, {}, QStringLiteral("no Secret Service on the session bus")};
    // Stopped or hung: nothing on the bus tells when it answers again, so it is asked until it does.
    keyringWatch().awaitAnswer();
    return {Kind::frozen, {}, QStringLiteral("keyring does not answer at all")};
}

// The Secret Service keyring through QtKeychain. A read that has not answered in time is kept: while it waits
// (an unlock prompt, say) no second one is started, and its answer, when it comes, serves the next read. Every
// answer of "no such entry" is checked with the Secret Service (probeSecretService) before it is believed.
class SystemKeyring : public KeyringAccess {
public:
    SystemKeyring(QString service, QString entry) : _service(std::move(service)), _entry(std::move(entry)) {}

    Answer read(int timeoutMs) override {
        // A read asked of a service that has since been replaced is never answered: ask the new one.
        if (_pendingRead && _pendingGeneration != keyringWatchGeneration()) _pendingRead.reset();
        if (!_pendingRead) {
            _pendingGeneration = keyringWatchGeneration();
            auto* job = new QKeychain::ReadPasswordJob(_service);
            job->setKey(_entry);
            _pendingRead = start(job, true);
            wait(_pendingRead, job, timeoutMs);
        }
        if (!_pendingRead->done) return unanswered(timeoutMs);
        if (_pendingRead->late && _pendingRead->error != QKeychain::NoError) {
            // What a read waited for long ago failed (its call timed out while the service was stopped): the
            // service is asked anew.
            _pendingRead.reset();
            return read(timeoutMs);
        }
        const auto result = std::move(_pendingRead);
        _pendingRead.reset();
        if (result->error == QKeychain::NoError) return {Kind::key, result->text, {}};
        return classify(*result, "read", timeoutMs);
    }

    Answer write(const QByteArray& text, int timeoutMs) override {
        auto* job = new QKeychain::WritePasswordJob(_service);
        job->setKey(_entry);
        job->setTextData(QString::fromLatin1(text));
        const auto result = start(job, false);
        wait(result, job, timeoutMs);
        if (!result->done) return unanswered(timeoutMs);
        if (result->error == QKeychain::NoError) return {Kind::key, {}, {}};
        const Answer answer = classify(*result, "write", timeoutMs);
        if (answer.kind == Kind::notFound) return {Kind::failed, {}, QStringLiteral("keyring write failed: %1").arg(result->errorString)};
        return answer;
    }

    Answer remove(int timeoutMs) override {
        auto* job = new QKeychain::DeletePasswordJob(_service);
        job->setKey(_entry);
        const auto result = start(job, false);
        wait(result, job, timeoutMs);
        if (!result->done) return unanswered(timeoutMs);
        if (result->error == QKeychain::NoError) {
            // A locked collection may answer "done" without removing anything.
            const Answer check = probeSecretService(_service, _entry, timeoutMs);
            return check.kind == Kind::notFound || check.kind == Kind::noService ? Answer{Kind::key, {}, {}} : check;
        }
        return classify(*result, "remove", timeoutMs);
    }

private:
    struct JobResult {
        bool done = false;
        bool late = false;  // its wait ended first
        QKeychain::Error error = QKeychain::OtherError;
        QString errorString;
        QByteArray text;
    };

    Answer classify(const JobResult& result, const char* what, int timeoutMs) const {
        switch (result.error) {
        case QKeychain::EntryNotFound: {
            const Answer probed = probeSecretService(_service, _entry, timeoutMs);
            // No Secret Service, yet an answer: QtKeychain used another keyring, whose word stands.
            if (probed.kind == Kind::noService) return {Kind::notFound, {}, {}};
            return probed;
        }
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            return {Kind::locked, {}, QStringLiteral("keyring %1 refused (%2): %3").arg(QLatin1String(what)).arg(int(result.error)).arg(result.errorString)};
        case QKeychain::NoBackendAvailable:
            return {Kind::noService, {}, QStringLiteral("no keyring: %1").arg(result.errorString)};
        default: {
            // libsecret gives no bus, and no Secret Service on it, as a plain error: asked of the bus itself.
            const Answer reach = unanswered(timeoutMs);
            if (reach.kind == Kind::noService)
                return {Kind::noService, {}, QStringLiteral("no keyring service (%1)").arg(result.errorString)};
            return {Kind::failed, {}, QStringLiteral("keyring %1 failed (%2): %3").arg(QLatin1String(what)).arg(int(result.error)).arg(result.errorString)};
        }
        }
    }

    // Starts job; its result is filled in when it finishes, however late. The job deletes itself then.
    static std::shared_ptr<JobResult> start(QKeychain::Job* job, bool isRead) {
        auto result = std::make_shared<JobResult>();
        job->setAutoDelete(true);
        job->setInsecureFallback(false);  // never a plain-text copy of the key
        QObject::connect(job, &QKeychain::Job::finished, job, [result, isRead](QKeychain::Job* j) {
            result->done = true;
            result->error = j->error();
            result->errorString = j->errorString();
            if (isRead) result->text = static_cast<QKeychain::ReadPasswordJob*>(j)->textData().toLatin1();
            // An answer nobody waits for any more (an unlock prompt answered, a stopped service running again):
            // a save held for it is tried again.
            if (result->late) QTimer::singleShot(0, &keyringWatch(), [] { Q_EMIT keyringWatch().changed(); });
        });
        job->start();
        return result;
    }

    // Runs the event loop (without user input) until the job finishes or the time is up.
    static void wait(const std::shared_ptr<JobResult>& result, QKeychain::Job* job, int timeoutMs) {
        if (result->done) return;
        QEventLoop loop;
        QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!result->done) result->late = true;
    }

    QString _service;
    QString _entry;
    std::shared_ptr<JobResult> _pendingRead;
    int _pendingGeneration = 0;
};
}  // namespace

std::shared_ptr<KeyringAccess> systemKeyring(const QString& service, const QString& entry) {
    return std::make_shared<SystemKeyring>(service, entry);
}

// ---- KeyringWatch

KeyringWatch::KeyringWatch(QObject* parent) : QObject(parent) {}

int KeyringWatch::generation() { return g_keyringGeneration; }

void KeyringWatch::start() {
    if (_started) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    _started = true;
    auto* owner = new QDBusServiceWatcher(QStringLiteral("org.freedesktop.secrets"), bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &KeyringWatch::ownerChangedTo);
    // A collection locked or unlocked (gnome-keyring and KeePassXC tell both ways).
    const QString service = QStringLiteral("org.freedesktop.secrets");
    bus.connect(service, QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
                QStringLiteral("CollectionChanged"), this, SLOT(collectionChanged()));
    bus.connect(service, QString(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                this, SLOT(collectionChanged()));
}

void KeyringWatch::collectionChanged() { Q_EMIT changed(); }

void KeyringWatch::awaitAnswer() {
    if (_awaiting || !QDBusConnection::sessionBus().isConnected()) return;
    _awaiting = true;
    ping();
}

void KeyringWatch::ping() {
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                          QStringLiteral("/org/freedesktop/secrets"),
                                                          QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, 1000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError() && w->error().type() != QDBusError::ServiceUnknown) {
            QTimer::singleShot(1000, this, &KeyringWatch::ping);  // still stopped or hung
            return;
        }
        // It answers again (or has left the bus, whose new owner is told by the owner change).
        _awaiting = false;
        if (!w->isError()) {
            logger().info(QStringLiteral("Keyring service answers again; it is asked again"));
            Q_EMIT changed();
        }
    });
}

namespace {
// QtKeychain reaches the Secret Service through libsecret, which keeps one service proxy and its session for the
// whole process: once the daemon is replaced, every call fails with "The session does not exist". Dropping that
// proxy makes libsecret open a new one with the next call. Only when QtKeychain has loaded libsecret.
void dropLibsecretService() {
    void* lib = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    if (auto* disconnect = reinterpret_cast<void (*)()>(::dlsym(lib, "secret_service_disconnect"))) disconnect();
    ::dlclose(lib);
}
}  // namespace

void KeyringWatch::ownerChangedTo(const QString&, const QString&, const QString& newOwner) {
    ++g_keyringGeneration;
    dropLibsecretService();
    if (newOwner.isEmpty()) {
        logger().info(QStringLiteral("Keyring service left the session bus"));
        return;  // asked again once a service is there
    }
    logger().info(QStringLiteral("Keyring service has a new owner on the session bus; it is asked again"));
    Q_EMIT changed();
}

KeyringWatch& keyringWatch() {
    static KeyringWatch watch;
    return watch;
}

// ---- SodiumEncryptedStore

SodiumEncryptedStore::SodiumEncryptedStore() : SodiumEncryptedStore(Options{}) {}

SodiumEncryptedStore::SodiumEncryptedStore(Options options) : _options(std::move(options)) {
    if (_options.folder.isEmpty()) _options.folder = AppInfo::appDataFolder();
}

SodiumEncryptedStore::~SodiumEncryptedStore() { sodium_memzero(_key.data(), _key.size()); }

QString SodiumEncryptedStore::filePath() const { return _options.folder + QLatin1Char('/') + _options.fileName; }

QString SodiumEncryptedStore::keyFilePath() const {
    QString base = _options.fileName;
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) base.truncate(dot);
    return _options.folder + QLatin1Char('/') + base + QStringLiteral(".key");
}

KeyringAccess& SodiumEncryptedStore::keyring() {
    if (!_options.keyring) _options.keyring = systemKeyring(_options.keyringService, _options.keyringEntry);
    return *_options.keyring;
}

void SodiumEncryptedStore::open() {
    if (_opened) return;
    if (sodium_init() < 0) throw CorvaneError("Encryption library unavailable");
    if (!QDir().mkpath(_options.folder)) throw CorvaneError("Encrypted store folder cannot be created");
    QFile::setPermissions(_options.folder, kOwnerOnly | QFileDevice::ExeOwner);
    _values.clear();
    QByteArray data;
    QString error;
    const AtomicFile::ReadResult read = AtomicFile::readFile(filePath(), &data, &error);
    switch (read) {
    case AtomicFile::ReadResult::missing:  // nothing stored yet: the key is first needed by a write
        _opened = true;
        return;
    case AtomicFile::ReadResult::noPermission:
    case AtomicFile::ReadResult::ioError:
    case AtomicFile::ReadResult::isFolder:
        // Nothing can be said about bytes that were not read: the file stays, nothing is written over it, and
        // the next read tries again (a permission given back, a disk that reads again).
        notReadable(filePath(), error, read);
    case AtomicFile::ReadResult::ok:
        break;
    }
    SealedBy sealedBy = SealedBy::unrecorded;
    size_t header = 0;
    if (static_cast<size_t>(data.size()) > kMagicSize && std::memcmp(data.constData(), kMagic, kMagicSize) == 0) {
        const char format = data.at(kMagicSize);
        if (format == kFormat1) {
            header = kMagicSize + 1;
        } else if (format == kFormat2 && static_cast<size_t>(data.size()) > kHeaderSize) {
            const char by = data.at(kMagicSize + 1);
            if (by == kSealedByKeyring || by == kSealedByKeyFile) {
                header = kHeaderSize;
                sealedBy = by == kSealedByKeyFile ? SealedBy::keyFile : SealedBy::keyring;
            }
        }
    }
    if (header == 0 || static_cast<size_t>(data.size()) < header + kNonceSize + kTagSize) {
        setAside(QStringLiteral("not a store file"), StorageReport::SetAside::damaged);  // no key opens it
        _opened = true;
        return;
    }
    if (!_haveKey) obtainKey(true, sealedBy);  // throws, leaving everything as it is, while the key cannot be had
    if (_haveKey) loadFile(data, header);      // else it was set aside: its key is gone for good
    _opened = true;
}

void SodiumEncryptedStore::notReadable(const QString& path, const QString& error, AtomicFile::ReadResult why) {
    using R = AtomicFile::ReadResult;
    const StorageReport::ReadFailure failure = why == R::noPermission ? StorageReport::ReadFailure::noPermission
                                               : why == R::isFolder   ? StorageReport::ReadFailure::isFolder
                                                                      : StorageReport::ReadFailure::ioError;
    logger().error(QStringLiteral("Encrypted store file %1 could not be read (%2); left as it is and read again before "
                                  "the next write").arg(path, error));
    storageReport().readFailed(StorageReport::File::deviceList, failure, path);
    throw EncryptedStoreReadFailed("Encrypted store could not be read");
}

void SodiumEncryptedStore::obtainKey(bool storeOnDisk, SealedBy sealedBy) {
    _keyMade = false;
    _keyFileReplaced = false;
    if (!_options.useKeyring || (sealedBy != SealedBy::keyring && QFileInfo::exists(keyFilePath()))) {
        keyFromFile();
        return;
    }
    if (storeOnDisk && sealedBy == SealedBy::keyFile) {
        // Sealed with a key file that is gone: no keyring holds that key, and nothing brings it back.
        setAside(QStringLiteral("cannot be opened: its key file is gone"), StorageReport::SetAside::keyFileGone);
        return;
    }
    KeyringAccess::Answer::Kind kind = KeyringAccess::Answer::Kind::noAnswer;
    if (keyFromKeyring(kind)) {
        _haveKey = true;
        _keySource = KeySource::keyring;
        _keyringError.clear();
        if (_keyMissingLogged) logger().info(QStringLiteral("Keyring answered; the encrypted store is read again"));
        _keyMissingLogged = false;
        return;
    }
    if (storeOnDisk && kind == KeyringAccess::Answer::Kind::notFound) {
        // The keyring is unlocked and holds no key: it was deleted or the keyring was reset, and no later answer
        // brings it back. The list is kept aside like any store that cannot be decrypted, and a new one begins
        // (its key is made by the first write). A locked keyring, one that waits for a prompt, hangs, fails or is
        // not running in this session is never taken for this: the store then waits below.
        setAside(QStringLiteral("has no key in the keyring (the keyring is unlocked and has no such entry)"),
                 StorageReport::SetAside::keyringEntryGone);
        _keyMissingLogged = false;
        return;
    }
    if (storeOnDisk) {
        // A store sealed with the keyring's key waits, untouched, while the keyring does not give it: no key file
        // is made for it. No keyring service in this session is no keyring that lost the key: a session with the
        // keyring opens it.
        if (!_keyMissingLogged)
            logger().warning(QStringLiteral("Encrypted store key not available from the keyring (%1); the store is "
                                            "left as it is and the keyring is asked again before each save")
                                 .arg(_keyringError));
        _keyMissingLogged = true;
        throw EncryptedStoreKeyUnavailable("Encrypted store key not available from the keyring", reportedAnswer(kind));
    }
    // A new store: its key goes to the keyring when one takes it, else to a key file.
    if (kind == KeyringAccess::Answer::Kind::notFound) {
        randombytes_buf(_key.data(), _key.size());
        if (storeKeyInKeyring()) {
            _haveKey = true;
            _keySource = KeySource::keyring;
            _keyringError.clear();
            return;
        }
    }
    logger().info(QStringLiteral("Keyring not used for the encrypted store (%1); using a key file").arg(_keyringError));
    keyFromFile();
}

bool SodiumEncryptedStore::keyFromKeyring(KeyringAccess::Answer::Kind& kind) {
    const KeyringAccess::Answer answer = keyring().read(_options.keyringTimeoutMs);
    kind = answer.kind;
    switch (answer.kind) {
    case KeyringAccess::Answer::Kind::key: {
        QByteArray text = answer.text;
        const bool ok = decodeKey(text, _key);
        sodium_memzero(text.data(), static_cast<size_t>(text.size()));
        if (ok) return true;
        // An entry we cannot use is left in place.
        _keyringError = QStringLiteral("keyring entry is not a key");
        kind = KeyringAccess::Answer::Kind::failed;
        return false;
    }
    case KeyringAccess::Answer::Kind::notFound:
        _keyringError = QStringLiteral("keyring holds no key for the store");
        return false;
    case KeyringAccess::Answer::Kind::locked:
    case KeyringAccess::Answer::Kind::noService:
    case KeyringAccess::Answer::Kind::failed:
    case KeyringAccess::Answer::Kind::noAnswer:
    case KeyringAccess::Answer::Kind::frozen:
        _keyringError = answer.error;
        return false;
    }
    return false;
}

bool SodiumEncryptedStore::storeKeyInKeyring() {
    QByteArray encoded = encodeKey(_key);
    const KeyringAccess::Answer answer = keyring().write(encoded, _options.keyringTimeoutMs);
    sodium_memzero(encoded.data(), static_cast<size_t>(encoded.size()));
    if (answer.kind == KeyringAccess::Answer::Kind::key) return true;
    _keyringError = answer.error.isEmpty() ? QStringLiteral("keyring did not store the key") : answer.error;
    return false;
}

bool SodiumEncryptedStore::writeKeyFile() {
    QByteArray encoded = encodeKey(_key);
    QString error;
    const bool written = writePrivateFile(keyFilePath(), encoded, &error);
    sodium_memzero(encoded.data(), static_cast<size_t>(encoded.size()));
    if (!written) logger().error(QStringLiteral("Encrypted store key file not written: %1").arg(error));
    return written;
}

void SodiumEncryptedStore::keepKeyStored() {
    // The entry may have been deleted (or replaced) while the run went on with the key in memory: a file sealed
    // with a key kept nowhere could not be opened by the next start.
    const KeyringAccess::Answer answer = keyring().read(_options.keyringTimeoutMs);
    if (answer.kind == KeyringAccess::Answer::Kind::key) {
        std::array<unsigned char, 32> held{};
        QByteArray text = answer.text;
        const bool same = decodeKey(text, held) && sodium_memcmp(held.data(), _key.data(), held.size()) == 0;
        sodium_memzero(text.data(), static_cast<size_t>(text.size()));
        sodium_memzero(held.data(), held.size());
        if (same) return;
        logger().warning(QStringLiteral("Keyring entry of the encrypted store holds another key; the store's key is stored again"));
    } else if (answer.kind != KeyringAccess::Answer::Kind::notFound) {
        return;  // locked, waiting, hung, failing: the entry is not known to be gone
    } else {
        logger().warning(QStringLiteral("Keyring entry of the encrypted store was deleted; the key is stored again"));
    }
    if (storeKeyInKeyring()) return;
    logger().warning(QStringLiteral("Keyring did not take the key again (%1); it goes to the key file").arg(_keyringError));
    if (writeKeyFile()) {
        _keySource = KeySource::keyFile;
        return;
    }
    logger().error(QStringLiteral("Encrypted store key is kept nowhere; the next start may not open the store"));
}

void SodiumEncryptedStore::keyFromFile() {
    const QString path = keyFilePath();
    QByteArray text;
    QString error;
    const AtomicFile::ReadResult read = AtomicFile::readFile(path, &text, &error);
    if (read == AtomicFile::ReadResult::noPermission || read == AtomicFile::ReadResult::ioError ||
        read == AtomicFile::ReadResult::isFolder)
        notReadable(path, error, read);
    if (read == AtomicFile::ReadResult::ok) {
        const bool ok = decodeKey(text, _key);
        sodium_memzero(text.data(), static_cast<size_t>(text.size()));
        if (ok) {
            _haveKey = true;
            _keySource = KeySource::keyFile;
            return;
        }
        // A damaged key file is kept aside like a damaged data file, never overwritten.
        const QString aside = path + QStringLiteral(".unreadable-") + timestamp();
        const bool link = QFileInfo(path).isSymLink();  // moved as the link; its target keeps its mode
        if (!QFile::rename(path, aside)) throw CorvaneError("Encrypted store key is damaged");
        if (!link) QFile::setPermissions(aside, kOwnerOnly);
        logger().warning(QStringLiteral("Encrypted store key file damaged, moved to %1").arg(aside));
        _keyFileReplaced = true;
    }
    _keyMade = true;
    randombytes_buf(_key.data(), _key.size());
    QByteArray encoded = encodeKey(_key);
    const bool written = writePrivateFile(path, encoded, &error);
    sodium_memzero(encoded.data(), static_cast<size_t>(encoded.size()));
    if (!written) throw CorvaneError("Encrypted store key cannot be written");
    _haveKey = true;
    _keySource = KeySource::keyFile;
}

void SodiumEncryptedStore::loadFile(const QByteArray& data, size_t header) {
    _values.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const size_t sealedSize = static_cast<size_t>(data.size()) - header - kNonceSize;
    QByteArray plain(static_cast<qsizetype>(sealedSize - kTagSize), Qt::Uninitialized);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainSize,
                                                   nullptr, bytes + header + kNonceSize, sealedSize,
                                                   bytes, header, bytes + header, _key.data()) != 0) {
        // The key at hand is not the one that sealed it: a damaged key file was replaced by a new key, the key
        // file is gone, or the list (or its key) is another user's or installation's.
        setAside(QStringLiteral("cannot be decrypted"), _keyFileReplaced ? StorageReport::SetAside::damagedKeyFile
                                                        : _keyMade       ? StorageReport::SetAside::keyFileGone
                                                                         : StorageReport::SetAside::otherKey);
        return;
    }
    plain.truncate(static_cast<qsizetype>(plainSize));
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(plain, &parseError);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        setAside(QStringLiteral("content is not readable"), StorageReport::SetAside::damaged);
        return;
    }
    const QJsonObject object = doc.object();
    QHash<QString, QString> values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            setAside(QStringLiteral("content is not readable"), StorageReport::SetAside::damaged);
            return;
        }
        values.insert(it.key(), it.value().toString());
    }
    _values = std::move(values);
}

void SodiumEncryptedStore::setAside(const QString& why, StorageReport::SetAside told) {
    const QString path = filePath();
    const QString aside = path + QStringLiteral(".unreadable-") + timestamp();
    const bool link = QFileInfo(path).isSymLink();  // moved as the link; its target keeps its mode
    // If it cannot be moved, the store refuses to work rather than overwrite it.
    if (!QFile::rename(path, aside)) throw CorvaneError("Encrypted store is unreadable and cannot be moved aside");
    if (!link) QFile::setPermissions(aside, kOwnerOnly);
    _setAside = aside;
    _keyMissingLogged = false;
    logger().warning(QStringLiteral("Encrypted store %1; moved to %2, starting empty").arg(why, aside));
    storageReport().listSetAside(told);
}

void SodiumEncryptedStore::persist(const QHash<QString, QString>& values) {
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it) object.insert(it.key(), it.value());
    QByteArray plain = QJsonDocument(object).toJson(QJsonDocument::Compact);

    QByteArray out(static_cast<qsizetype>(kHeaderSize + kNonceSize + plain.size() + kTagSize), Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(bytes, kMagic, kMagicSize);
    bytes[kMagicSize] = kFormat2;
    // Which key sealed it, so a later start tells a key file that is gone from a keyring it cannot reach now.
    bytes[kMagicSize + 1] = _keySource == KeySource::keyFile ? kSealedByKeyFile : kSealedByKeyring;
    randombytes_buf(bytes + kHeaderSize, kNonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(bytes + kHeaderSize + kNonceSize, &sealedSize,
                                               reinterpret_cast<const unsigned char*>(plain.constData()),
                                               static_cast<unsigned long long>(plain.size()), bytes, kHeaderSize,
                                               nullptr, bytes + kHeaderSize, _key.data());
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    out.truncate(static_cast<qsizetype>(kHeaderSize + kNonceSize + sealedSize));

    QString error;
    if (!writePrivateFile(filePath(), out, &error)) {
        logger().warning(QStringLiteral("Encrypted store not written: %1").arg(error));
        throw EncryptedStoreWriteFailed("Encrypted store could not be written", writeFailureIn(_options.folder, out.size()));
    }
}

std::optional<QString> SodiumEncryptedStore::read(const QString& key) {
    open();
    const auto it = _values.constFind(key);
    if (it == _values.constEnd()) return std::nullopt;
    return *it;
}

void SodiumEncryptedStore::write(const QString& key, const QString& value) {
    if (resetLatchEngaged()) {
        logger().info(QStringLiteral("Encrypted store: \"%1\" not written, the application is being reset").arg(key));
        return;
    }
    open();
    if (!_haveKey) obtainKey(QFileInfo::exists(filePath()), SealedBy::unrecorded);
    else if (_keySource == KeySource::keyring) keepKeyStored();
    QHash<QString, QString> next = _values;
    next.insert(key, value);
    persist(next);
    _values = std::move(next);
}

void SodiumEncryptedStore::refresh() {
    // The key stays; the file is read again by the next read or write.
    _opened = false;
}

void SodiumEncryptedStore::deleteAll() {
    // Where the key lives before the files that tell it are gone: the keyring's entry goes too.
    const bool keyInKeyring = _options.useKeyring && (_keySource == KeySource::keyring ||
                                                      (QFileInfo::exists(filePath()) && !QFileInfo::exists(keyFilePath())));
    QStringList stayed;
    QFile file(filePath());
    if (file.exists() && !file.remove()) stayed << file.fileName();
    _values.clear();
    // Nothing of the list may stay behind: the copies set aside as unreadable, the complete sealed copies an
    // interrupted write left, and the key file.
    const QFileInfo data(filePath());
    const QFileInfo key(keyFilePath());
    QDir folder(_options.folder);
    const QStringList leftovers =
        folder.entryList({data.fileName() + QStringLiteral(".unreadable-*"), key.fileName() + QStringLiteral(".unreadable-*")},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : leftovers)
        if (!folder.remove(name)) stayed << name;
    AtomicFile::removeLeftovers(_options.folder, QDateTime(), {data.fileName(), key.fileName()});
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (AtomicFile::isTemporaryName(name, {data.fileName(), key.fileName()})) stayed << name;
    if (key.exists() && !QFile::remove(key.filePath())) stayed << key.fileName();
    // The keyring's entry goes only once nothing it opens is left: a reset that could not remove the list keeps
    // it readable.
    if (keyInKeyring && stayed.isEmpty()) {
        const KeyringAccess::Answer answer = keyring().remove(_options.keyringTimeoutMs);
        using Kind = KeyringAccess::Answer::Kind;
        if (answer.kind != Kind::key && answer.kind != Kind::notFound && answer.kind != Kind::noService)
            stayed << QStringLiteral("the keyring entry (%1)").arg(answer.error);
    }
    sodium_memzero(_key.data(), _key.size());
    _haveKey = false;
    _keySource = KeySource::none;
    _opened = false;
    _setAside.clear();
    if (!stayed.isEmpty()) {
        logger().warning(QStringLiteral("Encrypted store: not deleted: %1").arg(stayed.join(QStringLiteral(", "))));
        throw CorvaneError("Encrypted store could not be deleted");
    }
}

// ---- InMemoryEncryptedStore

std::optional<QString> InMemoryEncryptedStore::read(const QString& key) {
    if (keyUnavailable) throw EncryptedStoreKeyUnavailable("Encrypted store key not available from the keyring");
    if (failReads) throw CorvaneError("Encrypted store cannot be read");
    const auto it = values.constFind(key);
    if (it == values.constEnd()) return std::nullopt;
    return *it;
}

void InMemoryEncryptedStore::write(const QString& key, const QString& value) {
    if (keyUnavailable) throw EncryptedStoreKeyUnavailable("Encrypted store key not available from the keyring");
    if (failWrites) throw CorvaneError("Encrypted store could not be written");
    if (resetLatchEngaged()) return;
    values.insert(key, value);
    ++writeCount;
}

void InMemoryEncryptedStore::deleteAll() {
    if (failWrites) throw CorvaneError("Encrypted store could not be deleted");
    values.clear();
}

// ---- process-wide instance

namespace {
EncryptedStore* g_override = nullptr;
}

EncryptedStore& encryptedStore() {
    if (g_override) return *g_override;
    static SodiumEncryptedStore real;
    return real;
}

void setEncryptedStore(EncryptedStore* s) { g_override = s; }
