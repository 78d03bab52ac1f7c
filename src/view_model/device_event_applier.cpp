/*
 * Turns each device callback into a change of the reporting device's record, found by uuid. Simple
 * reports pass DeviceSelection::update a function that receives the current record and returns the
 * changed one; handlers that read the registry or steer the connection check run inside
 * DeviceSelection::guard. A connection goes from onConnected, which begins the check for the
 * selected device, through the authentication reply, which schedules its application, to the
 * initial information and the preset replies, the last of which can make the transmitter ready.
 * The record's underUsbBusReset flag ties these handlers together: while it is set, connects,
 * disconnects and authentication replies take shorter paths.
 */
#include "view_model/device_event_applier.h"

#include <cmath>
#include <limits>

#include "model/corvane_device.h"
#include "model/corvane_status.h"
#include "model/device_settings.h"
#include "model/neck_speaker_led_colors.h"
#include "model/product_identity.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/logger.h"
#include "services/audio_control_service.h"
#include "services/device_connection_service.h"
#include "services/state_update_service.h"
#include "services/ui_feedback_service.h"
#include "state/providers.h"
#include "view_model/connection_check.h"
#include "view_model/device_selection.h"
#include "view_model/log_download_watch.h"
#include "view_model/record_edits.h"

using namespace record_edits;

// Every report below stores with sendRequest false: nothing a device reports is sent back to it.
namespace {
constexpr bool kReported = false;
}  // namespace

// Only references are kept, so all five objects must outlive this one.
DeviceEventApplier::DeviceEventApplier(DeviceSelection& selection, ConnectionCheck& check, LogDownloadWatch& log,
                                       StateHolders& holders, const PublishedFirmwareSource& published)
    : _selection(selection), _check(check), _log(log), _holders(holders), _published(published) {}

// T is deduced from both the field and the value, so the two types must match exactly. A caller
// holding a narrower type has to convert it first, as the battery level does.
template <class T>
void DeviceEventApplier::_store(const char* what, const QString& uuid, T CorvaneModel::*field, T value) {
    // The edit goes into a copy made by copyWith, so whoever still holds the previous record keeps
    // seeing the old value.
    _selection.update(
        what, uuid, [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.*field = value; }); });
}

// ---------------------------------------------------------------- connection

void DeviceEventApplier::onConnected(QorDeviceType type, const QString& uuid) {
    // Other device types get no entry and no check here; a neck speaker's link is reported by its
    // transmitter through onNotifyReceiverConnectReceived.
    if (type != QorDeviceType::transmitter) return;
    DeviceSelection::guard("onConnected", [&] {
        CorvaneListManager& registry = _selection.registry();
        if (registry.has(uuid)) {
            // A known device that reappears during a bus reset goes straight to ready, because the
            // early return below means no check will run to bring it there. Outside a reset it is
            // only connected until its check or its preset replies finish.
            const bool busReset = registry.get(uuid)->underUsbBusReset;
            _check.updateTransmitterConnectionState(
                busReset ? QorConnectionState::ready : QorConnectionState::connected, uuid);
        } else {
            // This branch makes sure there is an entry, which the registry lookup further down
            // dereferences without testing.
            DeviceConnectionService::registerDeviceIfNeeded(uuid, registry);
        }
        // Must come before the comparison below: if this call changes the selection, the steps
        // that follow have to see the new one.
        _selection.transmitterConnected(uuid);
        const bool selected = uuid == _selection.state()->uuid;
        if (selected) {
            _holders.forceDisplayCheckingForReady.update(false);
            _holders.loading.update(false);
        }
        // Read again instead of reusing an earlier pointer, since the calls above may have
        // replaced the record and its connection state.
        const CorvaneModelPtr entry = registry.get(uuid);
        if (entry->underUsbBusReset) return;
        if (selected) _check.begin(uuid);
        // Tested after the check has begun, so a selected device gets its check even when its
        // entry still reads disconnected; only the connecting message is left out.
        if (entry->transmitterConnectionState == QorConnectionState::disconnected) return;
        _check.showConnecting(uuid);
    });
}

void DeviceEventApplier::onOpenFailure(QorDeviceType type, const QString& uuid, HidOpenFailure failure) {
    // Only told, never registered: a device becomes known when it opened and is reported connected.
    if (type == QorDeviceType::transmitter) _holders.unopenableTransmitters.setFailure(uuid, failure);
}

