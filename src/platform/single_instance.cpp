#include "platform/single_instance.h"

#include <signal.h>

#include <cerrno>
#include <limits>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include "platform/app_info.h"
#include "platform/logger.h"

namespace {
const QByteArray activateRequest = QByteArrayLiteral("activate\n");
const QByteArray activateAnswer = QByteArrayLiteral("ok\n");
// A request longer than this is not ours; the connection is dropped.
constexpr qint64 maxRequest = 64;
constexpr int retryMillis = 50;
// How long a lock file must stay without a live holder before it is taken for stale: a starting copy writes its
// line right after making the file.
constexpr qint64 unusableMillis = 200;

// A lock file that names no live process: empty or unreadable as a lock (a power cut right after it was made),
// or holding the id of a process that is gone. QLockFile takes over only the last kind.
// A lock made on another machine (a home shared over the network) names a process there: not ours to judge, so it
// is never taken for stale from here.
bool noLiveHolder(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;  // gone meanwhile, or not ours to judge
    const QByteArray firstLine = file.readLine(64).trimmed();
    if (firstLine.isEmpty()) return true;
    bool ok = false;
    const qint64 pid = firstLine.toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return true;
    file.readLine(256);  // the application's name
    const QByteArray host = file.readLine(256).trimmed();
    if (!host.isEmpty() && QString::fromUtf8(host) != QSysInfo::machineHostName()) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace

SingleInstance::SingleInstance(QString folder, std::chrono::milliseconds answerTime, QObject* parent)
    : SingleInstance(folder.isEmpty() ? defaultFolders() : QStringList{folder}, answerTime, parent) {}

SingleInstance::SingleInstance(QStringList folders, std::chrono::milliseconds answerTime, QObject* parent)
    : SingleInstance(std::move(folders), {}, answerTime, parent) {}

SingleInstance::SingleInstance(QStringList folders, QStringList storeFolders, std::chrono::milliseconds answerTime,
                               QObject* parent)
    : QObject(parent), _folders(std::move(folders)), _answerTime(answerTime), _storeFolders(std::move(storeFolders)) {
    if (!_folders.isEmpty()) _folder = _folders.first();
}

QStringList SingleInstance::defaultStoreFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                AppInfo::organizationName(),
            AppInfo::appDataFolder()};
}

SingleInstance::~SingleInstance() = default;

QStringList SingleInstance::defaultFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                AppInfo::organizationName(),
            AppInfo::appDataFolder()};
}

QString SingleInstance::lockPath() const { return _folder + QStringLiteral("/corvane-engine.lock"); }
QString SingleInstance::socketPath() const { return _folder + QStringLiteral("/corvane-engine.socket"); }

SingleInstance::Claim SingleInstance::claim() {
    for (qsizetype i = 0; i < _folders.size(); ++i) {
        const QString& folder = _folders[i];
        if (folder.isEmpty()) continue;
        if (const auto claimed = claimIn(folder, i > 0)) {
            if (i > 0 && *claimed == Claim::first && !_folders.first().isEmpty())
                logger().warning(QStringLiteral("Single instance: no lock in %1; holding it in %2").arg(_folders.first(), folder));
            if (*claimed != Claim::first) return *claimed;
            // The stores' folders too: a copy of another session may hold them.
            for (const QString& store : std::as_const(_storeFolders)) {
                const auto ended = claimStoreFolder(store);
                if (!ended) continue;
                // This copy does not start: it answers nobody and holds nothing.
                for (QLocalServer* server : _servers) delete server;
                _servers.clear();
                _storeLocks.clear();
                _lock.reset();
                return *ended;
            }
            return Claim::first;
        }
    }
    _folder = _folders.isEmpty() ? QString() : _folders.first();
    return Claim::unguarded;
}

