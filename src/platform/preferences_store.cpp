#include "platform/preferences_store.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "platform/atomic_file.h"
#include "platform/logger.h"
#include "platform/reset_latch.h"
#include "platform/storage_report.h"
#include "platform/write_leftovers.h"

// ---- typed reads
// Values are read through their text form, so a value read back from the INI file (where every value is
// text) and one still in memory give the same answer.

std::optional<QString> VariantPreferencesStore::getString(const QString& key) const {
    const auto it = _values.constFind(key);
    if (it == _values.constEnd()) return std::nullopt;
    return it->toString();
}

std::optional<bool> VariantPreferencesStore::getBool(const QString& key) const {
    const auto text = getString(key);
    if (!text) return std::nullopt;
    if (*text == QLatin1String("true")) return true;
    if (*text == QLatin1String("false")) return false;
    return std::nullopt;
}

std::optional<int> VariantPreferencesStore::getInt(const QString& key) const {
    const auto text = getString(key);
    if (!text) return std::nullopt;
    bool ok = false;
    const int v = text->toInt(&ok);
    if (ok) return v;
    return std::nullopt;
}

std::optional<double> VariantPreferencesStore::getDouble(const QString& key) const {
    const auto text = getString(key);
    if (!text) return std::nullopt;
    bool ok = false;
    const double v = text->toDouble(&ok);
    if (ok) return v;
    return std::nullopt;
}

bool VariantPreferencesStore::writable(const QString& key) {
    if (!resetLatchEngaged()) return true;
    logger().info(QStringLiteral("Preferences: \"%1\" not written, the application is being reset").arg(key));
    return false;
}

// ---- QSettingsPreferencesStore

QString QSettingsPreferencesStore::defaultFilePath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halvetra"), QStringLiteral("CORVANE Engine"))
        .fileName();
}

bool QSettingsPreferencesStore::isScratchName(const QString& name, const QString& target) {
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.render-[0-9a-z]{1,13}(-check)?(\\.lock)?$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() && m.captured(1) == target;
}

QSettingsPreferencesStore::QSettingsPreferencesStore() {
    _path = defaultFilePath();
    open();
}

QSettingsPreferencesStore::QSettingsPreferencesStore(const QString& filePath) : _path(filePath) { open(); }

QSettingsPreferencesStore::~QSettingsPreferencesStore() {
    if (_flush.isActive()) _flush.cancel();
    if (_dirty) sync();
}

QString QSettingsPreferencesStore::fileName() const { return _path; }

namespace {
// Splits INI text into logical lines as Qt's INI reader does: a backslash takes the next character with it (a
// line break so escaped continues the line), a line break inside double quotes does not end the line, and a ';'
// outside quotes ends it (a line that starts with ';' is a comment). Leading white space and blank lines are
// skipped; each line is given without its line break.
QStringList iniLines(const QString& text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    const auto isSpace = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                                              c == QLatin1Char('\r') || c == QLatin1Char('\f') || c == QLatin1Char('\v'); };
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    while (pos < n) {
        while (pos < n && isSpace(text[pos])) ++pos;
        if (pos == n) break;
        if (text[pos] == QLatin1Char(';')) {  // comment to the end of the line
            while (pos < n && !isBreak(text[pos])) ++pos;
            continue;
        }
        const qsizetype start = pos;
        bool inQuotes = false;
        while (pos < n) {
            const QChar c = text[pos];
            if (c == QLatin1Char('\\')) {
                ++pos;
                if (pos < n) {
                    const QChar next = text[pos++];
                    if (isBreak(next) && pos < n && isBreak(text[pos]) && text[pos] != next) ++pos;  // CRLF, LFCR
                }
                continue;
            }
            if (c == QLatin1Char('"')) inQuotes = !inQuotes;
            else if (!inQuotes && (isBreak(c) || c == QLatin1Char(';'))) break;
            ++pos;
        }
        lines.append(text.mid(start, pos - start));
    }
    return lines;
}

