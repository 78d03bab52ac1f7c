#include "platform/preferences_store.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "platform/logger.h"
#include "platform/reset_latch.h"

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

QSettingsPreferencesStore::QSettingsPreferencesStore() {
    _settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Halvetra"),
                                            QStringLiteral("CORVANE Engine"));
    open();
}

QSettingsPreferencesStore::QSettingsPreferencesStore(const QString& filePath) {
    _settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    open();
}

QSettingsPreferencesStore::~QSettingsPreferencesStore() {
    if (_flush.isActive()) _flush.cancel();
    if (_dirty) sync();
}

QString QSettingsPreferencesStore::fileName() const { return _settings->fileName(); }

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
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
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
    const QString path = _settings->fileName();
    _settings.reset();
    QFile file(path);
    bool setAside = false;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            _diskBlocked = true;
            logger().warning(
                QStringLiteral("Preferences file cannot be read (%1); left in place, nothing is written to it: %2")
                    .arg(file.errorString(), path));
        } else {
            setAside = !isSettingsText(file.readAll());
            file.close();
        }
    }
    if (!setAside && !_diskBlocked) {
        _settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        setAside = _settings->status() == QSettings::FormatError;
        if (setAside) _settings.reset();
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
    if (!_settings) _settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    _values.clear();
    if (_diskBlocked) return;  // defaults, in memory only
    const QStringList keys = _settings->allKeys();
    for (const QString& key : keys) _values.insert(key, _settings->value(key));
}

void QSettingsPreferencesStore::put(const QString& key, const QVariant& value) {
    _values.insert(key, value);
    if (_diskBlocked) return;
    _settings->setValue(key, value);
    scheduleFlush();
}

void QSettingsPreferencesStore::remove(const QString& key) {
    if (!writable(key)) return;
    _values.remove(key);
    if (_diskBlocked) return;
    _settings->remove(key);
    scheduleFlush();
}

void QSettingsPreferencesStore::clear() {
    _values.clear();
    if (_diskBlocked) return;
    _settings->clear();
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

void QSettingsPreferencesStore::sync() {
    if (_flush.isActive()) _flush.cancel();
    if (_diskBlocked) return;
    _settings->sync();
    QSettings::Status status = _settings->status();
    if (status == QSettings::FormatError) {
        // Qt reads the file back while it syncs and marks what its own writer never puts there (a byte-order
        // mark, '#' comment lines) as a format error, for good and whether the write succeeded or not. A new
        // reader tells: once written, the file is in Qt's own form and reads without error.
        auto fresh = std::make_unique<QSettings>(_settings->fileName(), QSettings::IniFormat);
        fresh->sync();
        if (fresh->status() == QSettings::NoError && fresh->allKeys() == _settings->allKeys()) {
            _settings = std::move(fresh);
            status = QSettings::NoError;
        }
    }
    if (status == QSettings::NoError) {
        _dirty = false;
    } else {
        logger().warning(QStringLiteral("Preferences could not be written to %1").arg(_settings->fileName()));
    }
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