void DeviceEventApplier::onDisconnected(QorDeviceType type, const QString& uuid) {
    DeviceSelection::guard("onDisconnected", [&] {
        if (type == QorDeviceType::transmitter) {
            CorvaneListManager& registry = _selection.registry();
            // An unknown transmitter leaves here, before the drop at the end. Other device types
            // skip this whole block and go directly to the drop.
            if (!registry.has(uuid)) return;
            // A disconnect during a bus reset leaves the stored link and connection state alone
            // and shows no message, so the record is unchanged when the device comes back.
            if (!registry.get(uuid)->underUsbBusReset) {
                // Both link flags are cleared together with the transmitter's own state, since a
                // neck speaker is reached through its transmitter.
                _check.updateNeckspeakerConnected(false, false, true, uuid);
                _check.updateTransmitterConnectionState(QorConnectionState::disconnected, uuid);
                _check.showDisconnected(uuid);
            }
        }
        // Dropped in a bus reset too: the link is gone, so a check begun on it has nothing left to
        // wait for.
        _check.drop(uuid);
    });
}

void DeviceEventApplier::onAuthenticationResponseReceived(const QString& uuid) {
    DeviceSelection::guard("onAuthenticationResponseReceived", [&] {
        // In a bus reset no timer applies a check: one begun when the device showed up (before its reset was
        // reported) would hold its link notifications for good, so it goes.
        if (_selection.registry().get(uuid)->underUsbBusReset) return _check.drop(uuid);
        // The check is only scheduled here, not applied, which leaves time for the replies that
        // follow to reach it.
        _check.scheduleApplication(uuid);
    });
}

void DeviceEventApplier::onNotifyReceiverConnectReceived(const QString& uuid, bool first, bool second,
                                                         bool isFirstMain) {
    DeviceSelection::guard("onNotifyReceiverConnectReceived", [&] {
        // When the check takes the notification, the record stays untouched for now; otherwise the
        // link state is stored at once.
        if (_check.takeLinkNotification(uuid, first, second, isFirstMain)) return;
        _check.updateNeckspeakerConnected(first, second, isFirstMain, uuid);
        // The entry is read after the update, so this tests the new link state. The message is
        // only for a device other than the selected one.
        if (!_selection.registry().get(uuid)->neckspeakerConnected && uuid != _selection.state()->uuid)
            _check.showNeckspeakerLost(uuid);
    });
}

void DeviceEventApplier::onNotifyUsbBusResetReceived(const QString& uuid, bool active) {
    _store("updateUsbBusReset", uuid, &CorvaneModel::underUsbBusReset, active);
}

// ---------------------------------------------------------------- replies

void DeviceEventApplier::onGetInitialInformationResponseReceived(const CorvaneModelPtr& model) {
    // Tested first because the uuid is read from the model itself.
    if (!model) return;
    DeviceSelection::guard("onGetInitialInformationResponseReceived", [&] {
        // The reply is already a complete record, so it is handed over whole instead of being
        // applied as an edit to the stored one. The check receives it afterwards.
        _selection.refreshScreen(model, model->uuid);
        _check.takeInitialInformation(*model);
    });
}

void DeviceEventApplier::onGetTransmitterVersionResponseReceived(const QString& uuid, const QString& nxp,
                                                                 const QString& skyworks, const QString& dsp,
                                                                 Region region) {
    // This reply has no HDMI or Bluetooth details, so those three arguments are passed empty; the
    // region is the one the device reported.
    updateTransmitterVersion(nxp, skyworks, dsp, {}, {}, {}, uuid, region);
}

void DeviceEventApplier::onGetTransmitterVersionVRM40ResponseReceived(const QString& uuid, const QString& nxp,
                                                                      const QString& skyworks, const QString& dsp,
                                                                      const QString& hdmi, const QString& bluetooth,
                                                                      const QString& bluetoothAddress) {
    // This reply carries no region. Region::common makes updateTransmitterVersion keep the
    // record's name.
    updateTransmitterVersion(nxp, skyworks, dsp, hdmi, bluetooth, bluetoothAddress, uuid, Region::common);
}

void DeviceEventApplier::onGetNeckspeakerVersionResponseReceived(const QString& uuid, QorDeviceType via,
                                                                 const QString& mcu, const QString& skyworks,
                                                                 const QString& intelligo, int clientId) {
    if (via != QorDeviceType::transmitter) return;  // a neck speaker attached by USB reporting its own
    _selection.update("updateNeckspeakerVersion", uuid, [&](const CorvaneModelPtr& r) {
        // The service returns a pair, and its second part is the new record that the update rule
        // expects.
        return DeviceConnectionService::updateNeckspeakerVersion(_published, r, mcu, skyworks, intelligo, clientId)
            .second;
    });
}

