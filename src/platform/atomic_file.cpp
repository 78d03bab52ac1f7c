/*
 * Builds a file's new content under a temporary name, swaps it in with rename(), and also reads
 * whole files and clears stray temporaries. open() makes the temporary, write() and writeAt() both
 * go through writeAll(), and commit() syncs, closes and renames. A step that fails goes through
 * fail(), which records the reason and calls cancel(). That sets both _failed and _done, so
 * open(), the writes and commit() return false from then on. The last errno and the test faults
 * are process-wide, shared by all writers.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "platform/logger.h"

namespace {
std::atomic<AtomicFile::Step> g_failNext{AtomicFile::Step::none};
std::atomic<int> g_failReads{0};
std::atomic<int> g_failReadsErrno{EIO};
QString g_failReadsOnly;  // set by tests before the reads they fail
std::atomic<int> g_lastFailure{0};  // errno of the last failed write

// True (and the fault used up) when a test asked this step to fail.
bool injected(AtomicFile::Step step) {
    // compare_exchange_strong overwrites its first argument when the values differ, hence the
    // local copy. A fault armed for another step stays armed until that step is reached.
    AtomicFile::Step expected = step;
    return g_failNext.compare_exchange_strong(expected, AtomicFile::Step::none);
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Makes the folder's entry for a renamed file durable; a file system that cannot sync folders is no failure.
bool syncFolder(const QString& folder, int* error) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder may allow new entries and still refuse to be opened for reading (mode 0300, say),
    // so this does not count against the write.
    if (fd < 0) return true;
    int rc;
    do rc = ::fsync(fd);
    while (rc < 0 && errno == EINTR);
    // close() may change errno, so the result of fsync() is kept first.
    const int saved = errno;
    ::close(fd);
    if (rc < 0 && saved != EINVAL && saved != ENOTSUP) {
        *error = saved;
        return false;
    }
    return true;
}
}  // namespace

AtomicFile::AtomicFile(QString path, bool privateFile) : _path(std::move(path)), _private(privateFile) {}

AtomicFile::~AtomicFile() {
    if (!_done) cancel();
}

QString AtomicFile::temporaryPrefix(const QString& path) {
    // For "/a/b.txt" this gives ".b.txt.new-". isTemporaryName() parses the same shape, so the two
    // must change together.
    const QFileInfo info(path);
    return QStringLiteral(".") + info.fileName() + QStringLiteral(".new-");
}

void AtomicFile::failNextForTests(Step step) { g_failNext.store(step); }

void AtomicFile::failReadsForTests(int count, int error, const QString& only) {
    g_failReadsErrno.store(error);
    g_failReadsOnly = only;
    // The count is what arms the fault, so it is stored last: a read that finds it non-zero after
    // it was 0 also finds the errno and the path filter in place.
    g_failReads.store(count);
}

AtomicFile::ReadResult AtomicFile::readFile(const QString& path, QByteArray* data, QString* error) {
    data->clear();
    // Shared exit for every failure: it empties data again, so a read that breaks off halfway
    // never hands over a partial file.
    const auto failed = [&](int e) {
        if (error) *error = errnoText(e);
        data->clear();
        if (e == ENOENT || e == ENOTDIR) return ReadResult::missing;
        if (e == EACCES || e == EPERM) return ReadResult::noPermission;
        if (e == EISDIR) return ReadResult::isFolder;
        return ReadResult::ioError;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    // Checked only after the real open succeeded, so a missing file is still reported as missing
    // and uses up no count. A count of 2 goes to 1, then 0; a negative one is never lowered.
    if (const int left = g_failReads.load(); left != 0 && (g_failReadsOnly.isEmpty() || path.endsWith(g_failReadsOnly))) {
        if (left > 0) g_failReads.store(left - 1);
        ::close(fd);
        return failed(g_failReadsErrno.load());
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            // Once the file is open these codes would wrongly tell the caller that it is missing
            // or forbidden, so they become ioError. EISDIR passes through: a folder opens
            // read-only without error and fails only at read().
            return failed(e == EACCES || e == EPERM || e == ENOENT ? EIO : e);  // opened, so not those
        }
        if (n == 0) break;
        data->append(buffer, n);
    }
    ::close(fd);
    return ReadResult::ok;
}

bool AtomicFile::isTemporaryName(const QString& name, const QStringList& targets) {
    // ".<target>.new-" and the random part, a 64-bit number in base 36.
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.new-[0-9a-z]{1,13}$"));
    // The random part holds no dot, so the last ".new-" is the one that splits the name:
    // ".a.json.new-1z" captures "a.json", which is then compared with targets.
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() && (targets.isEmpty() || targets.contains(m.captured(1)));
}

int AtomicFile::removeLeftovers(const QString& folder, const QDateTime& before, const QStringList& targets) {
    QDir dir(folder);
    // QDir takes an empty path as the current directory, so without this test an empty folder
    // would sweep wherever the process happens to run.
    if (folder.isEmpty() || !dir.exists()) return 0;
    int removed = 0;
    // The temporary names begin with a dot, so they are listed only with Hidden; System adds links
    // whose target is gone.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!isTemporaryName(name, targets)) continue;
        const QString path = dir.filePath(name);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
        // Milliseconds count: with before at 10.500 s, a file changed at 10.900 s must stay, but
        // whole seconds would make it 10.000 s and remove it. A file changed exactly at before
        // stays too.
        if (before.isValid() && QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000) >= before)
            continue;  // may be another writer's, still at work
        if (::unlink(QFile::encodeName(path).constData()) == 0) {
            ++removed;
            logger().info(QStringLiteral("Removed %1, left by an interrupted write").arg(path));
        } else {
            logger().warning(QStringLiteral("Could not remove %1, left by an interrupted write: %2").arg(path, errnoText(errno)));
        }
    }
    return removed;
}

bool AtomicFile::lastFailureWasSizeLimit() {
    // A limit lifted since (a new session) no longer explains it.
    rlimit limit{};
    // A later successful write does not reset g_lastFailure, so the answer describes the latest
    // failure, however many writes have worked since.
    return g_lastFailure.load() == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// The errno comes in as an argument because building the text and logging can change the global
// one. Returns false so that callers can write "return fail(...)".
bool AtomicFile::fail(const QString& what, int error) {
    _failed = true;
    g_lastFailure.store(error);
    _error = what + QStringLiteral(": ") + errnoText(error);
    logger().warning(QStringLiteral("File %1 not written (%2); the previous file is kept").arg(_path, _error));
    cancel();
    return false;
}

bool AtomicFile::open() {
    // A second call on an open writer keeps the temporary it has. After a commit it returns true
    // without making a new one, so each new content needs a new AtomicFile.
    if (_fd >= 0 || _done) return !_failed;
    const QFileInfo info(_path);
    const QString folder = info.absolutePath();
    if (_path.isEmpty() || info.fileName().isEmpty()) return fail(QStringLiteral("no file name"), EINVAL);
    if (injected(Step::open)) return fail(QStringLiteral("temporary file not made"), EIO);
    // The target's mode from the start: private files 0600, others the mode of the file they replace (a new
    // one: 0666 less the umask).
    mode_t mode = 0600;
    bool exact = true;
    if (!_private) {
        struct stat st {};
        // stat() follows a link, so a link at the target passes on the mode of the file it points
        // to.
        if (::stat(QFile::encodeName(_path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            // Set-user-ID and set-group-ID are dropped, the rest is kept: 04755 becomes 0755.
            mode = st.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID);
        } else {
            mode = 0666;
            exact = false;  // the umask applies
        }
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The temporary lies in the target's own folder because rename() cannot cross file
        // systems.
        const QString candidate = folder + QLatin1Char('/') + temporaryPrefix(_path) +
                                  QString::number(QRandomGenerator::global()->generate64(), 36);
        // O_EXCL refuses a name that exists, even as a link, so another writer's temporary is
        // never opened or cut short. Only that clash is worth another random name; other errors
        // end the loop at once.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Both fields are set before fchmod() so that a failure there lets cancel() close and
            // remove the new file.
            _fd = fd;
            _tempPath = candidate;
            // The mode whatever the umask; fchmod keeps it off any other path.
            if (exact && ::fchmod(fd, mode) != 0) return fail(QStringLiteral("mode not set"), errno);
            return true;
        }
        if (errno != EEXIST) return fail(QStringLiteral("temporary file not made"), errno);
    }
    return fail(QStringLiteral("temporary file not made"), EEXIST);
}

bool AtomicFile::writeAll(const char* data, qint64 size, qint64 offset) {
    if (_failed) return false;
    if (_fd < 0) return fail(QStringLiteral("not open"), EBADF);
    if (injected(Step::write)) return fail(QStringLiteral("write failed"), EIO);
    qint64 done = 0;
    while (done < size) {
        // pwrite() may take only part: if 4 of 10 bytes go out, the next round sends 6 from data +
        // 4 at offset + 4. It leaves the file position alone, so patching earlier bytes does not
        // disturb appending.
        const ssize_t n = ::pwrite(_fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(QStringLiteral("write failed"), errno);
        }
        // No progress without an error would loop forever, so it is treated as a full disk.
        if (n == 0) return fail(QStringLiteral("write failed"), ENOSPC);
        done += n;
    }
    return true;
}

bool AtomicFile::write(const char* data, qint64 size) {
    if (!writeAll(data, size, _size)) return false;
    // Grows only after the whole block is written, so _size is both the next append position and
    // the bound writeAt() checks.
    _size += size;
    return true;
}

bool AtomicFile::writeAt(qint64 offset, const QByteArray& bytes) {
    // Only bytes already written can be replaced: with _size 44, 4 bytes fit at 40 but not at 41.
    // A range outside ends the whole writer, not just this call.
    if (offset < 0 || offset + bytes.size() > _size) {
        // Keeps the first error as the reason instead of replacing it with this one.
        if (_failed) return false;
        return fail(QStringLiteral("write outside the content"), EINVAL);
    }
    return writeAll(bytes.constData(), bytes.size(), offset);
}

bool AtomicFile::commit() {
    if (_done) return !_failed;
    if (_failed) return false;
    // Committing without open() or any write puts an empty file at the target.
    if (_fd < 0 && !open()) return false;
    // Blocks a file system defers (tmpfs, delayed allocation) may fail only here.
    int rc;
    // The data must be on disk before the rename; otherwise a power cut could leave the target's
    // name on an empty or partial file.
    do rc = ::fsync(_fd);
    while (rc < 0 && errno == EINTR);
    if (rc < 0 || injected(Step::sync)) return fail(QStringLiteral("sync failed"), rc < 0 ? errno : EIO);
    const int fd = _fd;
    // Given up before close(), which on Linux frees the descriptor even when it reports an error.
    // A second close() from cancel() could hit a descriptor another thread has just been given.
    _fd = -1;
    if (::close(fd) != 0 || injected(Step::close)) return fail(QStringLiteral("close failed"), errno ? errno : EIO);
    if (injected(Step::rename)) return fail(QStringLiteral("rename failed"), EIO);
    if (::rename(QFile::encodeName(_tempPath).constData(), QFile::encodeName(_path).constData()) != 0)
        return fail(QStringLiteral("rename failed"), errno);
    // The temporary name no longer exists, so a later cancel() has nothing to unlink and, with
    // _done set, does not mark the writer failed.
    _tempPath.clear();
    _done = true;
    int error = 0;
    if (!syncFolder(QFileInfo(_path).absolutePath(), &error)) {
        // The new content is in place and readable; only its survival of a power cut is not certain.
        logger().warning(QStringLiteral("File %1: folder not synced: %2").arg(_path, errnoText(error)));
    }
    return true;
}

void AtomicFile::cancel() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    if (!_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(_tempPath).constData());
        _tempPath.clear();
    }
    // A plain cancel() before the commit counts as failed, so a later commit() returns false, but
    // errorString() stays empty.
    if (!_done) _failed = true;
    _done = true;
}

bool AtomicFile::writeFile(const QString& path, const QByteArray& data, bool privateFile, QString* error) {
    AtomicFile file(path, privateFile);
    const bool ok = file.open() && file.write(data) && file.commit();
    // error is written only on failure; after success it keeps whatever the caller had in it.
    if (!ok && error) *error = file.errorString();
    return ok;
}