// Index of the first '=' outside double quotes, or -1.
qsizetype equalsOutsideQuotes(const QString& line) {
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\')) ++i;
        else if (c == QLatin1Char('"')) inQuotes = !inQuotes;
        else if (c == QLatin1Char('=') && !inQuotes) return i;
    }
    return -1;
}
}  // namespace

bool QSettingsPreferencesStore::isSettingsText(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(view);
    if (decoder.hasError()) return false;
    // Not text: a C0 control other than tab and the line ends. DEL and the C1 controls are text here: Qt reads
    // them from escapes ("\x85", "\214") and writes them back as they are, so the file the store saves must pass.
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    // Every logical line is a [section], a key=value with a key, or a comment ("; ..." or "# ...").
    for (const QString& raw : iniLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) continue;
        const qsizetype eq = equalsOutsideQuotes(line);
        if (eq > 0 && !line.left(eq).trimmed().isEmpty()) continue;
        return false;
    }
    return true;
}

void QSettingsPreferencesStore::open() {
    // The file is checked before QSettings takes it in: its reader accepts almost any bytes, and the first
    // write would then replace what was there. A file that is not ours is kept aside and the store starts
    // empty; one that cannot be read at all (no permission) is left alone and nothing is written over it.
    const QString path = _path;
    std::unique_ptr<QSettings> settings;
    bool setAside = false;
    QByteArray bytes;
    QString error;
    switch (AtomicFile::readFile(path, &bytes, &error)) {
    case AtomicFile::ReadResult::missing:
        break;
    case AtomicFile::ReadResult::noPermission:
        _diskBlocked = true;
        logger().warning(
            QStringLiteral("Preferences file cannot be read (%1); left in place, nothing is written to it: %2").arg(error, path));
        storageReport().readFailed(StorageReport::File::settings, StorageReport::ReadFailure::noPermission);
        break;
    case AtomicFile::ReadResult::ioError:
        // Bytes that could not be read say nothing about the file: it is neither taken for a foreign file nor
        // written over.
        _diskBlocked = true;
        logger().error(QStringLiteral("Preferences file could not be read (%1); left in place, nothing is written to "
                                      "it: %2").arg(error, path));
        storageReport().readFailed(StorageReport::File::settings);
        break;
    case AtomicFile::ReadResult::isFolder:
        _diskBlocked = true;
        logger().error(QStringLiteral("Preferences file is a folder; left in place, nothing is written to it: %1").arg(path));
        storageReport().readFailed(StorageReport::File::settings, StorageReport::ReadFailure::isFolder, path);
        break;
    case AtomicFile::ReadResult::ok:
        setAside = !isSettingsText(bytes);
        break;
    }
    if (!setAside && !_diskBlocked) {
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        setAside = settings->status() == QSettings::FormatError;
        if (setAside) settings.reset();
    }
    if (setAside) {
        const QString aside =
            path + QStringLiteral(".unreadable-") + QDateTime::currentDateTimeUtc().toString("yyyyMMddTHHmmsszzz");
        // A symbolic link is moved as the link; its target keeps its bytes and its mode (a mode change on the
        // link would reach the target).
        const bool link = QFileInfo(path).isSymLink();
        if (QFile::rename(path, aside)) {
            if (!link) QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            logger().warning(QStringLiteral("Preferences file is not a settings file, moved to %1").arg(aside));
        } else {
            _diskBlocked = true;
            logger().warning(
                QStringLiteral("Preferences file is not a settings file and could not be moved; nothing is written "
                               "to it: %1").arg(path));
        }
    }
    _values.clear();
    if (_diskBlocked || !settings) return;  // defaults (in memory only when blocked)
    _values = readValues(*settings);
}

