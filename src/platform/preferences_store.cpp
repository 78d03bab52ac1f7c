#include "platform/preferences_store.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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

void QSettingsPreferencesStore::open() {
    if (_settings->status() == QSettings::FormatError) {
        // A damaged file is kept aside rather than overwritten by the next write.
        const QString path = _settings->fileName();
        const QString aside =
            path + QStringLiteral(".unreadable-") + QDateTime::currentDateTimeUtc().toString("yyyyMMddTHHmmsszzz");
        _settings.reset();
        if (QFile::rename(path, aside))
            logger().warning(QStringLiteral("Preferences file unreadable, moved to %1").arg(aside));
        else
            logger().warning(QStringLiteral("Preferences file unreadable and could not be moved: %1").arg(path));
        _settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    _values.clear();
    const QStringList keys = _settings->allKeys();
    for (const QString& key : keys) _values.insert(key, _settings->value(key));
}

void QSettingsPreferencesStore::put(const QString& key, const QVariant& value) {
    _values.insert(key, value);
    _settings->setValue(key, value);
    scheduleFlush();
}

void QSettingsPreferencesStore::remove(const QString& key) {
    if (!writable(key)) return;
    _values.remove(key);
    _settings->remove(key);
    scheduleFlush();
}

void QSettingsPreferencesStore::clear() {
    _values.clear();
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
    _settings->sync();
    if (_settings->status() == QSettings::NoError) {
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
