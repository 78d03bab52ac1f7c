/*
 * Keeps the known device records in memory and writes them to the encrypted store as one JSON
 * text. Registering a record asks for a delayed write: requestSave arms a timer, which ends in
 * flushPendingSave, while save writes at once; both go through writeList. What a read could not
 * take in is remembered in _unread, and writeList settles that state before it replaces the stored
 * text. The order read, merge, keep aside, write must therefore hold, or stored devices would be
 * lost. A save that is held back or fails is marked due again through _savePending.
 */
#include "model/repositories/corvane_list_manager.h"

#include <algorithm>
#include <exception>

#include <QDateTime>

#include <nlohmann/json.hpp>

#include "platform/corvane_error.h"
#include "platform/encrypted_store.h"
#include "platform/logger.h"
#include "platform/reset_latch.h"
#include "platform/storage_report.h"

const QString CorvaneListManager::listKey = QStringLiteral("list");
const QString CorvaneListManager::unreadableKey = QStringLiteral("list.unreadable");

namespace {
bool sameUuid(const QString& a, const QString& b) { return a.toUpper() == b.toUpper(); }

// Records loaded at start-up begin disconnected with no neck speaker linked.
CorvaneModelPtr resetRunTimeState(const CorvaneModel& stored) {
    // Works on a copy, so the decoded record passed in stays as it was.
    auto m = std::make_shared<CorvaneModel>(stored);
    m->transmitterConnectionState = QorConnectionState::disconnected;
    m->neckspeakerConnected = false;
    m->firstNeckspeakerConnected = false;
    m->secondNeckspeakerConnected = false;
    m->isFirstNeckspeakerMain = true;
    m->numConnectedNeckSpeakers = 0;
    m->underUsbBusReset = false;
    m->corvaneDevice.reset();
    return m;
}
}  // namespace

CorvaneListManager::CorvaneListManager(EncryptedStore& storage) : _storage(&storage) {}

CorvaneListManager& CorvaneListManager::operator=(CorvaneListManager&& other) noexcept {
    // Moving a vector into itself would leave the records in an unspecified state.
    if (this == &other) return *this;
    _saveTimer.cancel();
    // The other timer's callback points at the other registry, which is about to lose its records;
    // left armed, it could write a list without them.
    other._saveTimer.cancel();
    selectedIndex = other.selectedIndex;
    _sharedWithOtherCopies = other._sharedWithOtherCopies;
    _storage = other._storage;
    _corvaneDummyList = std::move(other._corvaneDummyList);
    _registeredList = std::move(other._registeredList);
    _unread = other._unread;
    _unreadText = std::move(other._unreadText);
    _storedText = std::move(other._storedText);
    _heldForKeyring = other._heldForKeyring;
    _heldBecause = other._heldBecause;
    const bool due = other._savePending;
    other._savePending = false;
    // Cleared before requestSave, so the save taken over counts as a new burst with its own first
    // change. The watchers of both registries stay where they are, and none is called here.
    _savePending = false;
    if (due) requestSave();
    return *this;
}

EncryptedStore& CorvaneListManager::storage() const { return *_storage; }

std::vector<CorvaneModelPtr> CorvaneListManager::list() const {
    std::vector<CorvaneModelPtr> all = _corvaneDummyList;
    all.insert(all.end(), _registeredList.begin(), _registeredList.end());
    return all;
}

CorvaneModelPtr CorvaneListManager::findMatch(const QString& uuid) const {
    for (const auto& m : _corvaneDummyList)
        if (sameUuid(m->uuid, uuid)) return m;
    for (const auto& m : _registeredList)
        if (sameUuid(m->uuid, uuid)) return m;
    return nullptr;
}