QHash<QString, QVariant> QSettingsPreferencesStore::readValues(QSettings& settings) {
    // Only read: a QSettings on the file itself would write it on its own, unchecked.
    // What cannot be written back is left out (logged) and the rest kept: half of a surrogate pair, read from an
    // escape, would fail every save's read-back check, and a key Qt lists but does not find ("/", which it
    // writes back as a line without a key) would make the next start take the file for one that is not ours.
    QHash<QString, QVariant> values;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        const QVariant value = settings.value(key);
        const QStringList texts = value.toStringList();
        const bool whole = value.isValid() && key.isValidUtf16() && value.toString().isValidUtf16() &&
                           std::all_of(texts.cbegin(), texts.cend(), [](const QString& s) { return s.isValidUtf16(); });
        if (!whole) {
            logger().warning(QStringLiteral("Preferences file: a value that cannot be written back is left out"));
            continue;
        }
        values.insert(key, value);
    }
    return values;
}

bool QSettingsPreferencesStore::readAgain() {
    // The file that could not be read is tried again before each write: once it reads as a settings file (or is
    // gone), what it holds is taken in under this run's changes and the store writes to it again.
    QByteArray bytes;
    QString error;
    QHash<QString, QVariant> stored;
    switch (AtomicFile::readFile(_path, &bytes, &error)) {
    case AtomicFile::ReadResult::noPermission:
    case AtomicFile::ReadResult::ioError:
    case AtomicFile::ReadResult::isFolder:
        return false;
    case AtomicFile::ReadResult::missing:
        break;
    case AtomicFile::ReadResult::ok: {
        if (!isSettingsText(bytes)) return false;  // not ours now: left alone until the next start judges it
        QSettings settings(_path, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError) return false;
        stored = readValues(settings);
        break;
    }
    }
    if (!_clearedWhileBlocked) {
        for (const QString& key : std::as_const(_changedWhileBlocked)) {
            const auto it = _values.constFind(key);
            if (it == _values.constEnd()) stored.remove(key);
            else stored.insert(key, *it);
        }
        _values = std::move(stored);
    }
    _changedWhileBlocked.clear();
    _clearedWhileBlocked = false;
    _diskBlocked = false;
    logger().info(QStringLiteral("Preferences file can be read again; this run's changes are written to it: %1").arg(_path));
    return true;
}

void QSettingsPreferencesStore::put(const QString& key, const QVariant& value) {
    _values.insert(key, value);
    if (_diskBlocked) _changedWhileBlocked.insert(key);
    scheduleFlush();
}

void QSettingsPreferencesStore::remove(const QString& key) {
    if (!writable(key)) return;
    _values.remove(key);
    if (_diskBlocked) _changedWhileBlocked.insert(key);
    scheduleFlush();
}

void QSettingsPreferencesStore::clear() {
    _values.clear();
    _changedWhileBlocked.clear();
    _clearedWhileBlocked = _diskBlocked;
    if (_diskBlocked) {
        // Left alone while the run could not read it; a reset removes it (or says it could not).
        if (QFile::remove(_path) || !QFileInfo::exists(_path)) {
            _diskBlocked = false;
            _clearedWhileBlocked = false;
            _clearFailed = false;
        } else {
            _clearFailed = true;
            logger().warning(QStringLiteral("Preferences file could not be removed: %1").arg(_path));
            return;
        }
    }
    // What interrupted writes left beside the file goes too, and the copies that were set aside as not ours.
    const QFileInfo info(_path);
    if (removeWriteLeftovers({{info.absolutePath(), {info.fileName()}}}, QDateTime()) > 0) _clearFailed = true;
    QDir folder(info.absolutePath());
    for (const QString& name : folder.entryList({info.fileName() + QStringLiteral(".unreadable-*")},
                                                QDir::Files | QDir::Hidden | QDir::System))
        if (!folder.remove(name)) {
            _clearFailed = true;
            logger().warning(QStringLiteral("Preferences: a copy set aside could not be removed: %1").arg(name));
        }
    scheduleFlush();
}