void DeviceEventApplier::onGetPresetNameResponseReceived(const QString& uuid, int presetIndex, const QString& name) {
    _selection.update("updateCustomEqName", uuid,
                      [&](const CorvaneModelPtr& r) { return withPresetName(r, presetIndex, name); });
}

void DeviceEventApplier::onGetPresetParameterResponseReceived(const QString& uuid, int presetIndex,
                                                              const std::vector<int>& gains, int baseModeId) {
    DeviceSelection::guard("onGetPresetParameterResponseReceived", [&] {
        // The reply names its base mode only by id, which is resolved against this device's own
        // list of modes.
        const SoundModePtr base = _selection.registry().get(uuid)->getSoundMode(baseModeId);
        updateCustomEq(presetIndex, gains, base, uuid);
        // Preset 2 is the last the connection sequence reads.
        if (presetIndex < 2) return;
        // Presets 0 and 1 are only stored. On preset 2 the check is asked first; if it does not
        // take the event, nothing else would finish the connection, so the transmitter is marked
        // ready here.
        if (!_check.takePresetsRead(uuid)) _check.updateTransmitterConnectionState(QorConnectionState::ready, uuid);
    });
}

void DeviceEventApplier::onGetPrimaryColorResponseReceived(const QString& uuid, const CorvaneColor& left,
                                                           const CorvaneColor& right) {
    DeviceSelection::guard("onGetPrimaryColorResponseReceived", [&] {
        CorvaneListManager& registry = _selection.registry();
        // This snapshot from before the colour update supplies the LED index, the old levels, the
        // model and the region for the rest of the method. Holding the pointer keeps it alive
        // after the registry has moved on to a newer record.
        const CorvaneModelPtr record = registry.get(uuid);
        const int64_t ledIndex = record->ledIndex;
        _selection.update("updatePrimaryColor", uuid,
                          [&](const CorvaneModelPtr& r) { return withPrimaryColors(r, left, right); });
        // The negative test guards the cast, which would turn -1 into the largest size_t. The
        // colours are already stored at this point, so a bad index only skips the brightness
        // levels.
        if (ledIndex < 0 || static_cast<size_t>(ledIndex) >= record->primaryColorSettings.size()) {
            logger().warning(QStringLiteral("primary colour reply: LED index %1 has no levels").arg(ledIndex));
            return;
        }
        const auto& stored = record->primaryColorSettings[static_cast<size_t>(ledIndex)];
        const std::pair<Side, const CorvaneColor*> sides[] = {{Side::left, &left}, {Side::right, &right}};
        for (const auto& [side, colour] : sides) {
            const size_t s = side == Side::left ? 0 : 1;
            // A side without a stored level is skipped, so a shorter list is not read past its
            // end.
            if (s >= stored.size()) continue;
            const int level = _findNearestLevel(*colour, ledIndex, side, record->model, record->region);
            // The current entry is fetched again for each side. Building the right side's change
            // on the earlier snapshot would undo the new colours and a left level stored one pass
            // before. A level equal to the stored one causes no refresh.
            if (stored[s] != static_cast<double>(level))
                _selection.refreshScreen(registry.get(uuid)->updatePrimaryColorSetting(ledIndex, side, level), uuid);
        }
    });
}

void DeviceEventApplier::onSetChatSelectorResponseReceived(const QString& uuid, ChatSelector setting,
                                                           ChatSelector current) {
    // The reply holds two values: the chosen setting, which goes through the service's rule, and
    // the selector currently in effect, which is written directly to its own field. They are
    // stored as two separate updates.
    _selection.update("updateChatInputSelector", uuid, [&](const CorvaneModelPtr& r) {
        return StateUpdateService::updateChatInputSelector(r, setting, kReported);
    });
    _store("updateCurrentChatSelector", uuid, &CorvaneModel::currentChatSelector, current);
}

void DeviceEventApplier::onNotifyLogDownloading(int progress) {
    DeviceSelection::guard("onNotifyLogDownloading", [&] {
        // The saved message appears only when the watch answers true for this progress value;
        // other values just pass through it.
        if (_log.progress(progress))
            UIFeedbackService::showSnackBarDiagnosticSaved(_check.homeContext(), _check.feedback());
    });
}

void DeviceEventApplier::onLogDownloadFailed() {
    DeviceSelection::guard("onLogDownloadFailed", [&] { _log.failed(); });
}

// ---------------------------------------------------------------- notifications