CorvaneModelPtr CorvaneListManager::get(const QString& uuid) const {
    if (uuid.isEmpty()) {
        const auto size = _corvaneDummyList.size() + _registeredList.size();
        // The sign is tested before the cast, because a negative index would turn into a huge
        // unsigned one. An empty registry throws for any index, 0 included.
        if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= size)
            throw CorvaneRangeError(
                QStringLiteral("Index out of range: index %1, %2 known devices").arg(selectedIndex).arg(size));
        const auto i = static_cast<size_t>(selectedIndex);
        return i < _corvaneDummyList.size() ? _corvaneDummyList[i] : _registeredList[i - _corvaneDummyList.size()];
    }
    if (auto m = findMatch(uuid)) return m;
    throw CorvaneStateError("No element");
}

bool CorvaneListManager::has(const QString& uuid) const { return findMatch(uuid) != nullptr; }

void CorvaneListManager::registerModel(const CorvaneModelPtr& model, bool replace) {
    // The change is complete before the watchers run, so they see the new list. They are called
    // even when the record was ignored.
    registerModelNow(model, replace);
    notifyChanged();
}

void CorvaneListManager::watchChanges(QObject* owner, std::function<void()> changed) {
    // There is no way to unsubscribe: the entry goes at the first notification after its owner was
    // destroyed.
    _changeWatchers.push_back({QPointer<QObject>(owner), std::move(changed)});
}

void CorvaneListManager::notifyChanged() {
    std::erase_if(_changeWatchers, [](const ChangeWatcher& w) { return !w.owner; });
    const auto watchers = _changeWatchers;  // a watcher may add others
    // The owner is tested again here, since a watcher called earlier in this loop may have
    // destroyed it.
    for (const ChangeWatcher& w : watchers)
        if (w.owner && w.changed) w.changed();
}

void CorvaneListManager::registerModelNow(const CorvaneModelPtr& model, bool replace) {
    if (!model) {
        logger().warning(QStringLiteral("Registry: ignored an empty record"));
        return;
    }
    const auto registered = std::find_if(_registeredList.begin(), _registeredList.end(),
                                         [&](const CorvaneModelPtr& m) { return sameUuid(m->uuid, model->uuid); });
    if (!has(model->uuid)) {
        // Appending may invalidate the iterator found above, so this branch returns without using
        // it.
        _registeredList.push_back(model);
        requestSave();
        return;
    }
    if (replace) {
        if (registered != _registeredList.end()) {
            *registered = model;
        } else {
            for (auto& m : _corvaneDummyList)
                if (sameUuid(m->uuid, model->uuid)) {
                    m = model;
                    break;
                }
        }
        requestSave();
        return;
    }
    if (registered == _registeredList.end()) return;  // only a stand-in record matches
    // The matching record itself, not the selected one: for an empty uuid get() would give the selected
    // record and put another device's data in this place.
    auto renamed = std::make_shared<CorvaneModel>(*findMatch(model->uuid));
    // The name is set on a copy that then takes the old one's place, so a record already handed
    // out does not change under its holder.
    renamed->name = model->name;
    *registered = std::move(renamed);
    requestSave();
}

