// The real program, started twice for one user: the second start hands over to the running copy and ends
// without creating or touching any store (its own folders stay empty), and SIGTERM ends the running copy
// through its clean end (a normal exit, not death by the signal).
#include <csignal>
#include <iostream>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One user's folders; the runtime folder (lock and socket) may be shared with another set.
struct UserFolders {
    explicit UserFolders(const QString& runtime = {}) : runtime(runtime.isEmpty() ? root.filePath("runtime") : runtime) {
        for (const char* sub : {"runtime", "config", "data", "cache", "home/Documents"}) QDir(root.path()).mkpath(sub);
        QFile::setPermissions(root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("XDG_RUNTIME_DIR", runtime);
        e.insert("XDG_CONFIG_HOME", root.filePath("config"));
        e.insert("XDG_DATA_HOME", root.filePath("data"));
        e.insert("XDG_CACHE_HOME", root.filePath("cache"));
        e.insert("HOME", root.filePath("home"));
        e.insert("XDG_DOCUMENTS_DIR", root.filePath("home/Documents"));
        // Leaks are not this test's matter; they would change the exit codes it looks at.
        e.insert("ASAN_OPTIONS", e.value("ASAN_OPTIONS") + ":detect_leaks=0");
        return e;
    }
    // Every file under the stores' folders (configuration, data, documents).
    QStringList storedFiles() const {
        QStringList files;
        for (const char* sub : {"config", "data", "home"}) {
            QDirIterator it(root.filePath(sub), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
        }
        return files;
    }
    QTemporaryDir root;
    QString runtime;
};

QString program() { return QCoreApplication::applicationDirPath() + "/../corvane-engine"; }

// Whether the running copy answers a hand-over request (its event loop runs).
bool answers(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500)) return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(500);
    return socket.waitForReadyRead(2000) && socket.readAll() == "ok\n";
}

TEST(SecondStart, HandsOverLeavesTheStoresAloneAndSigtermEndsTheFirstCleanly) {
    if (!QFileInfo::exists(program())) GTEST_SKIP() << "the executable is not built";
    UserFolders firstFolders;
    QProcess first;
    first.setProcessEnvironment(firstFolders.environment());
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(program(), {});
    ASSERT_TRUE(first.waitForStarted(30000));
    const QString socketPath = firstFolders.runtime + "/corvane-engine.socket";
    const bool up = QTest::qWaitFor([&] { return first.state() == QProcess::Running && answers(socketPath); }, 90000);
    ASSERT_TRUE(up) << first.readAll().toStdString();

    UserFolders secondFolders(firstFolders.runtime);
    QProcess second;
    second.setProcessEnvironment(secondFolders.environment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer took;
    took.start();
    second.start(program(), {});
    ASSERT_TRUE(second.waitForStarted(30000));
    ASSERT_TRUE(second.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(second.readAll());
    std::cout << "second start ended after " << took.elapsed() << " ms\n";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << out.toStdString();
    EXPECT_EQ(secondFolders.storedFiles(), QStringList()) << out.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    const QString firstOut = QString::fromLocal8Bit(first.readAll());
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << firstOut.toStdString();
    EXPECT_EQ(first.exitCode(), 0) << firstOut.toStdString();
    // Its lock went with it: the next start is a first one again.
    EXPECT_FALSE(QFileInfo::exists(firstFolders.runtime + "/corvane-engine.lock"));
}

}  // namespace
