/*
 * Gathers what a freshly connected device reports and applies it to the device's record in one
 * step after a delay. begin opens an entry for the uuid, the take methods fill it, and
 * scheduleApplication starts the timer that ends in _apply. Entries carry a generation number, so
 * a timer left over from an earlier connection cannot apply a later one. _apply goes through the
 * same two update methods that store link flags and connection state, and these also decide which
 * message bar is shown or hidden.
 */
#include "view_model/connection_check.h"

#include "platform/logger.h"

#include "model/repositories/corvane_list_manager.h"
#include "services/device_connection_service.h"
#include "services/message_bar_host.h"
#include "state/providers.h"
#include "view_model/device_selection.h"
#include "view_model/record_edits.h"

ConnectionCheck::ConnectionCheck(DeviceSelection& selection, StateHolders& holders, FeedbackEnvironment feedback)
    : _selection(selection), _holders(holders), _feedback(std::move(feedback)) {}

void ConnectionCheck::setHomeContext(MessageBarHost* host) {
    _homeContext = host;
    _homeContextObject = dynamic_cast<QObject*>(host);
    // Remembers that the host was a QObject, because the QPointer alone reads null both for a
    // destroyed page and for a host that never was one. A host of the second kind is not tracked:
    // its owner must call setHomeContext again before deleting it.
    _homeContextIsObject = _homeContextObject != nullptr;
}

MessageBarHost* ConnectionCheck::homeContext() const {
    if (_homeContextIsObject && !_homeContextObject) return nullptr;  // the home page is gone
    return _homeContext;
}

bool ConnectionCheck::_onControlPage() const { return _holders.navigation.value() == NavigationSection::control; }

// ---------------------------------------------------------------- the checks

void ConnectionCheck::begin(const QString& uuid) {
    ConnectionUnderChecking check;
    // Counts from 1, which leaves 0 free to mean that no check existed when the timer was set.
    check.generation = ++_nextGeneration;
    // Overwrites the whole entry, so flags and linkNotified of an earlier connection do not leak
    // into this one.
    _checks[uuid] = check;
    logger().debug(QStringLiteral("connection check %1 of %2 begun").arg(check.generation).arg(uuid));
}

// A timer already running is not stopped; it finds no entry, or one with another generation, and
// does nothing.
void ConnectionCheck::drop(const QString& uuid) { _checks.erase(uuid); }

void ConnectionCheck::scheduleApplication(const QString& uuid) {
    // The timer applies the check of this connection only; a check made by a later connection of the same
    // device waits for its own timer.
    const auto it = _checks.find(uuid);
    const quint64 generation = it == _checks.end() ? 0 : it->second.generation;
    logger().debug(QStringLiteral("connection check %1 of %2 applied in %3 ms").arg(generation).arg(uuid).arg(connectionCheckDelay.count()));
    scheduler().singleShot(connectionCheckDelay, &_timerContext,
                           [this, uuid, generation] { _apply(uuid, generation); });
}

bool ConnectionCheck::takeLinkNotification(const QString& uuid, bool first, bool second, bool isFirstMain) {
    const auto it = _checks.find(uuid);
    if (it == _checks.end()) return false;
    // A later notification overwrites an earlier one, so the last link state before the timer
    // fires is the one applied.
    it->second.firstNeckspeakerConnected = first;
    it->second.secondNeckspeakerConnected = second;
    it->second.isFirstNeckspeakerMain = isFirstMain;
    it->second.linkNotified = true;
    return true;
}

void ConnectionCheck::takeInitialInformation(const CorvaneModel& record) {
    // A check starts from the link state the initial information reports, until a link notification comes.
    const auto it = _checks.find(record.uuid);
    if (it == _checks.end() || it->second.linkNotified) return;
    it->second.firstNeckspeakerConnected = record.firstNeckspeakerConnected;
    it->second.secondNeckspeakerConnected = record.secondNeckspeakerConnected;
    it->second.isFirstNeckspeakerMain = record.isFirstNeckspeakerMain;
}

bool ConnectionCheck::takePresetsRead(const QString& uuid) {
    const auto it = _checks.find(uuid);
    if (it == _checks.end()) return false;
    // Only this step lifts the state from connected to ready; _apply treats a check still at
    // connected differently when nothing is linked.
    it->second.transmitterConnectionState = QorConnectionState::ready;
    if (!it->second.linkNotified) {
        const CorvaneModelPtr r = _selection.registry().get(uuid);
        it->second.firstNeckspeakerConnected = r->firstNeckspeakerConnected;
        it->second.secondNeckspeakerConnected = r->secondNeckspeakerConnected;
        it->second.isFirstNeckspeakerMain = r->isFirstNeckspeakerMain;
    }
    return true;
}

