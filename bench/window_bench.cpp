// The real window on a real X server (Xvfb), each figure beside its floor measured in the same run, with the
// privacy policy agreed as every user past the first start has it (so the version check runs and the network
// stack is loaded):
// - device-side volume changes with the volume number on screen (the phone layout, and a desktop window tall
//   enough to show the volume card), one every 500 ms (each roll ends before the next) and 20 a second (a knob
//   turned; the rolls overlap): CPU and wakeups per change above the idle rate, against roll_floor, a bare Qt
//   program that reads the same simulated device on readiness, moves a slider's thumb and rolls one number for
//   300 ms, as the volume card does. The program and the floor run side by side, both on one CPU, and are
//   measured in turns (idle together, then a span of changes each, the order swapped every round); the figure
//   is the median of the rounds' ratios (3 rounds at 2 a second, 5 at 20 a second, or CORVANE_BENCH_ROUNDS
//   each), so that load from elsewhere on the machine falls on both sides of a ratio alike. (Which of Qt's two
//   threads takes the X server's reply to a frame's sync varies from run to run, so the wakeups of a frame move
//   by one either way under load; the median of several rounds holds.)
// - resident memory and heap at the control page with a TK-VRM40, in English and Japanese, in the desktop and the
//   phone layout, with the policy agreed and (beside it) declined, and the same binary with no device and a bare
//   Qt window (the median of CORVANE_BENCH_MEMORY_RUNS (3) fresh runs each, as a page's resident size moves by a
//   megabyte or two with what the system already holds in memory); the resident size at the control page must
//   stay under 60 MB (10^6 bytes) with the policy declined and under 67 MB with it agreed (the version check's
//   TLS stack; the mappings that grew against the declined run are printed);
// - start to first frame of the application's root on the X server, beside a bare Qt window's (in turns, the
//   median of 11 rounds' ratios: one start's ratio spreads from 0.8 to 1.9 on a busy machine).
// Every process is the real program (corvane-engine with tools/hidsim preloaded) or the floor program, started
// here with private user folders. Judged by ratios only: a change may cost at most 1.1 times the floor's (CPU
// and wakeups), the first frame at most 1.5 times the bare window's, and the one size bound above; the program
// exits 1 past a bound. The machine's load average is printed at the start and the end.
// CORVANE_BENCH_CHANGES (30) changes a span at 2 a second, CORVANE_BENCH_KNOB_CHANGES (100) at 20 a second,
// CORVANE_BENCH_SETTLE_S (10) seconds for the control page to settle, CORVANE_BENCH_CPU the CPU the programs
// run on (default: the last one this program may use), CORVANE_BENCH_PARTS which parts run ("changes",
// "memory", "frame"; default all).
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "app_first_frame.h"

namespace {

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

void sleepMs(int ms) { QThread::msleep(ulong(ms)); }

using benchprobe::monotonicMs;

QString here(const QString& relative) { return QCoreApplication::applicationDirPath() + '/' + relative; }

// CPU time (ns) and voluntary context switches (wakeups) over the threads of a process.
struct Usage {
    double cpuNs = 0;
    double wakeups = 0;
};

Usage usageOf(qint64 pid) {
    Usage u;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(tasks.filePath(t + "/schedstat")), status(tasks.filePath(t + "/status"));
        if (!sched.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) continue;
        u.cpuNs += sched.readAll().split(' ').value(0).toDouble();
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")) u.wakeups += line.mid(24).trimmed().toDouble();
    }
    return u;
}

// Resident memory, its anonymous part and the brk heap's resident part, in MiB; and the resident part of each
// mapped file (by name), of the heap and of the other anonymous mappings.
struct Memory {
    double resident = -1, anonymous = -1, heap = -1;
    QMap<QString, double> byMapping;
};

double kibField(const QByteArray& text, const char* name) {
    const int at = text.indexOf(name);
    if (at < 0) return -1;
    return text.mid(at + int(qstrlen(name))).trimmed().split(' ').value(0).toDouble();
}

Memory memoryOf(qint64 pid) {
    Memory m;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)), smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        const QByteArray r = rollup.readAll();
        m.resident = kibField(r, "\nRss:") / 1024.0;
        m.anonymous = kibField(r, "\nAnonymous:") / 1024.0;
    }
    if (smaps.open(QIODevice::ReadOnly)) {
        const QByteArray s = smaps.readAll();
        const int heap = s.indexOf("[heap]\n");
        if (heap >= 0) m.heap = kibField(s.mid(heap), "\nRss:") / 1024.0;
        QString mapping;
        for (const QByteArray& line : s.split('\n')) {
            if (line.startsWith("Rss:")) {
                m.byMapping[mapping] += line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
                continue;
            }
            const QList<QByteArray> f = line.simplified().split(' ');
            // A mapping's first line: range, permissions, offset, device, inode and the name, if any.
            if (f.size() >= 5 && f[0].contains('-') && !f[0].endsWith(':')) {
                const QString path = f.size() >= 6 ? QString::fromUtf8(f[5]) : QString();
                mapping = path.isEmpty() ? QStringLiteral("[anonymous]") : path.section(QLatin1Char('/'), -1);
            }
        }
    }
    return m;
}

