#pragma once
// Key-value store of the application's settings (texts, booleans, numbers). Reads are answered from
// memory; a write changes memory at once and reaches the disk soon after (sync() forces it, e.g. on a
// deliberate exit). Each key is written with one kind of value; a typed getter gives nothing when the key
// is absent or its value cannot be read as that kind.
#include <memory>
#include <optional>

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "platform/scheduler.h"

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    virtual std::optional<int> getInt(const QString& key) const = 0;
    virtual std::optional<double> getDouble(const QString& key) const = 0;

    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setBool(const QString& key, bool value) = 0;
    virtual void setInt(const QString& key, int value) = 0;
    virtual void setDouble(const QString& key, double value) = 0;

    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
    // Removes every key of the application.
    virtual void clear() = 0;
    // Writes pending changes to disk now.
    virtual void sync() = 0;
    // True when everything written so far is on disk (false after a write that failed, until one succeeds).
    virtual bool isSynced() const { return true; }
};

// Typed reads over a map of variants, shared by both stores.
class VariantPreferencesStore : public PreferencesStore {
public:
    std::optional<QString> getString(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    std::optional<int> getInt(const QString& key) const override;
    std::optional<double> getDouble(const QString& key) const override;
    // While the reset latch is engaged (platform/reset_latch.h) writes and removals are refused.
    void setString(const QString& key, const QString& value) override { guardedPut(key, QVariant(value)); }
    void setBool(const QString& key, bool value) override { guardedPut(key, QVariant(value)); }
    void setInt(const QString& key, int value) override { guardedPut(key, QVariant(value)); }
    void setDouble(const QString& key, double value) override { guardedPut(key, QVariant(value)); }
    bool contains(const QString& key) const override { return _values.contains(key); }

protected:
    virtual void put(const QString& key, const QVariant& value) = 0;
    // False (and logged) while the reset latch is engaged.
    static bool writable(const QString& key);
    QHash<QString, QVariant> _values;

private:
    void guardedPut(const QString& key, const QVariant& value) {
        if (writable(key)) put(key, value);
    }
};

// INI file in the user's config folder ("Halvetra/CORVANE Engine.ini"), or at a given path (tests). A file
// that is not a settings file (not text, or a line, taken as Qt's INI reader joins lines, that is neither a
// [section], a key=value, a ';' or '#' comment nor empty) is moved aside ("<name>.unreadable-<time>", 0600; a
// symbolic link is moved as the link, its target left as it was) before anything is written, and the store
// starts empty. A file that cannot be read (no permission, or an I/O error: nothing can then be said about its
// content) is left in place and reported (platform/storage_report.h); the store then keeps its values in
// memory, and before each write reads the file again: once it can be read, its values are taken in under this
// run's changes and writing resumes (the report ends with that write). It is never written over with defaults.
// clear() also removes the copies set aside. The file is private (0600). Every write goes through AtomicFile: a failed write
// leaves the file as it was and the store dirty (isSynced() false), and is logged and reported until a write
// succeeds.
class QSettingsPreferencesStore : public VariantPreferencesStore {
public:
    QSettingsPreferencesStore();
    explicit QSettingsPreferencesStore(const QString& filePath);
    ~QSettingsPreferencesStore() override;

    void remove(const QString& key) override;
    void clear() override;
    void sync() override;

    QString fileName() const;
    // True once a write reached the disk without error (false while a write is pending, and after clear()
    // could not remove a file that was left alone).
    bool isSynced() const override { return !_dirty && !_clearFailed; }
    // The default settings file's path.
    static QString defaultFilePath();
    // Whether name is one of the scratch files a write of the settings file target makes (and a killed run
    // leaves): ".<target>.render-<random>", its "-check" and their ".lock".
    static bool isScratchName(const QString& name, const QString& target);
    // True when the file is left alone (it could be neither read nor moved aside).
    bool diskBlocked() const { return _diskBlocked; }
    // Whether bytes are a settings file (UTF-8 text, an optional byte-order mark, of sections, keys, comments
    // and blanks).
    static bool isSettingsText(const QByteArray& bytes);

protected:
    void put(const QString& key, const QVariant& value) override;

private:
    void open();
    static QHash<QString, QVariant> readValues(QSettings& settings);
    // True (and unblocked) once the file left alone can be read again, or is gone.
    bool readAgain();
    void scheduleFlush();
    // The whole file's text in Qt's INI form, or nothing (error set) when it could not be made whole.
    std::optional<QByteArray> render(QString* error) const;

    QString _path;
    TimerHandle _flush;
    const Scheduler* _flushScheduler = nullptr;
    bool _dirty = false;
    bool _diskBlocked = false;
    bool _clearFailed = false;
    // While the file is left alone: the keys this run set or removed, and whether it cleared them all.
    QSet<QString> _changedWhileBlocked;
    bool _clearedWhileBlocked = false;
};

// Memory only; for tests and for the case where no settings file can be used.
class InMemoryPreferencesStore : public VariantPreferencesStore {
public:
    void remove(const QString& key) override {
        if (!writable(key)) return;
        _values.remove(key);
        _synced = false;
    }
    void clear() override {
        _values.clear();
        _synced = false;
    }
    void sync() override {
        ++_syncCount;
        _synced = true;
    }
    int syncCount() const { return _syncCount; }
    // False from a write until the next sync, as the file-backed store's.
    bool isSynced() const override { return _synced; }

protected:
    void put(const QString& key, const QVariant& value) override {
        _values.insert(key, value);
        _synced = false;
    }

private:
    int _syncCount = 0;
    bool _synced = true;
};

// The process-wide store: a QSettingsPreferencesStore opened on first use unless a test installed another.
PreferencesStore& preferencesStore();
// Installs s as the process-wide store (null restores the real one). Tests only.
void setPreferencesStore(PreferencesStore* s);
