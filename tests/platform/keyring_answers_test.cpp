// The test keyring (support/fake_keyring.h) answers what the system keyring answers: each condition of the
// keyring is brought about for real (the session's gnome-keyring of scripts/test-env.sh, a session bus without a
// keyring service, no session bus at all) and the system keyring's answer is held against the fake's answer in
// the state that stands for it. The conditions a process cannot leave its own session bus for run in a child of
// this test program (KeyringProbe below).
#include <signal.h>

#include <functional>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/encrypted_store.h"
#include "support/fake_keyring.h"
#include "support/keyring_control.h"

namespace {
using Kind = KeyringAccess::Answer::Kind;

// The last test compares these names instead of the enumerators, so a mismatch prints as "locked"
// against "frozen" rather than as two numbers. A kind added to the enumeration needs a case here,
// or it shows up as "?".
const char* kindName(Kind k) {
    switch (k) {
    case Kind::key: return "key";
    case Kind::notFound: return "notFound";
    case Kind::locked: return "locked";
    case Kind::noService: return "noService";
    case Kind::failed: return "failed";
    case Kind::noAnswer: return "noAnswer";
    case Kind::frozen: return "frozen";
    }
    // Reached when the value matches no enumerator, which can happen because answerIn casts a
    // digit from a child's output without checking it.
    return "?";
}

const QString kService = QStringLiteral("CORVANE Engine keyring answers");
// 32 bytes become 44 Base64 characters. The parent, the child probe and the fake all use this one
// text.
const QByteArray kEntryText = QByteArray(32, 'e').toBase64();

// Looks for the marker that the probes print, so "answer=2 (locked)" gives Kind(2). One character
// is read after the seven of the marker, which works while the kinds' values stay below 10. No
// marker, as when the child skipped its test or ended early, gives nothing.
std::optional<Kind> answerIn(const QByteArray& out) {
    const int at = out.indexOf("answer=");
    if (at < 0) return std::nullopt;
    return Kind(out.mid(at + 7, 1).toInt());
}

// A child of this program (KeyringProbe.<probe>) whose session bus is busAddress.
void startChild(QProcess& child, const QString& probe, const QString& busAddress, const QString& go = {}) {
    // The bus address goes into the child's environment and not into this process's, because a
    // process stays with the session bus it first connected to. The second variable is what lets
    // the probe run at all: its value is "1" for a plain read, or the path of the file to wait
    // for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("CORVANE_KEYRING_PROBE"), go.isEmpty() ? QStringLiteral("1") : go);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KeyringProbe.") + probe});
}

// The system keyring's read in a child process whose session bus is busAddress; nothing when it did not report.
std::optional<Kind> readInChild(const QString& busAddress) {
    QProcess child;
    startChild(child, QStringLiteral("ReadOnce"), busAddress);
    // A child still running after a minute counts as not having reported; the QProcess destructor
    // then kills it.
    if (!child.waitForFinished(60000)) return std::nullopt;
    return answerIn(child.readAllStandardOutput());
}

// A session bus of its own with nothing on it that could start a keyring (no service folders).
class EmptyBus {
public:
    // Every step that fails leaves _address empty, which is how the users of this class learn that
    // there is no bus.
    EmptyBus() {
        QFile config(_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                         "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                         "<listen>unix:path=%1</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                         "</policy></busconfig>\n")
                         .arg(_dir.filePath(QStringLiteral("bus")))
                         .toUtf8());
        // Closed before the daemon starts, so that the buffered text is in the file when the
        // daemon reads it.
        config.close();
        // With --nofork the daemon stays the direct child of this QProcess, so the terminate() in
        // the destructor reaches it.
        _daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config.fileName()});
        if (!_daemon.waitForStarted(5000)) return;
        // A started process does not listen yet. The socket file marks the moment it does, and is
        // awaited for up to 200 x 10 ms = 2 s.
        for (int i = 0; i < 200 && !QFile::exists(_dir.filePath(QStringLiteral("bus"))); ++i) QThread::msleep(10);
        if (QFile::exists(_dir.filePath(QStringLiteral("bus")))) _address = QStringLiteral("unix:path=") + _dir.filePath(QStringLiteral("bus"));
    }
    ~EmptyBus() {
        // The daemon is ended here, before the members go, so its socket and configuration are
        // still in place while it shuts down.
        _daemon.terminate();
        _daemon.waitForFinished(3000);
    }
    QString address() const { return _address; }

