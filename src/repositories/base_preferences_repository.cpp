/*
 * Routes typed reads and writes to a preferences store chosen anew on each call: the repository's
 * own if it was given one, else the shared one. Because of that, a repository may be built before
 * init() and works once the store is set. Without a store, reads give nothing and writes are
 * dropped, with a warning each time.
 */
#include "repositories/base_preferences_repository.h"

#include "platform/logger.h"
#include "platform/preferences_store.h"

PreferencesStore* BasePreferencesRepository::_preferences = nullptr;

void BasePreferencesRepository::init() { _preferences = &preferencesStore(); }

void BasePreferencesRepository::setSharedStore(PreferencesStore* store) { _preferences = store; }

PreferencesStore* BasePreferencesRepository::sharedStore() { return _preferences; }

void BasePreferencesRepository::clearAll() {
    // Works on the shared store alone; a store passed to a single repository is not touched.
    if (!_preferences) {
        logger().warning(QStringLiteral("preferences: clearAll before the store was opened"));
        return;
    }
    _preferences->clear();
    // Needed because clearing alone leaves the write to disk for later.
    _preferences->sync();
}

PreferencesStore* BasePreferencesRepository::store(const char* what) const {
    PreferencesStore* s = _store ? _store : _preferences;
    if (!s) logger().warning(QStringLiteral("preferences: %1 before the store was opened").arg(QLatin1String(what)));
    return s;
}

std::optional<QString> BasePreferencesRepository::getString(const QString& key) const {
    auto* s = store("read");
    // The caller cannot tell a missing store from a missing key; just the log shows it.
    return s ? s->getString(key) : std::nullopt;
}

std::optional<bool> BasePreferencesRepository::getBool(const QString& key) const {
    auto* s = store("read");
    return s ? s->getBool(key) : std::nullopt;
}

std::optional<double> BasePreferencesRepository::getDouble(const QString& key) const {
    auto* s = store("read");
    return s ? s->getDouble(key) : std::nullopt;
}

void BasePreferencesRepository::setString(const QString& key, const QString& value) {
    if (auto* s = store("write")) s->setString(key, value);
}

void BasePreferencesRepository::setBool(const QString& key, bool value) {
    if (auto* s = store("write")) s->setBool(key, value);
}

void BasePreferencesRepository::setDouble(const QString& key, double value) {
    if (auto* s = store("write")) s->setDouble(key, value);
}

void BasePreferencesRepository::remove(const QString& key) {
    if (auto* s = store("remove")) s->remove(key);
}
