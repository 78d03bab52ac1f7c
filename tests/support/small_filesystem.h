#pragma once
// A folder where a test can make writes fail as a full disk does. Run as root, it is a small tmpfs mounted for
// the test: fillLeavingPages() fills it with a filler file until only that many pages are free, and
// makeReadOnly() remounts it read-only. Otherwise it is a temporary folder where "full" is a file-size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write fails with EFBIG as it would with ENOSPC) held only while
// the code under test runs (whileFull), and read-only is the folder's mode. Header-only, so every layer's tests
// can use it.
//
// The faults of the user-action tables (every action that stores something x these faults) are named by Fault,
// and the makers below give each one as the system gives it: a file-size limit whose SIGXFSZ the process itself
// must ignore (whileFileSizeLimited), an I/O error on every read (failReads), a process killed in the
// middle of a write (killedMidWrite), a SIGTERM (sigterm).
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <utility>

#include "platform/atomic_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The faults the user-action tables put every storing action through.
enum class Fault {
    none,
    fullAtFirstWrite,   // the disk is full before the action
    fullAtLaterWrite,   // a first write lands, the disk is full for the next
    readOnlyFolder,     // the action's folder is read-only
    fileSizeLimit,      // ulimit -f: a write past it raises SIGXFSZ, which the application must ignore
    ioErrorOnRead,      // the file the action starts from cannot be read (EIO)
    killedMidWrite,     // the process is killed (SIGKILL) in the middle of writing
    sigtermMidAction,   // SIGTERM arrives while the action's write is still due
    keyringLocked,      // the keyring's collection is locked
    keyringNoEntry,     // the keyring is unlocked and holds no entry of the list's key
    keyringNoService,   // a session bus without a keyring service (the list is sealed with the keyring's key)
    noSessionBus,       // no session bus at all (a text console, a remote session)
    keyringPrompting,   // the keyring waits for its unlock prompt (the service still answers)
    keyringFrozen,      // the keyring's service answers nothing at all (stopped)
    settingsUnreadable, // the settings file may not be read (another user's file, mode 0600; or mode 000)
    secondSession,      // a second session on the same home with another runtime folder starts meanwhile
    entryDeletedMidRun, // the keyring's entry of the list's key is deleted while the run goes on
    daemonReplacedMidRun, // the keyring was locked, its daemon is replaced by one that answers, unlocked
    frozenResumed,      // the keyring's daemon is stopped (SIGSTOP) and later runs on (SIGCONT)
    listNoPermission,   // the list may not be read (left root-owned by a run under sudo), made readable mid-run
    keyFileNoPermission, // the same with the list's key file
    keyFileOfAnotherInstall, // the key file beside the list holds another install's key
    keyFileGoneNoKeyring, // the list's key file was deleted, and no keyring service runs
};

inline const char* faultName(Fault f) {
    switch (f) {
    case Fault::none: return "none";
    case Fault::fullAtFirstWrite: return "fullAtFirstWrite";
    case Fault::fullAtLaterWrite: return "fullAtLaterWrite";
    case Fault::readOnlyFolder: return "readOnlyFolder";
    case Fault::fileSizeLimit: return "fileSizeLimit";
    case Fault::ioErrorOnRead: return "ioErrorOnRead";
    case Fault::killedMidWrite: return "killedMidWrite";
    case Fault::sigtermMidAction: return "sigtermMidAction";
    case Fault::keyringLocked: return "keyringLocked";
    case Fault::keyringNoEntry: return "keyringNoEntry";
    case Fault::keyringNoService: return "keyringNoService";
    case Fault::keyringPrompting: return "keyringPrompting";
    case Fault::keyringFrozen: return "keyringFrozen";
    case Fault::settingsUnreadable: return "settingsUnreadable";
    case Fault::secondSession: return "secondSession";
    case Fault::entryDeletedMidRun: return "entryDeletedMidRun";
    case Fault::daemonReplacedMidRun: return "daemonReplacedMidRun";
    case Fault::noSessionBus: return "noSessionBus";
    case Fault::frozenResumed: return "frozenResumed";
    case Fault::listNoPermission: return "listNoPermission";
    case Fault::keyFileNoPermission: return "keyFileNoPermission";
    case Fault::keyFileOfAnotherInstall: return "keyFileOfAnotherInstall";
    case Fault::keyFileGoneNoKeyring: return "keyFileGoneNoKeyring";
    }
    return "?";
}

class SmallFilesystem {
public:
    static constexpr qint64 kPage = 4096;

    enum class Kind { best, fileSizeLimit };  // best: a tmpfs when root can mount one