private:
    QTemporaryDir _dir;
    QProcess _daemon;
    QString _address;
};

// A gnome-keyring of its own on an EmptyBus, its login collection unlocked with a password as scripts/test-env.sh
// does it, whose daemon can be ended and started again (on the same keyring files).
class OwnKeyring {
public:
    OwnKeyring() {
        // Without a bus _connection stays null, and start() and stop() both check for that.
        if (_bus.address().isEmpty()) return;
        // A named connection of its own, since QDBusConnection::sessionBus() would lead to this
        // process's bus. The object's address keeps the name unique among living instances.
        _connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(_bus.address(), QStringLiteral("own-keyring-%1").arg(quintptr(this))));
        QDir(_home.path()).mkpath(QStringLiteral("run"));
        // The runtime folder must be accessible to its owner alone, as the XDG rules ask.
        QFile::setPermissions(_home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        _env = QProcessEnvironment::systemEnvironment();
        _env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), _bus.address());
        // HOME and the XDG folders all lie in _home, so the user's own keyring is not touched.
        // They last as long as this object, and that is why an entry stored before stop() is still
        // there after the next start().
        _env.insert(QStringLiteral("HOME"), _home.path());
        _env.insert(QStringLiteral("XDG_DATA_HOME"), _home.filePath(QStringLiteral("data")));
        _env.insert(QStringLiteral("XDG_CONFIG_HOME"), _home.filePath(QStringLiteral("config")));
        _env.insert(QStringLiteral("XDG_RUNTIME_DIR"), _home.filePath(QStringLiteral("run")));
        // Inherited from the session, this variable would point the new process at the control
        // folder of the keyring already running there.
        _env.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
    }
    ~OwnKeyring() {
        // stop() asks the bus for the daemon's process id, so it has to come before the
        // disconnect.
        stop();
        if (_connection) QDBusConnection::disconnectFromBus(_connection->name());
    }
    QString address() const { return _bus.address(); }

    // Runs gnome-keyring-daemon twice, first to unlock the login collection and then to start the
    // secrets component, and reports success once the service name is on the bus. It may be called
    // again after stop().
    bool start() {
        if (!_connection || !_connection->isConnected()) return false;
        for (const QStringList& args : {QStringList{"--unlock", "--components=secrets"}, QStringList{"--start", "--components=secrets"}}) {
            QProcess step;
            step.setProcessEnvironment(_env);
            step.start(QStringLiteral("gnome-keyring-daemon"), args);
            if (!step.waitForStarted(5000)) return false;
            // The password is the same at every start: the first one creates the collection with
            // it and a later one has to open that collection again.
            if (args.first() == QLatin1String("--unlock")) step.write("corvane-test");
            // The unlocking step reads its password up to the end of input, so it would wait on an
            // open channel.
            step.closeWriteChannel();
            // What ends here is the launching process; the daemon itself runs on in the
            // background. For that reason stop() cannot use a QProcess and looks the daemon up on
            // the bus.
            if (!step.waitForFinished(10000)) return false;
        }
        for (int i = 0; i < 500; ++i) {
            if (registered()) return true;
            QThread::msleep(10);
        }
        return false;
    }
    void stop() {
        if (!_connection || !registered()) return;
        // A failed reply gives 0, and kill() with 0 would signal the whole process group, this
        // test program included.
        const uint pid = _connection->interface()->servicePid(keyring_control::kService).value();
        if (pid != 0) ::kill(pid_t(pid), SIGTERM);
        // Waits up to 5 s for the name to leave the bus. A start() called too early would find the
        // old registration and report success for a daemon that is about to end.
        for (int i = 0; i < 500 && registered(); ++i) QThread::msleep(10);
    }

