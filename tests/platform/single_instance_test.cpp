// One copy per user: a later start hands over to the running copy and ends, a lock left by a copy that died
// does not block a start (nor does the socket file it left), and a copy that holds the lock without answering
// keeps a later start from running.
#include "platform/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "support/small_filesystem.h"

namespace {

using namespace std::chrono_literals;
using Claim = SingleInstance::Claim;

// A later start runs in a thread of its own: it waits for the answer while this thread's loop serves it.
Claim claimFromAnotherStart(const QString& folder, std::chrono::milliseconds answerTime = 5s) {
    std::atomic<int> result{-1};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(folder, answerTime);
        result = int(later.claim());
    }));
    thread->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, 20000));
    thread->wait();
    return Claim(result.load());
}

// A pid that surely runs no process any more.
qint64 deadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// What a copy killed with -9 leaves: its lock file (in QLockFile's own format, with the dead pid) and a bound
// socket file nobody listens on.
void leaveCrashedCopy(const SingleInstance& where) {
    {
        QLockFile sample(where.lockPath());
        ASSERT_TRUE(sample.tryLock(0));
        QFile f(where.lockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray content = f.readAll();
        f.close();
        sample.unlock();
        content = QByteArray::number(deadPid()) + content.mid(content.indexOf('\n'));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(where.socketPath());
    std::memcpy(addr.sun_path, path.constData(), std::min(sizeof addr.sun_path - 1, size_t(path.size())));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(where.socketPath()));
}

TEST(SingleInstance, ALaterStartHandsOverAndTheRunningCopyComesToTheFront) {
    QTemporaryDir dir;
    {
        SingleInstance running(dir.path());
        ASSERT_EQ(running.claim(), Claim::first);
        QSignalSpy activations(&running, &SingleInstance::activationRequested);
        EXPECT_EQ(claimFromAnotherStart(dir.path()), Claim::handedOver);
        EXPECT_EQ(claimFromAnotherStart(dir.path()), Claim::handedOver);
        EXPECT_TRUE(QTest::qWaitFor([&] { return activations.count() == 2; }, 5000)) << activations.count();
    }
    // A copy that has ended leaves the next start free.
    SingleInstance next(dir.path());
    EXPECT_EQ(next.claim(), Claim::first);
}

TEST(SingleInstance, ALockLeftByACrashedCopyDoesNotBlockAStart) {
    QTemporaryDir dir;
    leaveCrashedCopy(SingleInstance(dir.path()));
    SingleInstance restarted(dir.path(), 200ms);
    ASSERT_EQ(restarted.claim(), Claim::first);
    // It answers on the socket name the dead copy left behind.
    QSignalSpy activations(&restarted, &SingleInstance::activationRequested);
    EXPECT_EQ(claimFromAnotherStart(dir.path()), Claim::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 5000));
}

// A lock file that names no live process, whatever left it: empty (a power cut right after it was made), not a
// lock at all, or a pid nothing runs under on this machine. It is stale in every folder of the list, the fallback
// folders too.
TEST(SingleInstance, ALockFileWithNoLiveHolderInAnyFolderLetsTheNextStartRun) {
    const QByteArray contents[] = {QByteArray(), QByteArray("\n\n"), QByteArray("not a pid\nname\nhost\n"),
                                   QByteArray::number(deadPid()) + "\ncorvane-engine\n" +
                                       QSysInfo::machineHostName().toUtf8() + "\n"};
    for (int folderIndex = 0; folderIndex < 3; ++folderIndex)
        for (const QByteArray& content : contents) {
            SCOPED_TRACE(std::to_string(folderIndex) + ": " + content.toStdString());
            QTemporaryDir dir;
            QStringList folders{dir.filePath("runtime"), dir.filePath("config"), dir.filePath("data")};
            // The folders before the one under test cannot take a lock: they lie under a plain file.
            QDir().mkpath(folders[folderIndex]);
            QFile plain(dir.filePath("plain"));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            plain.close();
            for (int i = 0; i < folderIndex; ++i) folders[i] = dir.filePath(QStringLiteral("plain/%1").arg(i));
            const QString lock = folders[folderIndex] + QStringLiteral("/corvane-engine.lock");
            {
                QFile f(lock);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(content);
            }
            SingleInstance next(folders, 1500ms);
            ASSERT_EQ(next.claim(), Claim::first);
            EXPECT_EQ(next.lockPath(), lock);
        }
}