std::optional<SingleInstance::Claim> SingleInstance::claimIn(const QString& folder, bool makeFolder) {
    if (makeFolder ? !QDir().mkpath(folder) : !QDir(folder).exists()) return std::nullopt;
    _folder = folder;
    _lock = std::make_unique<QLockFile>(lockPath());
    // Never stale by age: a copy may run for weeks. A lock whose process is gone is still taken over.
    _lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(_answerTime);
    QElapsedTimer unusable;
    for (;;) {
        if (_lock->tryLock(0)) {
            listen();
            return Claim::first;
        }
        if (_lock->error() != QLockFile::LockFailedError) {
            logger().warning(QStringLiteral("Single instance: no lock file at %1").arg(lockPath()));
            _lock.reset();
            return std::nullopt;
        }
        // A lock without a live holder, seen so for a moment, is stale: taken over like a dead copy's.
        if (!noLiveHolder(lockPath())) {
            unusable.invalidate();
        } else if (!unusable.isValid()) {
            unusable.start();
        } else if (unusable.elapsed() >= unusableMillis) {
            logger().warning(QStringLiteral("Single instance: lock file %1 names no live process; taken over").arg(lockPath()));
            if (!_lock->removeStaleLockFile()) QFile::remove(lockPath());
            unusable.invalidate();
            continue;
        }
        // Held by a live copy: it may be between taking the lock and listening, so ask until the time is up.
        if (askRunningCopy(std::chrono::milliseconds(deadline.remainingTime()))) return Claim::handedOver;
        if (deadline.hasExpired()) return Claim::unanswered;
        QThread::msleep(retryMillis);
    }
}

std::optional<SingleInstance::Claim> SingleInstance::claimStoreFolder(const QString& folder) {
    if (folder.isEmpty() || QDir(folder) == QDir(_folder)) return std::nullopt;  // the first lock is there already
    if (!QDir().mkpath(folder)) return std::nullopt;
    const QString path = folder + QStringLiteral("/corvane-engine.lock");
    const QString socket = folder + QStringLiteral("/corvane-engine.socket");
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(_answerTime);
    QElapsedTimer unusable;
    for (;;) {
        if (lock->tryLock(0)) {
            _storeLocks.push_back(std::move(lock));
            listenAt(socket);
            return std::nullopt;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            logger().warning(QStringLiteral("Single instance: no lock file at %1 (its folder is not writable)").arg(path));
            return std::nullopt;  // nothing can be stored there by either copy
        }
        if (!noLiveHolder(path)) {
            unusable.invalidate();
        } else if (!unusable.isValid()) {
            unusable.start();
        } else if (unusable.elapsed() >= unusableMillis) {
            logger().warning(QStringLiteral("Single instance: lock file %1 names no live process; taken over").arg(path));
            if (!lock->removeStaleLockFile()) QFile::remove(path);
            unusable.invalidate();
            continue;
        }
        if (askRunningCopyAt(socket, std::chrono::milliseconds(deadline.remainingTime()))) return Claim::handedOver;
        if (deadline.hasExpired()) {
            _otherLock = path;
            qint64 pid = 0;
            QString host;
            QString app;
            if (lock->getLockInfo(&pid, &host, &app))
                _otherHolder = QStringLiteral("pid %1 on host %2").arg(pid).arg(host);
            logger().warning(QStringLiteral("Single instance: %1 is held by another session (%2); not starting")
                                 .arg(path, _otherHolder));
            return Claim::otherSession;
        }
        QThread::msleep(retryMillis);
    }
}

void SingleInstance::listen() { listenAt(socketPath()); }

void SingleInstance::listenAt(const QString& path) {
    // Only the lock's holder may remove a socket file, so a leftover from a dead copy never blocks listening
    // and a live copy's socket is never taken away.
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        logger().warning(QStringLiteral("Single instance: cannot listen at %1: %2").arg(path, server->errorString()));
        delete server;
        return;
    }
    _servers.push_back(server);
    connect(server, &QLocalServer::newConnection, this, [this, server] { serveConnection(server); });
}

void SingleInstance::serveConnection(QLocalServer* server) {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto onData = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxRequest) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(maxRequest + 1);
            if (line == activateRequest) {
                socket->write(activateAnswer);
                socket->flush();
                Q_EMIT activationRequested();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, onData);
        if (socket->bytesAvailable() > 0) onData();
    }
}

bool SingleInstance::askRunningCopyAt(const QString& path, std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(std::max(wait, std::chrono::milliseconds(1)));
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(activateRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= maxRequest) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) break;
        answer += socket.readAll();
        if (deadline.hasExpired()) break;
    }
    return answer == activateAnswer;
}