private:
    // Dereferences _connection, so callers check it for null first.
    bool registered() const {
        return _connection->interface()->isServiceRegistered(keyring_control::kService).value();
    }
    QTemporaryDir _home;
    EmptyBus _bus;
    std::unique_ptr<QDBusConnection> _connection;
    QProcessEnvironment _env;
};
}  // namespace

// Run only as the child of the table below.
TEST(KeyringProbe, ReadOnce) {
    // In an ordinary run of the whole program the variable is not set and the probe steps aside.
    if (qEnvironmentVariableIsEmpty("CORVANE_KEYRING_PROBE")) GTEST_SKIP() << "only as a child of the table below";
    const KeyringAccess::Answer a = systemKeyring(kService, QStringLiteral("probe"))->read(3000);
    // answerIn in the parent parses this line; the error text in brackets is there for a person
    // reading the output.
    std::printf("answer=%d (%s)\n", int(a.kind), qPrintable(a.error));
    std::fflush(stdout);
}

// Run only as the child of the table below: stores the entry, waits until the file CORVANE_KEYRING_PROBE names is
// there (the daemon replaced meanwhile), then reads it through the same keyring access.
TEST(KeyringProbe, ReadAfterTheDaemonIsReplaced) {
    const QString go = qEnvironmentVariable("CORVANE_KEYRING_PROBE");
    // "1" is the mark for ReadOnce and names no file, so this probe does not take it.
    if (go.isEmpty() || go == QLatin1String("1")) GTEST_SKIP() << "only as a child of the table below";
    keyringWatch().start();
    auto keyring = systemKeyring(kService, QStringLiteral("replaced"));
    // The parent holds back from ending the daemon until it has seen this line with the value of
    // Kind::key.
    std::printf("written=%d\n", int(keyring->write(kEntryText, 5000).kind));
    std::fflush(stdout);
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(go) && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The event loop runs for another half second, so that bus messages about the change of daemon
    // can be delivered before the read.
    QDeadlineTimer settle(500);
    while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const KeyringAccess::Answer a = keyring->read(5000);
    std::printf("answer=%d (%s)\n", int(a.kind), qPrintable(a.error));
    std::fflush(stdout);
}