// A private X server for the run: Xvfb picks a free display and names it on its standard output.
class XServer {
public:
    bool start() {
        _p.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
        if (!_p.waitForStarted(10000)) return false;
        QElapsedTimer t;
        t.start();
        while (!_p.canReadLine() && t.elapsed() < 15000) _p.waitForReadyRead(500);
        const QByteArray n = _p.readLine().trimmed();
        if (n.isEmpty()) return false;
        display = ':' + QString::fromLatin1(n);
        return true;
    }
    ~XServer() {
        _p.terminate();
        if (!_p.waitForFinished(5000)) _p.kill();
        _p.waitForFinished(2000);
    }
    QString display;

private:
    QProcess _p;
};

// One program under the X server with private user folders, a hidsim control FIFO and the given devices.
class Run {
public:
    Run(const QString& display, const QString& devices, const QString& settings) {
        for (const char* d : {"config", "data", "cache", "runtime"}) QDir(_home.path()).mkpath(QString::fromLatin1(d));
        // Qt takes a runtime folder others may read for none (a shared fallback, where another run's lock
        // would stop this one).
        QFile::setPermissions(_home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                          QFileDevice::ExeOwner);
        _fifo = _home.filePath(QStringLiteral("runtime/hidsim.fifo"));
        mkfifo(QFile::encodeName(_fifo).constData(), 0600);
        if (!settings.isEmpty()) {
            QDir(_home.path()).mkpath(QStringLiteral("config/Halvetra"));
            QFile f(_home.filePath(QStringLiteral("config/Halvetra/CORVANE Engine.ini")));
            if (f.open(QIODevice::WriteOnly)) f.write(settings.toUtf8());
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("HOME"), _home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), _home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), _home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), _home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), _home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("CORVANE_HIDSIM"), devices);
        env.insert(QStringLiteral("CORVANE_HIDSIM_CONTROL"), _fifo);
        env.insert(QStringLiteral("LD_PRELOAD"), here(QStringLiteral("../tools/libcorvane_hidsim.so")));
        _p.setProcessEnvironment(env);
        _p.setProcessChannelMode(QProcess::SeparateChannels);
        _p.setStandardErrorFile(QProcess::nullDevice());
    }
    ~Run() {
        if (_control >= 0) ::close(_control);
        _p.terminate();
        if (!_p.waitForFinished(5000)) _p.kill();
        _p.waitForFinished(2000);
    }
    // Runs the program on that one CPU only.
    void pin(int cpu) {
        _p.setChildProcessModifier([cpu] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        });
    }
    bool start(const QString& program, const QStringList& args) {
        _p.start(program, args);
        return _p.waitForStarted(10000);
    }
    bool running() const { return _p.state() == QProcess::Running; }
    qint64 pid() const { return _p.processId(); }
    bool waitForLine(const QByteArray& line, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            while (_p.canReadLine())
                if (_p.readLine().trimmed() == line) return true;
            _p.waitForReadyRead(200);
        }
        return false;
    }
    // The last line the program printed, once it has ended by itself.
    QList<QByteArray> lastLine(int ms) {
        _p.waitForFinished(ms);
        const QList<QByteArray> lines = _p.readAllStandardOutput().trimmed().split('\n');
        return lines.last().trimmed().split(' ');
    }
    // A command to the simulated device; the FIFO opens once the simulator reads it.
    bool send(const QByteArray& command) {
        for (int i = 0; _control < 0 && i < 100; ++i) {
            _control = ::open(QFile::encodeName(_fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (_control < 0) sleepMs(50);
        }
        const QByteArray line = command + '\n';
        return _control >= 0 && ::write(_control, line.constData(), size_t(line.size())) == line.size();
    }

private:
    QTemporaryDir _home;
    QString _fifo;
    QProcess _p;
    int _control = -1;
};

enum class Consent { given, declined };

QString settingsFor(const QString& language, int width, int height, Consent consent = Consent::given) {
    return QStringLiteral("[General]\neulaAgreedVersion=\"%1(%2)\"\nprivacyPolicyAgreement=%3\nlanguage=%4\n"
                          "speakerSettingNotice=false\nwindowWidth=%5\nwindowHeight=%6\n")
        .arg(AppInfo::version(), AppInfo::buildNumber(),
             consent == Consent::given ? QStringLiteral("true") : QStringLiteral("false"), language)
        .arg(width)
        .arg(height);
}

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

// Per change, above the idle rate: CPU in ms and wakeups.
struct PerChange {
    double cpuMs = -1, wakeups = -1;
};

// A program's usage over a span, and the span's length.
struct Span {
    Usage used;
    double ms = 0;
};

Span operator-(const Usage& end, const Usage& start) { return {{end.cpuNs - start.cpuNs, end.wakeups - start.wakeups}, 0}; }

// The volume set to a known value, the last roll ended, then the programs' idle usage over the same 5 s.
std::vector<Span> idleSpans(const std::vector<Run*>& runs) {
    for (Run* r : runs) r->send("volume 8");
    sleepMs(1500);
    std::vector<Usage> start;
    for (Run* r : runs) start.push_back(usageOf(r->pid()));
    QElapsedTimer idle;
    idle.start();
    sleepMs(5000);
    std::vector<Span> out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        out.push_back(usageOf(runs[i]->pid()) - start[i]);
        out.back().ms = double(idle.elapsed());
    }
    return out;
}