void ConnectionCheck::_apply(const QString& uuid, quint64 generation) {
    DeviceSelection::guard("connection check", [&] {
        const auto it = _checks.find(uuid);
        // Example: connection 4 drops and the device returns as connection 5. The timer of 4 finds
        // generation 5 and leaves; the timer of 5 applies the check.
        if (it == _checks.end() || generation == 0 || it->second.generation != generation) return;
        // A copy, because the calls below may replace or erase the entry behind the iterator.
        ConnectionUnderChecking check = it->second;
        if (!check.firstNeckspeakerConnected && !check.secondNeckspeakerConnected) {
            isNeckspeakerNotFoundBarShown =
                UIFeedbackService::showSnackBarNeckspeakerNotConnected(homeContext(), uuid, _feedback);
            // Without a neck speaker, a check whose presets were not read ends as disconnected,
            // while one that reached ready stays ready.
            if (check.transmitterConnectionState == QorConnectionState::connected)
                check.transmitterConnectionState = QorConnectionState::disconnected;
        }
        // The link flags go first: updateTransmitterConnectionState reads neckspeakerConnected
        // from the stored record to choose the bar.
        updateNeckspeakerConnected(check.firstNeckspeakerConnected, check.secondNeckspeakerConnected,
                                   check.isFirstNeckspeakerMain, uuid);
        updateTransmitterConnectionState(check.transmitterConnectionState, uuid);
        // The callbacks above may have replaced the entry; remove only the check this timer applied.
        const auto again = _checks.find(uuid);
        if (again != _checks.end() && again->second.generation == generation) _checks.erase(again);
        _selection.saveDeviceList();
    });
}

// ---------------------------------------------------------------- the connection state of a record

void ConnectionCheck::updateTransmitterConnectionState(QorConnectionState newState, const QString& uuid) {
    DeviceSelection::guard("updateTransmitterConnectionState", [&] {
        const CorvaneModelPtr record = _selection.registry().get(uuid);
        const CorvaneModelPtr next = DeviceConnectionService::updateTransmitterConnectionState(
            record, newState, [this, record] { _holders.editionsConnected.update(record->model, record->region); });
        _selection.refreshScreen(next, uuid);
        _selection.forceRefreshScreen();
        // With nothing linked the bars are left alone, so a not-found bar just raised by _apply
        // stays up.
        if (!next->neckspeakerConnected) return;
        if (!_selection.isSelected(uuid) || !_onControlPage()) {
            UIFeedbackService::showSnackBarConnected(homeContext(), uuid, _feedback);
        } else if (isNeckspeakerNotFoundBarShown) {
            isNeckspeakerNotFoundBarShown = false;
            UIFeedbackService::hideCurrentSnackBar(homeContext());
        }
    });
}

void ConnectionCheck::updateNeckspeakerConnected(bool first, bool second, bool firstIsMain, const QString& uuid) {
    _selection.update("updateNeckspeakerConnected", uuid, [&](const CorvaneModelPtr& r) {
        return record_edits::copyWith(r, [&](CorvaneModel& m) {
            m.neckspeakerConnected = first || second;
            m.firstNeckspeakerConnected = first;
            m.secondNeckspeakerConnected = second;
            m.isFirstNeckspeakerMain = firstIsMain;
            // One linked side gives 1, both give 2; neckspeakerConnected is true exactly when this
            // count is above 0.
            m.numConnectedNeckSpeakers = (first ? 1 : 0) + (second ? 1 : 0);
        });
    });
    _selection.updateTheme();
}

// ---------------------------------------------------------------- bars of the device events

void ConnectionCheck::showConnecting(const QString& uuid) {
    if (uuid == _selection.state()->uuid && _onControlPage()) return;
    UIFeedbackService::showSnackBarConnecting(homeContext(), uuid, _feedback);
    // Reached only when the connecting bar was raised. After the early return the flag keeps its
    // value, so updateTransmitterConnectionState can still hide the not-found bar on the control
    // page.
    isNeckspeakerNotFoundBarShown = false;
}

void ConnectionCheck::showDisconnected(const QString& uuid) {
    if (uuid == _selection.state()->uuid && _onControlPage()) return;
    UIFeedbackService::showSnackBarDisconnected(homeContext(), uuid, _feedback);
}

void ConnectionCheck::showNeckspeakerLost(const QString& uuid) {
    // Has no page test, unlike the two bars above: it is raised for the selected device on the
    // control page too.
    UIFeedbackService::showSnackBarNeckspeakerDisconnected(homeContext(), uuid, _feedback);
    isNeckspeakerNotFoundBarShown = false;
}
