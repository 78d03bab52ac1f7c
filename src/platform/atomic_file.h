#pragma once
// The one way the application writes a file: the new content goes to a temporary file beside the target, and
// only when every step has succeeded (each write whole, flush, sync, close) is it renamed over the target. On
// any failure the previous file is left exactly as it was, the temporary file is removed, the reason is logged,
// and the caller is told. A symbolic link at the target is replaced as the link; its target is never written.
//
// A writer is used once: open(), any number of write() / writeAt(), then commit(). Destroying it without a
// commit cancels. The temporary file is ".<name>.new-<random>" and has the mode the target will have from its
// creation on (0600 for a private file, else the mode of the file it replaces, or 0666 less the umask for a new
// one), so a copy left by a process that was killed mid-write is no more readable than the target.
#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <QStringList>

class AtomicFile {
public:
    // The steps a test can make fail as the system would (with EIO), for the failures a real file system
    // cannot be brought to on demand.
    enum class Step { none, open, write, sync, close, rename };

    // privateFile: the file is made readable and writable by the owner only (0600); else the usual mode for
    // a new file (0666 less the umask).
    explicit AtomicFile(QString path, bool privateFile = false);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file beside the target (its folder must exist).
    bool open();
    // Appends bytes at the end of what was written.
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    bool write(const char* data, qint64 size);
    // Writes bytes at offset of the new content (e.g. a header fixed at the end), without moving the end.
    bool writeAt(qint64 offset, const QByteArray& bytes);
    // Syncs, closes and renames the new content into place. False when any step failed (then or earlier).
    bool commit();
    // Drops the new content; the previous file stays.
    void cancel();

    bool isOpen() const { return _fd >= 0; }
    bool failed() const { return _failed; }
    qint64 size() const { return _size; }
    QString path() const { return _path; }
    QString errorString() const { return _error; }

    // Writes data as the whole new content of path. False (logged) when it did not land whole.
    static bool writeFile(const QString& path, const QByteArray& data, bool privateFile = false,
                          QString* error = nullptr);

    // Whether the last write in this process that failed went past the file-size limit (EFBIG: ulimit -f), and
    // the limit still stands, so the message can name it instead of the folder or the free space.
    static bool lastFailureWasSizeLimit();

    // Reads the whole file at path, telling apart what its reader must treat differently: a file that is not
    // there, one it may not read, a folder where the file should be, and a read the system failed (an I/O error),
    // after which nothing may be concluded about the content.
    enum class ReadResult { ok, missing, noPermission, ioError, isFolder };
    static ReadResult readFile(const QString& path, QByteArray* data, QString* error = nullptr);

    // Tests: the next time step is reached in any writer, it fails.
    static void failNextForTests(Step step);
    // Tests: the next count readFile() calls (every one while count is negative, none once it is 0) fail with
    // error: EIO, as a damaged disk does, or EACCES, as a file the user may not read (which root always may).
    // only: when not empty, only the reads of paths ending in it fail (and count).
    static void failReadsForTests(int count, int error = 5 /* EIO */, const QString& only = {});
    // The name a temporary file of path begins with (tests look for leftovers).
    static QString temporaryPrefix(const QString& path);
    // Whether name is one of this writer's temporary files (of one of targets when that is not empty).
    static bool isTemporaryName(const QString& name, const QStringList& targets = {});
    // Removes from folder the temporary files a writer left behind (a killed or crashed run), those of the
    // targets named or of any target when none is, last changed before `before` (an invalid time: any age).
    // Nothing else is touched; a link is removed as the link. Gives the number removed; each is logged.
    static int removeLeftovers(const QString& folder, const QDateTime& before, const QStringList& targets = {});

private:
    bool fail(const QString& what, int error);
    bool writeAll(const char* data, qint64 size, qint64 offset);

    QString _path;
    bool _private;
    QString _tempPath;
    int _fd = -1;
    qint64 _size = 0;
    bool _failed = false;
    bool _done = false;
    QString _error;
};
