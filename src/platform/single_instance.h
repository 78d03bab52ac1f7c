#pragma once
// One running copy per user. The first start holds a lock file in the user's runtime folder and answers on a
// local socket beside it; a later start asks that copy to come to the front and ends before it touches any
// store. A lock left by a copy that died (kill -9, a crash) is taken over: QLockFile sees that its process is
// gone, and the socket file it left is removed only once the lock is ours. So is, in every folder of the list, a
// lock file that stays empty or names no live process for a moment (a power cut right after it was made). A runtime folder that cannot take the
// lock (missing, read-only) is no reason to run twice: the lock is then taken in the next folder of the list, one
// the application owns (its configuration folder, then its data folder).
#include <chrono>
#include <memory>
#include <optional>

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,       // this copy holds the lock and answers later starts
        handedOver,  // a running copy took the request to come to the front; this one ends
        unanswered,  // a running copy holds the lock but did not answer in time; this one must not start either
        unguarded,   // no lock can be made in any folder of the list: nothing to tell copies apart
        otherSession,  // a copy of another session holds the stores' folder and did not answer: this one must not start
    };

    // folder: where the lock and the socket live (empty: the user's runtime folder). answerTime: how long a
    // later start waits for the running copy (it may still be starting up) before giving up.
    explicit SingleInstance(QString folder = {}, std::chrono::milliseconds answerTime = std::chrono::seconds(3),
                            QObject* parent = nullptr);
    // folders: where to try the lock, in order; the first that can hold it is used (a missing folder after the
    // first is made).
    explicit SingleInstance(QStringList folders, std::chrono::milliseconds answerTime = std::chrono::seconds(3),
                            QObject* parent = nullptr);
    // storeFolders: the folders of the stores, each locked as well once the first lock is had.
    SingleInstance(QStringList folders, QStringList storeFolders, std::chrono::milliseconds answerTime,
                   QObject* parent = nullptr);
    // The application's configuration and data folders.
    static QStringList defaultStoreFolders();
    // The user's runtime folder, then the application's configuration and data folders.
    static QStringList defaultFolders();
    ~SingleInstance() override;

    // Call once, before any store is opened.
    Claim claim();

    // In the folder that holds the lock (before claim() and when unguarded: the first of the list).
    QString lockPath() const;
    QString socketPath() const;
    // After otherSession: the lock that is held, and its holder as the lock file names it ("pid 12 on host x").
    QString otherLockPath() const { return _otherLock; }
    QString otherHolder() const { return _otherHolder; }

Q_SIGNALS:
    // A later start asked this copy to come to the front.
    void activationRequested();

private:
    // The claim in one folder; nothing when no lock can be made there.
    std::optional<Claim> claimIn(const QString& folder, bool makeFolder);
    // The lock of a store folder: nothing when it is ours (or cannot be made), else how this start ends.
    std::optional<Claim> claimStoreFolder(const QString& folder);
    void listen();
    void listenAt(const QString& path);
    bool askRunningCopy(std::chrono::milliseconds wait) { return askRunningCopyAt(socketPath(), wait); }
    static bool askRunningCopyAt(const QString& socket, std::chrono::milliseconds wait);
    void serveConnection(QLocalServer* server);

    QStringList _folders;
    QString _folder;
    std::chrono::milliseconds _answerTime;
    QStringList _storeFolders;
    std::unique_ptr<QLockFile> _lock;
    std::vector<std::unique_ptr<QLockFile>> _storeLocks;
    std::vector<QLocalServer*> _servers;
    QString _otherLock;
    QString _otherHolder;
};
