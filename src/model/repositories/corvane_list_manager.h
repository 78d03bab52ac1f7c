#pragma once
// The registry of the speaker systems the application has met: one record per device uuid, in the order
// they became known, kept in memory as the store of record and stored encrypted under the key "list" as a
// JSON array of records. Uuids are compared without regard to case; the empty uuid in get() means the
// selected device.
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "model/corvane_model.h"
#include "platform/scheduler.h"
#include "platform/storage_report.h"

class EncryptedStore;

class CorvaneListManager {
public:
    // The records are stored in storage, which outlives the registry.
    explicit CorvaneListManager(EncryptedStore& storage);
    // Takes over the records and the state of the stored copy; a save the other one had due is asked for again
    // here (its timer belongs to it).
    CorvaneListManager& operator=(CorvaneListManager&& other) noexcept;
    CorvaneListManager(const CorvaneListManager&) = delete;

    // Key of the stored list, and of a stored list that could not be read (kept until a reset).
    static const QString listKey;
    static const QString unreadableKey;

    // A copy of the known records; changing it does not change the registry.
    std::vector<CorvaneModelPtr> list() const;
    const std::vector<CorvaneModelPtr>& registeredList() const { return _registeredList; }

    // Empty uuid: the record at selectedIndex (CorvaneRangeError outside the list). Otherwise the first
    // record whose uuid matches (CorvaneStateError "No element" when none does).
    CorvaneModelPtr get(const QString& uuid) const;
    // Whether a record's uuid matches; the empty uuid matches only a record whose uuid is empty.
    bool has(const QString& uuid) const;
    // An unknown uuid is appended. A known one is replaced by model when replace is true, else only its
    // name is taken from model. Nothing is saved.
    void registerModel(const CorvaneModelPtr& model, bool replace = false);

    // Writes the list as it stands now; a failure is logged and reported (platform/storage_report.h) until a
    // save succeeds, the records in memory stay and the save stays due. Nothing is written while the reset latch
    // is engaged.
    void save();
    // Every change that a restart must see asks for a write; a burst of changes gives one write, saveDelay
    // after the last of them (at most saveDelayMax after the first), and only when the stored text would
    // differ from what the store holds. register() asks by itself.
    static constexpr Millis saveDelay{2000};
    static constexpr Millis saveDelayMax{10000};
    void requestSave();
    // Writes a requested save now (a clean exit); nothing when none is due.
    void flushPendingSave();
    bool savePending() const { return _savePending; }
    // The keyring may answer otherwise now (its service was replaced, a collection unlocked): a save held for it
    // is tried again at once.
    void keyringMayAnswer();
    // Replaces the records by the stored list with the run-time state reset. An unreadable stored list
    // leaves the registry empty; its text is kept under unreadableKey before the next save replaces it. A
    // stored list whose key is not at hand yet (EncryptedStoreKeyUnavailable) is read again before each save,
    // and nothing is written until it has been: its records the registry does not hold are then appended. A save
    // refused so stays due (no timer), so the next change or the clean exit tries again.
    void load();
    // Another copy of the application may be running beside this one (no single-instance lock could be had):
    // before each save the stored list is read again and the devices this run does not know are appended, so
    // neither copy drops the other's devices.
    void setSharedWithOtherCopies(bool shared) { _sharedWithOtherCopies = shared; }
    bool sharedWithOtherCopies() const { return _sharedWithOtherCopies; }
    // Deletes every key of the encrypted store; the records in memory stay. False (logged) when something of
    // the stored list stayed.
    bool clear();
    // Registers devices paired natively over Bluetooth; there is no native side on this platform.
    void registerFromNativePairingInfAndConnect();

    // Position of the selected device in the list; written by the control view-model.
    int selectedIndex = 0;

    // Calls changed after every change of the records (one added, replaced or renamed, the stored list read or
    // merged) while owner lives: what lists the known devices follows the list, not only the selected record.
    void watchChanges(QObject* owner, std::function<void()> changed);

private:
    EncryptedStore& storage() const;
    // First record of the combined list (stand-in records, then registered ones) matching uuid.
    CorvaneModelPtr findMatch(const QString& uuid) const;
    bool keepUnreadableAside();
    bool takeInStoredList();
    void noteHeld(const std::exception& e);
    bool takeInOtherCopysList();
    void mergeStoredText(const QString& text, const char* when);
    QString encodeList() const;
    void writeList(QString text);
    void saveFailed(const std::exception& e);
    void armSaveTimer(Millis delay);
    void pendingSaveDue();
    void registerModelNow(const CorvaneModelPtr& model, bool replace);
    void loadNow();
    void notifyChanged();

    struct ChangeWatcher {
        QPointer<QObject> owner;
        std::function<void()> changed;
    };
    std::vector<ChangeWatcher> _changeWatchers;

    EncryptedStore* _storage;  // never null
    // Stand-in records placed in front of the registered ones in every lookup; never saved, nothing adds
    // to it in this build.
    std::vector<CorvaneModelPtr> _corvaneDummyList;
    std::vector<CorvaneModelPtr> _registeredList;

    // A stored list that this run could not take in and that the next save would replace (keyMissing: not
    // read yet, its key was not at hand).
    enum class Unread { none, text, unknown, keyMissing };
    Unread _unread = Unread::none;
    QString _unreadText;

    // The text the store holds under listKey as far as this run knows (empty: unknown or nothing).
    std::optional<QString> _storedText;
    bool _sharedWithOtherCopies = false;
    // The last save was held back because the keyring did not give the list's key, and what it answered.
    bool _heldForKeyring = false;
    StorageReport::Keyring _heldBecause = StorageReport::Keyring::locked;
    bool _savePending = false;
    Millis _firstChange{0};
    Millis _lastChange{0};
    TimerHandle _saveTimer;
    QObject _timerContext;
};
