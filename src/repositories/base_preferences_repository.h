#pragma once
// Typed access to the stored settings. All repositories share one opened preferences store; every getter
// returns what the store holds (nothing when the key is absent) and applies no default. Writes change the
// store's memory at once (a later read sees them) and reach the disk in the background.
#include <optional>

#include <QString>

class PreferencesStore;

class BasePreferencesRepository {
public:
    // Opens the process-wide preferences store and shares it with every repository.
    static void init();
    // Shares store with every repository (null: none). Tests and start-up only.
    static void setSharedStore(PreferencesStore* store);
    static PreferencesStore* sharedStore();
    // Removes every key of the application and writes that to disk before returning, so the process may end
    // right after.
    static void clearAll();

    // A repository over store, or over the shared store when store is null.
    explicit BasePreferencesRepository(PreferencesStore* store = nullptr) : _store(store) {}
    virtual ~BasePreferencesRepository() = default;

    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void setDouble(const QString& key, double value);
    void remove(const QString& key);

private:
    // The store this repository works on; null (logged) when none was opened.
    PreferencesStore* store(const char* what) const;

    static PreferencesStore* _preferences;
    PreferencesStore* _store;
};
