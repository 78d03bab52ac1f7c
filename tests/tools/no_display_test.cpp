// The program started without a display, or with a display that answers nothing, says so in one line and exits
// with 1 instead of Qt's abort; so does one that names a platform whose Qt plugin is not installed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

namespace {
struct Outcome {
    int exitCode = -1;
    bool crashed = true;
    QByteArray err;
};

// Runs the program with the display variables removed and private folders, plus `extra` (an empty value
// removes the variable).
Outcome runProgram(const QStringList& args, const QProcessEnvironment& extra, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), home);
    for (const QString& k : extra.keys()) {
        if (extra.value(k).isEmpty())
            env.remove(k);
        else
            env.insert(k, extra.value(k));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + "/../corvane-engine", args);
    Outcome r;
    if (!p.waitForStarted(30000)) return r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.err = p.readAllStandardError();
    return r;
}

// An X display number with no server behind it here.
QString unansweredDisplayNumber() {
    for (int n = 917;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) return QString::number(n);
}
}  // namespace

TEST(NoDisplay, SaysSoInOneLineAndExitsWithOne) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const Outcome r = runProgram({}, {}, home.path());
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n");
}

TEST(NoDisplay, ADisplayThatDoesNotAnswerEndsTheSameWay) {
    // A stale DISPLAY (a closed ssh or tmux session: a local socket or a TCP port with nobody behind it),
    // WAYLAND_DISPLAY without a compositor, the xcb platform named with no X server.
    const QString n = unansweredDisplayNumber();
    const struct {
        const char* what;
        QStringList args;
        QList<std::pair<QString, QString>> env;
    } cases[] = {
        {"stale local DISPLAY", {}, {{"DISPLAY", ":" + n}}},
        {"stale DISPLAY over TCP", {}, {{"DISPLAY", "127.0.0.1:" + n + ".0"}}},
        {"WAYLAND_DISPLAY without a compositor", {}, {{"WAYLAND_DISPLAY", "wayland-" + n}}},
        // With Qt's Wayland plugin installed, libwayland itself complains on standard error.
        {"WAYLAND_DISPLAY without XDG_RUNTIME_DIR", {}, {{"WAYLAND_DISPLAY", "wayland-" + n}, {"XDG_RUNTIME_DIR", ""}}},
        {"QT_QPA_PLATFORM=xcb without an X server", {}, {{"QT_QPA_PLATFORM", "xcb"}}},
        {"-platform xcb with a stale DISPLAY", {"-platform", "xcb"}, {{"DISPLAY", ":" + n}}},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env;
        for (const auto& [k, v] : c.env) env.insert(k, v);
        const Outcome r = runProgram(c.args, env, home.path());
        EXPECT_FALSE(r.crashed) << c.what;
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_EQ(r.err, "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n") << c.what;
    }
}

TEST(NoDisplay, AnXServerThatRefusesTheConnectionEndsTheSameWay) {
    // The X library prints the server's refusal itself, past Qt's messages: that is held back too.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString n = unansweredDisplayNumber();
    const QString cookies = home.filePath(QStringLiteral("server-auth"));
    QProcess xauth;
    xauth.start(QStringLiteral("xauth"), {"-f", cookies, "add", ":" + n, ".", "0123456789abcdef0123456789abcdef"});
    ASSERT_TRUE(xauth.waitForFinished(10000) && xauth.exitCode() == 0) << "xauth failed";
    QProcess server;
    server.start(xvfb, {":" + n, "-auth", cookies, "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(10000));
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + n;
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(socket)) << "Xvfb did not start";

    QProcessEnvironment env;
    env.insert("DISPLAY", ":" + n);
    env.insert("XAUTHORITY", home.filePath(QStringLiteral("no-cookies")));
    const Outcome r = runProgram({}, env, home.path());
    server.terminate();
    server.waitForFinished(10000);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(), "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n");
}

TEST(NoDisplay, ANamedPlatformWithoutItsPluginEndsWithOneLineThatNamesIt) {
    // QT_QPA_PLATFORM or -platform naming a platform Qt has no plugin for here: Qt would abort with "Reinstalling
    // the application may fix this problem"; the program says which platform is missing and ends with 1.
    struct Case {
        const char* what;
        QStringList args;
        QString platform;
        QString name;
    };
    std::vector<Case> cases = {
        {"by argument", {"-platform", "no-such-platform"}, {}, "no-such-platform"},
        {"by environment", {}, "no-such-platform", "no-such-platform"},
        // A list: Qt tries each in turn; the first asked for is named.
        {"a list of missing ones", {}, "no-such-platform;nor-this", "no-such-platform"},
    };
    const QString waylandPlugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFileInfo::exists(waylandPlugin)) cases.push_back({"wayland without its plugin", {}, "wayland", "wayland"});
    for (const Case& c : cases) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env;
        if (!c.platform.isEmpty()) env.insert("QT_QPA_PLATFORM", c.platform);
        const Outcome r = runProgram(c.args, env, home.path());
        EXPECT_FALSE(r.crashed) << c.what;
        EXPECT_EQ(r.exitCode, 1) << c.what;
        const QString err = QString::fromUtf8(r.err);
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("no display platform \"%1\": ").arg(c.name))) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String("offscreen"))) << c.what << ": the installed ones are named";
        EXPECT_FALSE(err.contains(QLatin1String("Reinstalling"))) << c.what;
    }
}