void DeviceEventApplier::onNotifyStatus(const QString& uuid, const CorvaneStatus& status) {
    // One branch per status kind; a kind without one does not compile.
    struct Apply final : CorvaneStatusVisitor {
        using S = StateUpdateService;
        // The visitor keeps references to the applier and the uuid. That holds because it is a
        // local object used only for the accept call below.
        DeviceEventApplier& a;
        const QString& uuid;
        Apply(DeviceEventApplier& applier, const QString& id) : a(applier), uuid(id) {}
        void report(const char* what, const DeviceSelection::Change& change) { a._selection.update(what, uuid, change); }

        void visit(const CorvaneStatusSwitch& v) override {
            // The setting's own key serves as the update's label, so one branch covers every
            // switch.
            report(v.setting.key, [&](auto& r) { return S::updateSwitch(r, v.setting, v.on, kReported); });
        }
        // Any value setting, by its entry: a value its entry does not take is left (the record keeps its own).
        void visit(const CorvaneStatusSetting& v) override {
            if (!v.setting.reportTaken) return;
            report(v.setting.key, [&](auto& r) { return S::updateValue(r, v.setting, v.value, kReported); });
            // Comes after the report so that the rebuild can work from the stored value.
            if (v.setting.rethemes) a._selection.updateTheme();
        }
        void visit(const CorvaneStatusSoundCustom& v) override { a.updateCustomEqValueFrontRearAll(v.list, uuid); }
        void visit(const CorvaneStatusSoundModeDetail& v) override { a.updateSoundModeOrderEnable(v.list, uuid); }
        // The status carries just the preset's number, so this branch sends a query instead of
        // storing anything.
        void visit(const CorvaneStatusSoundCustomName& v) override { a.requestToGetCustomEqName(v.no, uuid); }
        // The firmware update's concern.
        void visit(const UpdateFlashedProgress&) override {}
    } apply(*this, uuid);
    // accept calls the visit overload that matches the status's concrete type.
    status.accept(apply);
}

void DeviceEventApplier::onNotifyVolumeReceived(const QString& uuid, int value) {
    _selection.update("updateVolume", uuid,
                      [&](const CorvaneModelPtr& r) { return AudioControlService::updateVolume(r, value, kReported); });
}

void DeviceEventApplier::onNotifySoundModeReceived(const QString& uuid, int modeId) {
    _selection.update("updateSoundMode", uuid, [&](const CorvaneModelPtr& r) {
        // The reported id is turned into a mode of this very record before the service stores it.
        return AudioControlService::updateSoundMode(r, r->getSoundMode(modeId), kReported);
    });
}

void DeviceEventApplier::onNotifyRearSpeakerVolumeReceived(const QString& uuid, int value) {
    // The device calls this value the rear speaker volume; the record keeps it as the speaker
    // balance.
    _selection.update("updateSpeakerBalance", uuid, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateSpeakerBalance(r, value, kReported);
    });
}

void DeviceEventApplier::onNotifyChatVolumeReceived(const QString& uuid, int value) {
    _selection.update("updateChatVolume", uuid, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateChatVolume(r, value, kReported);
    });
}

void DeviceEventApplier::onNotifyVolumeBalanceReceived(const QString& uuid, int value) {
    _selection.update("updateVolumeBalance", uuid, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateVolumeBalance(r, value, kReported);
    });
}

void DeviceEventApplier::onNotifyBassLevelReceived(const QString& uuid, int value) {
    _selection.update("updateBassLevel", uuid, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateBassLevel(r, value, kReported);
    });
}

void DeviceEventApplier::onNotifyBatteryLevelReceived(const QString& uuid, int level) {
    // Widened to int64_t because _store needs the exact type of the field.
    _store("updateBatteryLevel", uuid, &CorvaneModel::batteryLevel, int64_t{level});
}

// ---------------------------------------------------------------- what the events store

void DeviceEventApplier::updateCustomEq(int slot, const std::vector<int>& values, const SoundModePtr& baseSoundMode,
                                        const QString& uuid) {
    // The return type is spelled out because the lambda returns nullptr on one path and a record
    // pointer on another, which could not be deduced together.
    _selection.update("updateCustomEq", uuid, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        if (slot < 0 || static_cast<size_t>(slot) >= r->customEq.size()) {
            logger().warning(QStringLiteral("updateCustomEq: no preset %1").arg(slot));
            return nullptr;
        }
        auto presets = copyPresets(r->customEq);
        auto p = mutablePreset(presets, static_cast<size_t>(slot));
        // assign takes over the reported length along with the gains: ten gains leave ten values,
        // whatever the preset held before.
        p->values.assign(values.begin(), values.end());
        p->baseSoundMode = baseSoundMode;
        // Display flag and presets end up in one stored record: base is either r itself or a copy
        // with the flag off, and the preset list is then put on top of it. The halves are compared
        // using the new values, not the old ones.
        CorvaneModelPtr base = r;
        if (r->displayBothFrontRearEq && halvesDiffer(p->values))
            base = copyWith(r, [](CorvaneModel& m) { m.displayBothFrontRearEq = false; });
        return base->updateCustomEq(std::move(presets));
    });
}

