#pragma once
// One running copy per user. The first start holds a lock file in the user's runtime folder and answers on a
// local socket beside it; a later start asks that copy to come to the front and ends before it touches any
// store. A lock left by a copy that died (kill -9, a crash) is taken over: QLockFile sees that its process is
// gone, and the socket file it left is removed only once the lock is ours.
#include <chrono>
#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,       // this copy holds the lock and answers later starts
        handedOver,  // a running copy took the request to come to the front; this one ends
        unanswered,  // a running copy holds the lock but did not answer in time; this one must not start either
        unguarded,   // no lock can be made here (no runtime folder, no permission): nothing to tell copies apart
    };

    // folder: where the lock and the socket live (empty: the user's runtime folder). answerTime: how long a
    // later start waits for the running copy (it may still be starting up) before giving up.
    explicit SingleInstance(QString folder = {}, std::chrono::milliseconds answerTime = std::chrono::seconds(3),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Call once, before any store is opened.
    Claim claim();

    QString lockPath() const;
    QString socketPath() const;

Q_SIGNALS:
    // A later start asked this copy to come to the front.
    void activationRequested();

private:
    void listen();
    bool askRunningCopy(std::chrono::milliseconds wait);
    void serveConnection();

    QString _folder;
    std::chrono::milliseconds _answerTime;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer* _server = nullptr;
};