// Returns false when the text could not be stored elsewhere; writeList must then leave the stored
// list alone. An exception from the store ends here and does not reach the caller.
bool CorvaneListManager::keepUnreadableAside() {
    if (_unread == Unread::none) return true;
    try {
        QString text = _unreadText;
        if (_unread == Unread::unknown) {
            // The list could not be read at load; whatever is stored now is kept before it is replaced.
            text = storage().read(listKey).value_or(QString());
        }
        if (!text.trimmed().isEmpty()) {
            QString key = unreadableKey;
            // The same text goes under the same key again, so a repeated attempt makes no second
            // copy. A different text gets a key ending in the UTC time down to the millisecond,
            // and the one kept earlier is not overwritten.
            const auto earlier = storage().read(unreadableKey);
            if (earlier && *earlier != text)
                key += QLatin1Char('-') + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
            storage().write(key, text);
            logger().warning(QStringLiteral("Registry: unreadable stored list kept under \"%1\"").arg(key));
        }
        // Reached only after the copy was written: if the write throws, the state stays and the
        // next save tries again.
        _unread = Unread::none;
        _unreadText.clear();
        return true;
    } catch (const std::exception& e) {
        logger().error(QStringLiteral("Registry: unreadable stored list could not be kept aside: %1")
                           .arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void CorvaneListManager::noteHeld(const std::exception& e) {
    // Only the key error carries an answer from the keyring; any other reason for a late read is
    // reported as failed.
    const auto* key = dynamic_cast<const EncryptedStoreKeyUnavailable*>(&e);
    _heldBecause = key ? key->answer : StorageReport::Keyring::failed;
}

void CorvaneListManager::keyringMayAnswer() {
    // A save held for the keyring is tried again at once: its service was replaced, or a collection unlocked.
    if (!_heldForKeyring || !_savePending) return;
    logger().info(QStringLiteral("Registry: the keyring may answer now; the held save is tried again"));
    save();
}

// Catches up on the read that load() could not do. False means the list still cannot be read and
// nothing may be written over it; true lets the save go on, even after a read error, which is then
// left to keepUnreadableAside.
bool CorvaneListManager::takeInStoredList() {
    if (_unread != Unread::keyMissing) return true;
    QString text;
    try {
        text = storage().read(listKey).value_or(QString());
    } catch (const EncryptedStoreNotReadYet& e) {
        logger().info(QStringLiteral("Registry: not saved yet, the stored list cannot be read now (%1); the list is "
                                     "kept in memory").arg(QString::fromUtf8(e.what())));
        noteHeld(e);
        return false;
    } catch (const std::exception& e) {
        // Makes keepUnreadableAside read the stored text once more; if that fails too, the save is
        // refused.
        _unread = Unread::unknown;
        logger().error(QStringLiteral("Registry: stored list cannot be read: %1").arg(QString::fromUtf8(e.what())));
        return true;  // handled as a list that could not be read
    }
    // Set before the merge, because mergeStoredText changes it to Unread::text when the text
    // cannot be decoded; the other way round that mark would be lost.
    _unread = Unread::none;
    mergeStoredText(text, "read late");
    return true;
}

bool CorvaneListManager::takeInOtherCopysList() {
    storage().refresh();
    QString text;
    try {
        text = storage().read(listKey).value_or(QString());
    } catch (const EncryptedStoreNotReadYet& e) {
        logger().info(QStringLiteral("Registry: not saved yet, the stored list cannot be read now (%1)")
                          .arg(QString::fromUtf8(e.what())));
        noteHeld(e);
        return false;
    } catch (const std::exception& e) {
        // What cannot be read now is kept aside before the write replaces it.
        _unread = Unread::unknown;
        logger().error(QStringLiteral("Registry: stored list cannot be read: %1").arg(QString::fromUtf8(e.what())));
        return true;
    }
    mergeStoredText(text, "taken in before the save");
    return true;
}

void CorvaneListManager::mergeStoredText(const QString& text, const char* when) {
    // Nothing is stored under the key, so there is nothing to add and no damage to note.
    if (text.isEmpty()) return;
    try {
        const auto json = nlohmann::ordered_json::parse(text.toStdString());
        if (!json.is_array()) throw CorvaneError("stored list is not a JSON array");
        // All elements are decoded before the first is added, so one bad element leaves the
        // registry unchanged.
        std::vector<CorvaneModelPtr> records;
        for (const auto& element : json) {
            if (!element.is_object()) throw CorvaneError("stored list element is not an object");
            records.push_back(resetRunTimeState(CorvaneModel::fromJson(element)));
        }
        // Appended after this run's records, so the positions the selection counts stay as they are.
        int added = 0;
        // The record in memory wins over a stored one with the same uuid: A, B here and B, C
        // stored give A, B, C with added = 1. Records just appended are found as well, so a uuid
        // stored twice is added once.
        for (auto& m : records)
            if (!has(m->uuid)) {
                _registeredList.push_back(std::move(m));
                ++added;
            }
        if (added > 0) notifyChanged();
        logger().info(QStringLiteral("Registry: stored list %1, %2 known devices added")
                          .arg(QLatin1String(when))
                          .arg(added));
    } catch (const std::exception& e) {
        _unread = Unread::text;
        _unreadText = text;
        logger().error(QStringLiteral("Registry: stored list cannot be decoded: %1").arg(QString::fromUtf8(e.what())));
        storageReport().listSetAside(StorageReport::SetAside::damaged);  // kept under unreadableKey by the next save
    }
}

QString CorvaneListManager::encodeList() const {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& m : _registeredList) array.push_back(m->toJson());
    return QString::fromStdString(array.dump());
}

// Store errors pass through to save or flushPendingSave, which hand them to saveFailed. Both have
// cleared _savePending by now, so each path that gives up but must try again sets it anew.
void CorvaneListManager::writeList(QString text) {
    // Comes before any access to the store and leaves no save due, so the list is not written back
    // during a reset.
    if (resetLatchEngaged()) {
        logger().info(QStringLiteral("Registry: not saved, the application is being reset"));
        return;
    }
    // A list not read since load takes the other branch even when shared, since takeInStoredList
    // also ends the keyMissing state.
    if (_sharedWithOtherCopies && _unread != Unread::keyMissing) {
        // Another copy may have saved devices this one does not know: they are kept.
        if (!takeInOtherCopysList()) {
            _savePending = true;
            _heldForKeyring = true;
            storageReport().saveHeldForKeyring(StorageReport::File::deviceList, _heldBecause);
            return;
        }
        // Encoded again, because the merge may have added records that the text passed in lacks.
        text = encodeList();
    } else if (_unread == Unread::keyMissing) {
        if (!takeInStoredList()) {
            // Still due: the keyring may answer later, and the clean exit, the next change or a word from the
            // keyring (keyringMayAnswer) asks it again.
            _savePending = true;
            _heldForKeyring = true;
            storageReport().saveHeldForKeyring(StorageReport::File::deviceList, _heldBecause);
            return;
        }
        text = encodeList();
    }
    // Must come before the write below, which destroys the only stored copy of a list that could
    // not be decoded.
    if (!keepUnreadableAside()) {
        logger().error(QStringLiteral("Registry: not saved, the stored list would be lost"));
        _savePending = true;
        storageReport().saveFailed(StorageReport::File::deviceList);
        return;
    }
    // Cleared before the write: if that fails, the cause is no longer the keyring, and
    // keyringMayAnswer has nothing to retry.
    _heldForKeyring = false;
    storage().write(listKey, text);
    // Set only once the write has returned, so after a failure flushPendingSave does not take the
    // new text for stored.
    _storedText = text;
    storageReport().saveSucceeded(StorageReport::File::deviceList);
}

void CorvaneListManager::saveFailed(const std::exception& e) {
    // Still due, so the next change or the clean exit tries again; the user is told until a save succeeds.
    _savePending = true;
    logger().error(QStringLiteral("Registry: save failed: %1").arg(QString::fromUtf8(e.what())));
    const auto* write = dynamic_cast<const EncryptedStoreWriteFailed*>(&e);
    storageReport().saveFailed(StorageReport::File::deviceList,
                               write ? write->why : StorageReport::WriteFailure::other);
}

// Unlike flushPendingSave, writes even when the text equals what is known to be stored.
void CorvaneListManager::save() {
    // This write takes in every change so far: a requested one is no longer due.
    _savePending = false;
    _saveTimer.cancel();
    try {
        writeList(encodeList());
    } catch (const std::exception& e) {
        saveFailed(e);
    }
}

void CorvaneListManager::requestSave() {
    const Millis now = scheduler().now();
    _lastChange = now;
    if (_savePending && _saveTimer.isActive()) return;  // the armed timer looks at the last change when it ends
    // A save still due without a timer, held back or failed, keeps its first change, so its upper
    // limit goes on counting from there.
    if (!_savePending) _firstChange = now;
    _savePending = true;
    armSaveTimer(saveDelay);
}

void CorvaneListManager::armSaveTimer(Millis delay) {
    _saveTimer.cancel();
    _saveTimer = scheduler().singleShot(delay, &_timerContext, [this] { pendingSaveDue(); });
}

// Changes at 0 and 1500 ms: the timer ends at 2000, quiet lasts until 3500, so it is armed for
// 1500 more and the write comes at 3500. If changes keep coming, the limit of 10000 ms after the
// first one ends the waiting.
void CorvaneListManager::pendingSaveDue() {
    if (!_savePending) return;
    const Millis now = scheduler().now();
    const Millis quietUntil = _lastChange + saveDelay;
    const Millis latest = _firstChange + saveDelayMax;
    if (now < quietUntil && now < latest) {
        armSaveTimer(std::min(quietUntil, latest) - now);
        return;
    }
    flushPendingSave();
}

void CorvaneListManager::flushPendingSave() {
    if (!_savePending) return;
    _savePending = false;
    _saveTimer.cancel();
    try {
        const QString text = encodeList();
        // Without a known stored text, as after a failed read or a clear, the comparison is
        // skipped and the list is written.
        if (_storedText && *_storedText == text) return;  // nothing a restart would see differently
        writeList(text);
    } catch (const std::exception& e) {
        saveFailed(e);
    }
}

void CorvaneListManager::load() {
    loadNow();
    notifyChanged();
}

void CorvaneListManager::loadNow() {
    // The records are dropped before the read, and with them any save still due for them; a load
    // that fails leaves an empty registry.
    _registeredList.clear();
    _unread = Unread::none;
    _unreadText.clear();
    _storedText.reset();
    _savePending = false;
    _saveTimer.cancel();
    QString text;
    try {
        text = storage().read(listKey).value_or(QString());
    } catch (const EncryptedStoreNotReadYet& e) {
        // Its key is not at hand or the disk failed the read: the stored list is read again before each save.
        _unread = Unread::keyMissing;
        noteHeld(e);
        logger().warning(QStringLiteral("Registry: stored list not read yet: %1").arg(QString::fromUtf8(e.what())));
        return;
    } catch (const std::exception& e) {
        _unread = Unread::unknown;
        logger().error(QStringLiteral("Registry: stored list cannot be read: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    if (text.isEmpty()) {  // nothing stored yet
        // An empty registry encodes as "[]", which differs from this empty text, so a requested
        // save still writes it.
        _storedText = text;
        return;
    }
    try {
        const auto json = nlohmann::ordered_json::parse(text.toStdString());
        if (!json.is_array()) throw CorvaneError("stored list is not a JSON array");
        std::vector<CorvaneModelPtr> records;
        records.reserve(json.size());
        for (const auto& element : json) {
            if (!element.is_object()) throw CorvaneError("stored list element is not an object");
            records.push_back(resetRunTimeState(CorvaneModel::fromJson(element)));
        }
        // Taken over only when each element has decoded; a partly read list never becomes the
        // registry.
        _registeredList = std::move(records);
        _storedText = text;
    } catch (const std::exception& e) {
        _registeredList.clear();
        _unread = Unread::text;
        _unreadText = text;
        logger().error(QStringLiteral("Registry: stored list cannot be decoded: %1").arg(QString::fromUtf8(e.what())));
        storageReport().listSetAside(StorageReport::SetAside::damaged);  // kept under unreadableKey by the next save
    }
}

bool CorvaneListManager::clear() {
    try {
        // Dropped before the deletion, so a save already due does not write the list back
        // afterwards.
        _savePending = false;
        _saveTimer.cancel();
        storage().deleteAll();
        _unread = Unread::none;
        _unreadText.clear();
        // The store no longer holds the list, so the next requested save must write even if no
        // record has changed. When the deletion throws, this and the _unread state stay as they
        // were.
        _storedText.reset();
        return true;
    } catch (const std::exception& e) {
        logger().error(QStringLiteral("Registry: clear failed: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void CorvaneListManager::registerFromNativePairingInfAndConnect() {
    logger().info(QStringLiteral("Registry: no native Bluetooth pairing information on this platform"));
}