    explicit SmallFilesystem(Kind kind = Kind::best, qint64 bytes = 256 * 1024) {
        _root = _base.path() + QStringLiteral("/fs");
        QDir().mkpath(_root);
        if (kind == Kind::best && ::geteuid() == 0) {
            const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
            _tmpfs = ::mount("tmpfs", QFile::encodeName(_root).constData(), "tmpfs", 0, options.constData()) == 0;
        }
        QDir().mkpath(folder());
    }
    ~SmallFilesystem() {
        if (!_tmpfs) QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (_tmpfs) ::umount2(QFile::encodeName(_root).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    // The folder the files under test go in (the filler lies beside it).
    QString folder() const { return _root + QStringLiteral("/data"); }
    QString filePath(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    bool isTmpfs() const { return _tmpfs; }
    // Read-only can be had: a tmpfs to remount, or a folder mode that binds (not for root).
    bool canMakeReadOnly() const { return _tmpfs || ::geteuid() != 0; }

    // From now on only pages more pages of new data can be written (0: full to the last byte).
    void fillLeavingPages(qint64 pages) {
        _limit = pages * kPage;
        if (!_tmpfs) return;
        const QByteArray filler = QFile::encodeName(_root + QStringLiteral("/filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const QByteArray block(kPage, 'f');
        qint64 written = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
            if (n <= 0) break;
            written += n;
        }
        // The pages given back (a partly filled last page stays taken).
        const qint64 keep = std::max<qint64>(0, written - pages * kPage);
        if (::ftruncate(fd, keep) != 0) {
        }
        ::close(fd);
    }
    // Room again, as after the user freed the disk.
    void makeRoom() {
        _limit = -1;
        if (_tmpfs) QFile::remove(_root + QStringLiteral("/filler"));
    }
    void makeReadOnly() {
        if (_tmpfs)
            ::mount("tmpfs", QFile::encodeName(_root).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
        else
            QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    // Runs fn as the full disk: on a tmpfs it is full already; else under the file-size limit.
    template <class Fn>
    auto whileFull(Fn&& fn) {
        struct Limit {
            explicit Limit(qint64 bytes) : active(bytes >= 0) {
                if (!active) return;
                ::getrlimit(RLIMIT_FSIZE, &saved);
                previousHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit = saved;
                limit.rlim_cur = static_cast<rlim_t>(bytes);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ~Limit() {
                if (!active) return;
                ::setrlimit(RLIMIT_FSIZE, &saved);
                std::signal(SIGXFSZ, previousHandler);
            }
            bool active;
            rlimit saved{};
            void (*previousHandler)(int) = SIG_DFL;
        } limit(_tmpfs ? -1 : _limit);
        return std::forward<Fn>(fn)();
    }

    // Runs fn under a file-size limit of bytes with SIGXFSZ left as the process has it: a process that does not
    // ignore the signal is killed by the first write past the limit, as the application would be.
    template <class Fn>
    static auto whileFileSizeLimited(qint64 bytes, Fn&& fn) {
        struct Limit {
            explicit Limit(qint64 b) {
                ::getrlimit(RLIMIT_FSIZE, &saved);
                rlimit limit = saved;
                limit.rlim_cur = static_cast<rlim_t>(b);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ~Limit() { ::setrlimit(RLIMIT_FSIZE, &saved); }
            rlimit saved{};
        } limit(bytes);
        return std::forward<Fn>(fn)();
    }

    // Every file read through the application's reader fails with EIO (a damaged disk) until healReads().
    static void failReads() { AtomicFile::failReadsForTests(-1); }
    // Every such read is refused (EACCES), as for a file of another user (one left by a run under sudo).
    static void refuseReads() { AtomicFile::failReadsForTests(-1, EACCES); }
    // Only the reads of the file named so are refused.
    static void refuseReadsOf(const QString& name) { AtomicFile::failReadsForTests(-1, EACCES, QLatin1Char('/') + name); }
    static void healReads() { AtomicFile::failReadsForTests(0); }

    // Runs write in a child process that is killed with SIGKILL by its first write past limit bytes (a file
    // being written, cut off in the middle). True when the child died so; the parent's files are as the kill left
    // them.
    static bool killedMidWrite(const std::function<void()>& write, qint64 limit = 64) {
        const pid_t child = ::fork();
        if (child == 0) {
            struct sigaction kill9 {};
            kill9.sa_handler = [](int) { ::raise(SIGKILL); };
            ::sigaction(SIGXFSZ, &kill9, nullptr);
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = static_cast<rlim_t>(limit);
            ::setrlimit(RLIMIT_FSIZE, &r);
            write();
            ::_exit(0);  // the write never went past the limit
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The names in the folder (the test's files and anything a writer left behind).
    QStringList entries() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

private:
    QTemporaryDir _base;
    QString _root;
    bool _tmpfs = false;
    qint64 _limit = -1;
};