void QSettingsPreferencesStore::scheduleFlush() {
    _dirty = true;
    // One write per turn of the loop, however many changes; a flush left on a scheduler that has since
    // been replaced (tests) would never run, so it is made again on the current one.
    if (_flush.isActive() && _flushScheduler == &scheduler()) return;
    _flush.cancel();
    _flushScheduler = &scheduler();
    _flush = scheduler().nextTurn(nullptr, [this] { sync(); });
}

namespace {
void removeRendered(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".lock"));
}
}  // namespace

std::optional<QByteArray> QSettingsPreferencesStore::render(QString* error) const {
    // Qt's own INI form, made by QSettings in a scratch file beside the target. QSettings does not notice a
    // write that fails (a full disk leaves it short), so the text is read back under a new name, which no
    // QSettings has cached, and must give every value back before it is written for real.
    const QFileInfo target(_path);
    const QString scratch = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                            QStringLiteral(".render-") + QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString check = scratch + QStringLiteral("-check");
    {
        // Made private before QSettings writes into it: its writer keeps the mode of the file it replaces.
        const int fd = ::open(QFile::encodeName(scratch).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            *error = QStringLiteral("settings text not made");
            return std::nullopt;
        }
        ::close(fd);
        QSettings out(scratch, QSettings::IniFormat);
        for (auto it = _values.constBegin(); it != _values.constEnd(); ++it) out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError) {
            *error = QStringLiteral("settings text not made");
            removeRendered(scratch);
            return std::nullopt;
        }
    }
    if (_values.isEmpty() && QFileInfo(scratch).size() == 0) {  // nothing to write: an empty file
        removeRendered(scratch);
        return QByteArray();
    }
    if (!QFile::rename(scratch, check)) {
        *error = QStringLiteral("settings text not made");
        removeRendered(scratch);
        return std::nullopt;
    }
    removeRendered(scratch);
    QByteArray bytes;
    bool whole = false;
    {
        QFile f(check);
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        QSettings back(check, QSettings::IniFormat);
        whole = back.status() == QSettings::NoError && back.allKeys().size() == _values.size();
        for (auto it = _values.constBegin(); whole && it != _values.constEnd(); ++it) {
            const QVariant read = back.value(it.key());
            const bool list = it.value().typeId() == QMetaType::QStringList;
            whole = read.toString() == it.value().toString() && (!list || read.toStringList() == it.value().toStringList());
        }
    }
    removeRendered(check);
    if (!whole) {
        *error = QStringLiteral("settings text not written whole (disk full?)");
        return std::nullopt;
    }
    return bytes;
}

void QSettingsPreferencesStore::sync() {
    if (_flush.isActive()) _flush.cancel();
    if (_diskBlocked && !readAgain()) return;  // still unreadable: the report stays, nothing is written
    QString error;
    QDir().mkpath(QFileInfo(_path).absolutePath());
    const std::optional<QByteArray> bytes = render(&error);
    if (bytes && AtomicFile::writeFile(_path, *bytes, true, &error)) {
        _dirty = false;
        storageReport().saveSucceeded(StorageReport::File::settings);
        return;
    }
    logger().warning(QStringLiteral("Preferences could not be written to %1 (%2); the file is left as it was")
                         .arg(_path, error));
    // The text's size, roughly when it could not be made: what the disk or the size limit had to take.
    qint64 size = bytes ? bytes->size() : 0;
    if (!bytes)
        for (auto it = _values.constBegin(); it != _values.constEnd(); ++it)
            size += it.key().size() + it.value().toString().toUtf8().size() + 2;
    storageReport().saveFailed(StorageReport::File::settings, writeFailureIn(QFileInfo(_path).absolutePath(), size));
}

// ---- process-wide instance

namespace {
PreferencesStore* g_override = nullptr;
}

PreferencesStore& preferencesStore() {
    if (g_override) return *g_override;
    static QSettingsPreferencesStore real;
    return real;
}

void setPreferencesStore(PreferencesStore* s) { g_override = s; }