// The rows run in order and build on each other: the entry written in the "unlocked" row is the
// one read while locked, frozen and resumed, and the last row deletes it. Moving a row changes
// what the later ones find.
TEST(KeyringAnswers, TheFakeAnswersWhatTheSystemKeyringAnswers) {
    if (!qEnvironmentVariableIsEmpty("CORVANE_KEYRING_PROBE")) GTEST_SKIP();
    const bool session = keyring_control::available();
    if (!session) GTEST_SKIP() << "no Secret Service on the session bus: run under scripts/test-env.sh";
    // The process id keeps runs that share one keyring from using each other's entry.
    const QString entry = QStringLiteral("answers-%1").arg(QCoreApplication::applicationPid());
    auto real = systemKeyring(kService, entry);
    // realAnswer brings the condition about and returns what the system keyring says, or nothing
    // if the condition could not be reached. fakeCondition puts a fresh fake into the matching
    // state.
    struct Row {
        const char* condition;
        std::function<std::optional<Kind>()> realAnswer;
        std::function<void(FakeKeyring&)> fakeCondition;
    };
    const Row rows[] = {
        {"no session bus",
         [] { return readInChild(QStringLiteral("unix:path=/nonexistent/corvane-no-bus")); },
         [](FakeKeyring& k) { k.state = FakeKeyring::State::unreachable; }},
        {"a session bus without a keyring service",
         []() -> std::optional<Kind> {
             // The bus lives until this lambda returns, and so for the whole of the child's read.
             EmptyBus bus;
             if (bus.address().isEmpty()) return std::nullopt;
             return readInChild(bus.address());
         },
         [](FakeKeyring& k) { k.state = FakeKeyring::State::noService; }},
        {"unlocked, holding the entry",
         [&]() -> std::optional<Kind> {
             if (real->write(kEntryText, 5000).kind != Kind::key) return std::nullopt;
             return real->read(5000).kind;
         },
         [](FakeKeyring& k) { k.entry = kEntryText; }},
        {"locked",
         [&]() -> std::optional<Kind> {
             if (!keyring_control::lock()) return std::nullopt;
             // The answer is kept in a variable so that the keyring can be unlocked again before
             // the next row.
             const Kind k = real->read(5000).kind;
             keyring_control::unlock();
             return k;
         },
         [](FakeKeyring& k) {
             k.entry = kEntryText;
             k.state = FakeKeyring::State::locked;
         }},
        {"frozen (its daemon stopped)",
         [&]() -> std::optional<Kind> {
             if (!keyring_control::freeze()) return std::nullopt;
             // The daemon is left stopped here; the loop below resumes it after the row.
             const Kind k = real->read(400).kind;
             return k;
         },
         [](FakeKeyring& k) {
             k.entry = kEntryText;
             k.state = FakeKeyring::State::frozen;
         }},
        {"resumed (its daemon runs on)",
         [&]() -> std::optional<Kind> {
             keyring_control::thaw();
             // The read asked while it was stopped is answered now; until then it is a call still waiting.
             QDeadlineTimer deadline(15000);
             Kind k = real->read(2000).kind;
             // noAnswer and frozen are passing states after a stop, so they are asked again for up
             // to 15 s. Any other kind is the row's answer.
             while ((k == Kind::noAnswer || k == Kind::frozen) && !deadline.hasExpired()) {
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
                 k = real->read(2000).kind;
             }
             return k;
         },
         [](FakeKeyring& k) { k.entry = kEntryText; }},
        {"its daemon replaced (ended and started again)",
         []() -> std::optional<Kind> {
             // The daemon to be ended is a private one, so the session's keyring keeps running for
             // the remaining rows.
             OwnKeyring own;
             if (!own.start()) return std::nullopt;
             QTemporaryDir flag;
             const QString go = flag.filePath(QStringLiteral("go"));
             QProcess child;
             startChild(child, QStringLiteral("ReadAfterTheDaemonIsReplaced"), own.address(), go);
             QByteArray out;
             // Output can arrive in pieces, so it is gathered until the marker appears, over at
             // most 300 waits of 100 ms.
             for (int i = 0; i < 300 && !out.contains("written="); ++i) {
                 child.waitForReadyRead(100);
                 out += child.readAllStandardOutput();
             }
             if (!out.contains(QByteArray("written=") + QByteArray::number(int(Kind::key)))) return std::nullopt;
             own.stop();
             if (!own.start()) return std::nullopt;
             // Opening for writing creates the file, and its existence is the whole signal; the
             // child does not read it.
             QFile(go).open(QIODevice::WriteOnly);
             if (!child.waitForFinished(60000)) return std::nullopt;
             return answerIn(out + child.readAllStandardOutput());
         },
         [](FakeKeyring& k) { k.entry = kEntryText; }},
        {"its entry deleted (secret-tool clear)",
         [&]() -> std::optional<Kind> {
             // The deletion comes from another program, not through the keyring access that wrote
             // the entry. Any exit code but 0, including a tool that could not be started, means
             // the condition was not reached.
             if (QProcess::execute(QStringLiteral("secret-tool"), {QStringLiteral("clear"), QStringLiteral("server"), kService,
                                                                   QStringLiteral("user"), entry}) != 0)
                 return std::nullopt;
             if (keyring_control::items(kService, entry) != std::pair<int, int>{0, 0}) return std::nullopt;
             return real->read(5000).kind;
         },
         [](FakeKeyring&) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        const std::optional<Kind> answer = row.realAnswer();
        // Done before the assertion, because a failed ASSERT leaves the test at once and would
        // leave the session's daemon stopped.
        keyring_control::thaw();
        ASSERT_TRUE(answer.has_value()) << "the condition could not be brought about";
        FakeKeyring fake;
        row.fakeCondition(fake);
        const Kind faked = fake.read(1000).kind;
        // One side is made a std::string so that the characters are compared and not two pointers.
        EXPECT_EQ(kindName(faked), std::string(kindName(*answer)));
    }
    keyring_control::deleteEntry(kService, entry);
}