// One copy per user's stores, not per runtime folder: a second session with a runtime folder of its own (ssh, su, a
// home shared by two machines) finds the lock in the stores' folders.
TEST(SingleInstance, ASecondSessionWithAnotherRuntimeFolderHandsOverOrIsRefused) {
    QTemporaryDir dir;
    const QStringList stores{dir.filePath("config"), dir.filePath("data")};
    {
        // The running copy answers there: the later start hands over, from whatever runtime folder.
        SingleInstance running(QStringList{dir.filePath("runtime-1")}, stores, 3s);
        QDir().mkpath(dir.filePath("runtime-1"));
        QDir().mkpath(dir.filePath("runtime-2"));
        ASSERT_EQ(running.claim(), Claim::first);
        QSignalSpy activations(&running, &SingleInstance::activationRequested);
        std::atomic<int> result{-1};
        std::unique_ptr<QThread> thread(QThread::create([&] {
            SingleInstance later(QStringList{dir.filePath("runtime-2")}, stores, 5s);
            result = int(later.claim());
        }));
        thread->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, 20000));
        thread->wait();
        EXPECT_EQ(Claim(result.load()), Claim::handedOver);
        EXPECT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 5000));
        EXPECT_FALSE(QFile::exists(dir.filePath("runtime-2/corvane-engine.lock"))) << "the later start holds nothing";
    }
    // A copy on another machine: its lock names a process this machine cannot judge, dead or not here. Refused,
    // and nothing of the other's is taken over or removed.
    QDir().mkpath(stores[1]);
    const QString foreign = stores[1] + QStringLiteral("/corvane-engine.lock");
    const QByteArray content = QByteArray::number(deadPid()) + "\ncorvane-engine\nanother-machine\n";
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    SingleInstance here(QStringList{dir.filePath("runtime-2")}, stores, 400ms);
    EXPECT_EQ(here.claim(), Claim::otherSession);
    EXPECT_EQ(here.otherLockPath(), foreign);
    EXPECT_TRUE(here.otherHolder().contains(QStringLiteral("another-machine")));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
    EXPECT_FALSE(QFile::exists(dir.filePath("runtime-2/corvane-engine.lock")));
    EXPECT_FALSE(QFile::exists(stores[0] + QStringLiteral("/corvane-engine.lock"))) << "let go on the way out";
    f.close();
    // The same lock left by a dead copy of this machine is stale: the next start runs.
    {
        QFile w(foreign);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(QByteArray::number(deadPid()) + "\ncorvane-engine\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    SingleInstance after(QStringList{dir.filePath("runtime-2")}, stores, 1500ms);
    EXPECT_EQ(after.claim(), Claim::first);
}

TEST(SingleInstance, ALiveHolderThatDoesNotAnswerKeepsALaterStartOut) {
    QTemporaryDir dir;
    const SingleInstance where(dir.path());
    QLockFile heldByALiveCopy(where.lockPath());
    ASSERT_TRUE(heldByALiveCopy.tryLock(0));
    SingleInstance later(dir.path(), 300ms);
    EXPECT_EQ(later.claim(), Claim::unanswered);
    EXPECT_TRUE(heldByALiveCopy.isLocked());
    EXPECT_FALSE(QFile::exists(where.socketPath()));
}

TEST(SingleInstance, OnlyTheHandOverRequestBringsTheCopyToTheFront) {
    QTemporaryDir dir;
    SingleInstance running(dir.path());
    ASSERT_EQ(running.claim(), Claim::first);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);
    for (const QByteArray& junk : {QByteArray("hello\n"), QByteArray(200, 'x'), QByteArray("activate")}) {
        QLocalSocket socket;
        socket.connectToServer(running.socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(junk);
        socket.flush();
        if (junk.endsWith('\n') || junk.size() > 64) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000))
                << junk.left(20).constData();
        }
        socket.abort();
    }
    // Served in order: a real request after them is the only activation.
    EXPECT_EQ(claimFromAnotherStart(dir.path()), Claim::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations.count() >= 1; }, 5000));
    EXPECT_EQ(activations.count(), 1);
}

// A runtime folder that cannot take the lock (read-only) is no reason to run twice: the lock goes to the next
// folder of the list, and a later start, trying the same list, hands over to the running copy there. Only when
// no folder can take a lock is the start unguarded.
TEST(SingleInstance, AnUnusableRuntimeFolderFallsBackToTheApplicationsOwnFolder) {
    SmallFilesystem runtime;
    if (!runtime.canMakeReadOnly()) GTEST_SKIP() << "no read-only folder can be made here";
    runtime.makeReadOnly();
    QTemporaryDir own;
    const QString fallback = own.path() + QStringLiteral("/config");  // made when missing
    const QStringList folders{runtime.folder(), fallback};

    SingleInstance running(folders);
    ASSERT_EQ(running.claim(), Claim::first);
    EXPECT_TRUE(running.lockPath().startsWith(fallback));
    QSignalSpy activations(&running, &SingleInstance::activationRequested);
    std::atomic<int> later{-1};
    std::unique_ptr<QThread> thread(QThread::create([&] { later = int(SingleInstance(folders, 5s).claim()); }));
    thread->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, 20000));
    thread->wait();
    EXPECT_EQ(Claim(later.load()), Claim::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 5000));

    SingleInstance nowhere(QStringList{runtime.folder(), QStringLiteral("/proc/no-lock-here")});
    EXPECT_EQ(nowhere.claim(), Claim::unguarded);
}

TEST(SingleInstance, NoFolderMeansNoGuard) {
    SingleInstance nowhere(QStringLiteral("/nonexistent-folder-for-the-lock"));
    EXPECT_EQ(nowhere.claim(), Claim::unguarded);
}

}  // namespace