// `changes` volume changes, one every `everyMs`, then a second for the last to be painted; per change above
// the idle rate.
PerChange measureChanges(Run& run, const Span& idle, int changes, int everyMs) {
    const Usage c0 = usageOf(run.pid());
    QElapsedTimer span;
    span.start();
    for (int i = 0; i < changes; ++i) {
        run.send("volume " + QByteArray::number(i % 2 ? 8 : 9 + (i / 2) % 7));
        const qint64 next = qint64(everyMs) * (i + 1);
        if (span.elapsed() < next) sleepMs(int(next - span.elapsed()));
    }
    sleepMs(1000);
    const Usage c1 = usageOf(run.pid());
    const double spanMs = double(span.elapsed());
    if (!run.running() || idle.ms <= 0) return {};
    return {((c1.cpuNs - c0.cpuNs) - idle.used.cpuNs / idle.ms * spanMs) / 1e6 / changes,
            ((c1.wakeups - c0.wakeups) - idle.used.wakeups / idle.ms * spanMs) / changes};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Figures {
    std::vector<QString> lines;
    bool failed = false;
    void ratio(const QString& what, double value, double floor, const char* unit, double bound) {
        const double r = floor > 0 ? value / floor : -1;
        const bool past = bound > 0 && (value < 0 || floor <= 0 || r > bound);
        failed = failed || past;
        QString line = QStringLiteral("  %1: %2 %3, floor %4 %3, %5x")
                           .arg(what)
                           .arg(value, 0, 'f', 2)
                           .arg(QString::fromLatin1(unit))
                           .arg(floor, 0, 'f', 2)
                           .arg(r, 0, 'f', 2);
        if (bound > 0) line += QStringLiteral(" (bound %1x)%2").arg(bound, 0, 'f', 2).arg(past ? " PAST THE BOUND" : "");
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }
    // Rounds of the program against its floor, each pair measured back to back: the medians of both sides,
    // each round's ratio, and the median of those ratios, which is judged.
    void rounds(const QString& what, const std::vector<double>& value, const std::vector<double>& floor,
                const char* unit, double bound) {
        std::vector<double> r;
        QStringList each;
        bool missing = value.empty() || value.size() != floor.size();
        for (std::size_t i = 0; i < value.size() && i < floor.size(); ++i) {
            missing = missing || value[i] < 0 || floor[i] <= 0;
            r.push_back(floor[i] > 0 ? value[i] / floor[i] : -1);
            each << QString::number(r.back(), 'f', 2);
        }
        const double m = median(r);
        const bool past = missing || m > bound;
        failed = failed || past;
        std::printf("  %s: %.2f %s, floor %.2f %s (medians), rounds %sx, median %.2fx (bound %.2fx)%s\n",
                    qPrintable(what), median(value), unit, median(floor), unit, qPrintable(each.join(QStringLiteral("x "))),
                    m, bound, past ? " PAST THE BOUND" : "");
        std::fflush(stdout);
    }
    // A size against a fixed bound, both in MB (10^6 bytes); value in MiB as measured.
    void under(const QString& what, double valueMiB, double boundMB) {
        const double mb = valueMiB * 1048576.0 / 1e6;
        const bool past = valueMiB < 0 || mb >= boundMB;
        failed = failed || past;
        std::printf("  %s: %.2f MB, bound %.0f MB%s\n", qPrintable(what), mb, boundMB, past ? " PAST THE BOUND" : "");
        std::fflush(stdout);
    }
};

// The first frame of the application's root, in this process, on the X server it was started on.
int firstFrameChild(int argc, char** argv) {
    const std::optional<double> ms = benchprobe::appFirstFrame(argc, argv, &monotonicMs);
    if (!ms) return 1;
    std::printf("%f\n", *ms);
    return 0;
}

// Start to first frame of one fresh process.
double firstFrameMs(const QString& display, const QString& program, const QStringList& args) {
    Run run(display, QString(), settingsFor(QStringLiteral("en"), 1024, 768));
    const double start = monotonicMs();
    if (!run.start(program, args)) return -1;
    // The child prints the clock at its first frame and ends by itself.
    return run.lastLine(30000).value(0).toDouble() - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--first-frame") return firstFrameChild(argc, argv);
    QCoreApplication app(argc, argv);
    const int changes = envInt("CORVANE_BENCH_CHANGES", 30);
    const int knobChanges = envInt("CORVANE_BENCH_KNOB_CHANGES", 100);
    const int settleMs = envInt("CORVANE_BENCH_SETTLE_S", 10) * 1000;
    const QString engine = here(QStringLiteral("../corvane-engine")), floor = here(QStringLiteral("roll_floor"));
    for (const QString& p : {engine, floor, here(QStringLiteral("../tools/libcorvane_hidsim.so"))})
        if (!QFile::exists(p)) {
            std::fprintf(stderr, "window_bench: %s is missing (build corvane-engine, corvane_hidsim, roll_floor)\n",
                         qPrintable(p));
            return 1;
        }
    XServer x;
    if (!x.start()) {
        std::fputs("window_bench: Xvfb did not start\n", stderr);
        return 1;
    }
    Figures figures;
    const QStringList parts = qEnvironmentVariable("CORVANE_BENCH_PARTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto part = [&](const char* name) { return parts.isEmpty() || parts.contains(QLatin1String(name)); };
    std::printf("load average at the start: %s\n", qPrintable(loadAverage()));

    // Volume changes with the number on screen.
    struct Layout {
        const char* name;
        int width, height;
    };
    struct Rate {
        const char* name;
        int changes, everyMs, rounds;
    };
    const int roundsSet = envInt("CORVANE_BENCH_ROUNDS", 0);
    int cpu = qEnvironmentVariableIsSet("CORVANE_BENCH_CPU") ? qEnvironmentVariableIntValue("CORVANE_BENCH_CPU") : -1;
    if (cpu < 0) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            for (int i = 0; i < CPU_SETSIZE; ++i)
                if (CPU_ISSET(i, &allowed)) cpu = i;
    }
    if (part("changes")) {
        std::printf("volume changes: the program and the floor on CPU %d\n", cpu);
        for (const Layout& l : {Layout{"phone layout 420x850", 420, 850}, Layout{"desktop 1280x1100", 1280, 1100}}) {
            Run app(x.display, QStringLiteral("tk-vrm40"), settingsFor(QStringLiteral("en"), l.width, l.height));
            Run bare(x.display, QStringLiteral("tk-vrm40"), QString());
            if (cpu >= 0) {
                app.pin(cpu);
                bare.pin(cpu);
            }
            const bool started =
                app.start(engine, {}) &&
                bare.start(floor, {QStringLiteral("roll"), QStringLiteral("%1x%2").arg(l.width).arg(l.height)}) &&
                bare.waitForLine("ready", 15000);
            if (started) sleepMs(settleMs);
            for (const Rate& r : {Rate{"2 a second", changes, 500, 3}, Rate{"20 a second", knobChanges, 50, 5}}) {
                const int rounds = roundsSet > 0 ? roundsSet : r.rounds;
                std::vector<double> appCpu, appWake, bareCpu, bareWake;
                for (int round = 0; started && round < rounds; ++round) {
                    const std::vector<Span> idle = idleSpans({&app, &bare});
                    PerChange a, b;
                    if (round % 2 == 0) {
                        a = measureChanges(app, idle[0], r.changes, r.everyMs);
                        b = measureChanges(bare, idle[1], r.changes, r.everyMs);
                    } else {
                        b = measureChanges(bare, idle[1], r.changes, r.everyMs);
                        a = measureChanges(app, idle[0], r.changes, r.everyMs);
                    }
                    appCpu.push_back(a.cpuMs);
                    appWake.push_back(a.wakeups);
                    bareCpu.push_back(b.cpuMs);
                    bareWake.push_back(b.wakeups);
                }
                std::printf("volume change with the number on screen, %s, %s (%d rounds of %d changes), against "
                            "roll_floor:\n",
                            l.name, r.name, rounds, r.changes);
                figures.rounds(QStringLiteral("CPU a change"), appCpu, bareCpu, "ms", 1.1);
                figures.rounds(QStringLiteral("wakeups a change"), appWake, bareWake, "", 1.1);
            }
        }
    }

    // Memory at the control page: the run with the median resident size of a few fresh ones.
    const int memoryRuns = envInt("CORVANE_BENCH_MEMORY_RUNS", 3);
    auto memoryAt = [&](const QString& devices, const QString& language, QSize window, Consent consent) {
        std::vector<Memory> runs;
        for (int i = 0; i < memoryRuns; ++i) {
            Run run(x.display, devices, settingsFor(language, window.width(), window.height(), consent));
            if (!run.start(engine, {})) return Memory{};
            sleepMs(settleMs);
            if (!run.running()) return Memory{};
            runs.push_back(memoryOf(run.pid()));
        }
        std::sort(runs.begin(), runs.end(), [](const Memory& a, const Memory& b) { return a.resident < b.resident; });
        return runs[runs.size() / 2];
    };
    if (part("memory")) {
        const Memory none = memoryAt(QString(), QStringLiteral("en"), QSize(1024, 768), Consent::given);
        Memory bareWindow;
        {
            Run run(x.display, QString(), QString());
            if (run.start(floor, {QStringLiteral("window")})) bareWindow.resident = run.lastLine(30000).value(1).toDouble() / 1024.0;
    }
    for (const Layout& l : {Layout{"desktop 1024x768", 1024, 768}, Layout{"phone layout 420x850", 420, 850}})
        for (const char* language : {"en", "ja"}) {
            const QSize window(l.width, l.height);
            const Memory m = memoryAt(QStringLiteral("tk-vrm40"), QString::fromLatin1(language), window, Consent::given);
            const Memory declined =
                memoryAt(QStringLiteral("tk-vrm40"), QString::fromLatin1(language), window, Consent::declined);
            std::printf("memory at the control page with a TK-VRM40, %s, %s, the policy agreed (median of %d):\n",
                        language, l.name, memoryRuns);
            // The goal is 60 MB with the policy agreed too; the version check's TLS stack (libcrypto, libssl, Qt
            // Network and its TLS plugin, printed below) takes it past that, so that figure is held at 67 MB
            // against growth until the check stops loading it into the window's process.
            figures.under(QStringLiteral("resident"), m.resident, 67);
            figures.under(QStringLiteral("resident with the policy declined"), declined.resident, 60);
            figures.ratio(QStringLiteral("resident, against no device"), m.resident, none.resident, "MiB", 0);
            figures.ratio(QStringLiteral("resident, against a bare Qt window"), m.resident, bareWindow.resident, "MiB", 0);
            figures.ratio(QStringLiteral("heap, against no device"), m.heap, none.heap, "MiB", 0);
            figures.ratio(QStringLiteral("anonymous, against no device"), m.anonymous, none.anonymous, "MiB", 0);
            // Where the agreement's megabytes go: the mappings that grew most against the declined run.
            std::vector<std::pair<double, QString>> grown;
            for (auto it = m.byMapping.cbegin(); it != m.byMapping.cend(); ++it)
                grown.emplace_back(it.value() - declined.byMapping.value(it.key()), it.key());
            std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            QStringList grownParts;
            for (std::size_t i = 0; i < grown.size() && i < 8 && grown[i].first >= 0.1; ++i)
                grownParts << QStringLiteral("%1 %2").arg(grown[i].second).arg(grown[i].first * 1.048576, 0, 'f', 1);
            std::printf("  agreed against declined, MB: %s\n", qPrintable(grownParts.join(QStringLiteral(", "))));
        }
    }

    if (part("frame")) {
        // Start to first frame.
        // In turns, so that load from elsewhere falls on both sides of each round's ratio.
        std::vector<double> appFrames, bareFrames;
        const int frameRounds = 11;
        for (int i = 0; i < frameRounds; ++i) {
            appFrames.push_back(
                firstFrameMs(x.display, QCoreApplication::applicationFilePath(), {QStringLiteral("--first-frame")}));
            bareFrames.push_back(firstFrameMs(x.display, floor, {QStringLiteral("window")}));
        }
        std::printf("start to first frame on the X server (%d rounds, each the program and a bare window):\n", frameRounds);
        figures.rounds(QStringLiteral("first frame"), appFrames, bareFrames, "ms", 1.5);
    }
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    return figures.failed ? 1 : 0;
}