void DeviceEventApplier::updateTransmitterVersion(const QString& nxp, const QString& skyworks, const QString& dsp,
                                                  const QString& hdmi, const QString& bluetooth,
                                                  const QString& bluetoothAddress, const QString& uuid, Region region) {
    // Filled inside the lambda so that the resulting record is still at hand after the update. It
    // stays null when no record was produced, and the edition flag is then left alone.
    CorvaneModelPtr stored;
    _selection.update("updateTransmitterVersion", uuid, [&](const CorvaneModelPtr& r) {
        CorvaneModelPtr named = r;
        // An edition the transmitter reports is named as such.
        if (const ProductIdentity* edition = findProductIdentity(r->model, region); edition && region != Region::common)
            named = copyWith(r, [edition](CorvaneModel& m) { m.name = edition->usbName.toString(); });
        // Works on the possibly renamed copy, so the name and the versions are stored in a single
        // update.
        stored = DeviceConnectionService::updateTransmitterVersion(_published, named, nxp, skyworks, dsp, hdmi,
                                                                   bluetooth, bluetoothAddress, region)
                     .second;
        return stored;
    });
    // Model and region are taken from the resulting record, not from the arguments, so the flag
    // matches what was stored.
    if (stored) _holders.editionsConnected.update(stored->model, stored->region);
}

// The payload is a view that owns no bytes, so the caller's buffer must stay alive until this
// returns. The service decodes it against the current record.
void DeviceEventApplier::updateSoundModeOrderEnable(std::span<const uint8_t> payload, const QString& uuid) {
    _selection.update("updateSoundModeOrderEnable", uuid, [&](const CorvaneModelPtr& r) {
        return StateUpdateService::updateSoundModeOrderEnable(r, payload);
    });
}

void DeviceEventApplier::updateCustomEqValueFrontRearAll(std::span<const uint8_t> payload, const QString& uuid) {
    _selection.update("updateCustomEqValueFrontRearAll", uuid, [&](const CorvaneModelPtr& r) {
        return StateUpdateService::updateCustomEqValueFrontRearAll(r, payload);
    });
}

void DeviceEventApplier::requestToGetCustomEqName(int no, const QString& uuid) {
    DeviceSelection::guard("requestToGetCustomEqName", [&] {
        const auto r = _selection.registry().get(uuid);
        // The status counts presets from 1 while the request counts from 0, so number 3 asks for
        // index 2. Anything outside 1 to 3 is logged and not sent.
        if (no < 1 || no > 3) {
            logger().warning(QStringLiteral("requestToGetCustomEqName: preset number %1").arg(no));
            return;
        }
        // Without a live session the request is silently left out, and the stored name stays as it
        // is.
        if (auto* d = liveSession(r)) d->getPresetNameRequest(no - 1);
    });
}

int DeviceEventApplier::_findNearestLevel(const CorvaneColor& colour, int64_t ledIndex, Side side, Model model,
                                          Region region) {
    // Level 0 is the starting answer, and the infinite distance lets the first finite comparison
    // replace it.
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Channels as 8-bit values divided by 255, as the device reports them.
    auto channel = [](double c) { return static_cast<double>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)) / 255.0; };
    for (int level = 0; level <= 4; ++level) {
        const CorvaneColor c = NeckSpeakerLedColors::getColor(ledIndex, level, side, model, region);
        // Both colours pass through the same rounding, so a table colour and its reported form
        // compare as equal. A table channel of 0.5 becomes 128/255, about 0.502, which is exactly
        // what a reported 128 gives; unrounded, a small false distance would remain.
        const double distance = std::abs(channel(c.red) - channel(colour.red)) +
                                std::abs(channel(c.green) - channel(colour.green)) +
                                std::abs(channel(c.blue) - channel(colour.blue));
        // The strict comparison is what settles ties: with distances 0.9, 0.4, 0.4, 0.7 and 1.2,
        // level 1 is taken and level 2 does not replace it.
        if (distance < bestDistance) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
}
