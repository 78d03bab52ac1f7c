/*
 * Turns the user's actions on the control page into new device records and device requests. Most
 * methods hand _selection.update a label, the target device and a function that builds the next
 * record from the current one; the audio and state services, or the function itself, send the
 * matching request. Actions that merely ask something of the device run inside
 * DeviceSelection::guard and store no record. Direct requests go through liveSession and are
 * skipped when it yields null, while the record change goes ahead. Preset edits work on copies, so
 * the current record stays intact until the new one is returned.
 */
#include "view_model/control_actions.h"

#include <cmath>

#include "model/corvane_device.h"
#include "model/device_settings.h"
#include "model/neck_speaker_led_colors.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/corvane_error.h"
#include "platform/logger.h"
#include "platform/platform_kind.h"
#include "services/audio_control_service.h"
#include "services/device_connection_service.h"
#include "services/state_update_service.h"
#include "view_model/device_selection.h"
#include "view_model/log_download_watch.h"
#include "view_model/record_edits.h"

using namespace record_edits;

// The user's changes go to the selected device ("") and are sent: the services decide when a request is due.
namespace {
// Passed to services that can also update a record without sending; updateAutoOff,
// updateSoundModeEnable and the equaliser value updates take no such flag.
constexpr bool kSend = true;
const QString kSelected;
}  // namespace

ControlActions::ControlActions(DeviceSelection& selection, LogDownloadWatch& log) : _selection(selection), _log(log) {}

// ---------------------------------------------------------------- sound

void ControlActions::setVolume(double value) {
    // The function captures value by reference, as the others here do, so it must run before this
    // method returns and must not be kept for later.
    _selection.update("setVolume", kSelected,
                      [&](const CorvaneModelPtr& r) { return AudioControlService::updateVolume(r, value, kSend); });
}

void ControlActions::setSpeakerBalance(double value) {
    _selection.update("setSpeakerBalance", kSelected, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateSpeakerBalance(r, value, kSend);
    });
}

void ControlActions::setBassLevel(double value) {
    _selection.update("setBassLevel", kSelected,
                      [&](const CorvaneModelPtr& r) { return AudioControlService::updateBassLevel(r, value, kSend); });
}

void ControlActions::setChatVolume(double value) {
    _selection.update("setChatVolume", kSelected,
                      [&](const CorvaneModelPtr& r) { return AudioControlService::updateChatVolume(r, value, kSend); });
}

void ControlActions::setVolumeBalance(double value) {
    _selection.update("setVolumeBalance", kSelected, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateVolumeBalance(r, value, kSend);
    });
}

void ControlActions::setVirtualSurround(bool value) { setSwitch(device_settings::virtualSurround, value); }

void ControlActions::setSoundMode(const SoundModePtr& mode) {
    _selection.update("setSoundMode", kSelected,
                      [&](const CorvaneModelPtr& r) { return AudioControlService::updateSoundMode(r, mode, kSend); });
}

// ---------------------------------------------------------------- inputs and settings

void ControlActions::setSwitch(const DeviceSwitch& setting, bool value) {
    // The setting's own key serves as the label, so one method covers virtual surround, CEC,
    // lighting and the other switches, and a new switch needs only its descriptor.
    _selection.update(setting.key, kSelected, [&](const CorvaneModelPtr& r) {
        return StateUpdateService::updateSwitch(r, setting, value, kSend);
    });
}

// Numeric settings share one double-valued path, so the enum is turned into its integer first and
// then widens to double without loss.
void ControlActions::setSelector(Selector value) { setValue(device_settings::selector, static_cast<int>(value)); }

void ControlActions::setCecOnOff(bool value) { setSwitch(device_settings::cecOnOff, value); }

void ControlActions::setValue(const DeviceValue& setting, double value) {
    _selection.update(setting.key, kSelected, [&](const CorvaneModelPtr& r) {
        return StateUpdateService::updateValue(r, setting, value, kSend);
    });
    // Runs after the update, and only for settings whose descriptor says that they affect the
    // theme.
    if (setting.rethemes) _selection.updateTheme();
}

void ControlActions::setChatInputSelector(ChatSelector value) {
    setValue(device_settings::chatSelectorSetting, static_cast<int>(value));
}

void ControlActions::setBtAutoConnect(bool value) { setSwitch(device_settings::btAutoConnect, value); }

void ControlActions::setUsbAudioDelay(double ms) { setValue(device_settings::usbAudioDelay, ms); }

void ControlActions::setHdmiAudioDelay(double ms) { setValue(device_settings::hdmiAudioDelay, ms); }

void ControlActions::setTvAudioDelay(double ms) { setValue(device_settings::tvAudioDelay, ms); }

void ControlActions::setLighting(bool value) { setSwitch(device_settings::lighting, value); }

void ControlActions::setPowerOnSound(bool value) { setSwitch(device_settings::powerOnSound, value); }

void ControlActions::setAutoOffDuration(double minutes) { setValue(device_settings::autoOffDuration, minutes); }

void ControlActions::updateAutoOff(bool value) {
    _selection.update("updateAutoOff", kSelected,
                      [&](const CorvaneModelPtr& r) { return StateUpdateService::updateAutoOff(r, value); });
}

void ControlActions::updateOPSoundLevel(double level) { setValue(device_settings::opSoundLevel, level); }

// ---------------------------------------------------------------- lamps

void ControlActions::setLedIndex(int64_t index) { setValue(device_settings::ledIndex, static_cast<double>(index)); }

void ControlActions::setPrimaryColor(const CorvaneColor& left, const CorvaneColor& right, int64_t ledIndex) {
    _selection.update("setPrimaryColor", kSelected, [&](const CorvaneModelPtr& r) {
        // The colours are stored even when no session is live. ledIndex matters only for the
        // request: withPrimaryColors gets just the two colours.
        if (auto* d = liveSession(r)) sendColours(*d, left, right, ledIndex);
        return withPrimaryColors(r, left, right);
    });
}

void ControlActions::setPrimaryColorSetting(int64_t ledIndex, Side side, double level) {
    _selection.update("setPrimaryColorSetting", kSelected, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        const auto& settings = r->primaryColorSettings;
        // Levels are stored per lamp index as a row with left at 0 and right at 1.
        const auto sideIndex = static_cast<size_t>(side == Side::left ? 0 : 1);
        // The index is checked before the row is read, as the last test relies on it. A row with a
        // single level accepts a change of the left side and refuses one of the right.
        if (ledIndex < 0 || static_cast<size_t>(ledIndex) >= settings.size() ||
            settings[static_cast<size_t>(ledIndex)].size() <= sideIndex) {
            logger().warning(QStringLiteral("updatePrimaryColorSetting: no level at %1").arg(ledIndex));
            return nullptr;
        }
        const auto& levels = settings[static_cast<size_t>(ledIndex)];
        // If the stored level is 5 and the new one also rounds to 5, no colours are sent; the
        // record is still passed the level below.
        if (static_cast<double>(AudioControlService::round(level)) != levels[sideIndex]) {
            // The change is decided on the rounded level, and the colours sent are those of the rounded levels
            // too, so the lamps show the level the slider shows.
            auto rounded = [](double v) { return std::isfinite(v) ? AudioControlService::round(v) : int64_t{0}; };
            // The request carries both sides, so the side not being moved takes its stored level:
            // with 3 and 5 stored, moving left to 7 sends the colours for 7 and 5. A level that is
            // not finite counts as 0.
            const int64_t leftLevel = rounded(side == Side::left ? level : levels[0]);
            // A left change is allowed on a row with one level, so the right level falls back to 0
            // instead of reading past the end.
            const int64_t rightLevel = rounded(side == Side::right ? level : (levels.size() > 1 ? levels[1] : 0.0));
            const auto leftColour =
                NeckSpeakerLedColors::getColor(ledIndex, leftLevel, Side::left, r->model, r->region);
            const auto rightColour =
                NeckSpeakerLedColors::getColor(ledIndex, rightLevel, Side::right, r->model, r->region);
            if (auto* d = liveSession(r)) sendColours(*d, leftColour, rightColour, ledIndex);
        }
        // The level goes in as given, not as the rounded value used for the colours.
        return r->updatePrimaryColorSetting(ledIndex, side, level);
    });
}

void ControlActions::getPrimaryColor() {
    DeviceSelection::guard("getPrimaryColor", [&] {
        // Only asks the device; the record is not changed here.
        if (auto* d = liveSession(_selection.registry().get(kSelected))) d->getPrimaryColorRequest();
    });
}

void ControlActions::blinkLed(int n) {
    DeviceSelection::guard("blinkLed", [&] {
        if (auto* d = liveSession(_selection.state())) d->setBlinkLedRequest(n);
    });
}

// ---------------------------------------------------------------- sound modes and the custom presets

void ControlActions::setCustomEqName(int slot, const QString& name) {
    _selection.update("setCustomEqName", kSelected, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        // Built before sending, because a null result means that no name request goes out.
        const CorvaneModelPtr next = withPresetName(r, slot, name);
        // The name is sent even when it did not change.
        if (auto* d = liveSession(r); next && d) d->setPresetNameRequest(slot, name);
        return next;
    });
}

void ControlActions::updateSoundModeEnable(int position, bool enabled) {
    _selection.update("updateSoundModeEnable", kSelected, [&](const CorvaneModelPtr& r) {
        return StateUpdateService::updateSoundModeEnable(r, position, enabled);
    });
}

void ControlActions::updateSoundModeOrder(const std::vector<int64_t>& order) {
    _selection.update("updateSoundModeOrder", kSelected,
                      [&](const CorvaneModelPtr& r) { return StateUpdateService::updateSoundModeOrder(r, order); });
}

void ControlActions::updateCustomEqValue(int band, double value) {
    _selection.update("updateCustomEqValue", kSelected, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateCustomEqValue(r, band, value);
    });
}

void ControlActions::updateCustomEqValueFrontRear(int band, double value) {
    _selection.update("updateCustomEqValueFrontRear", kSelected, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateCustomEqValueFrontRear(r, band, value);
    });
}

void ControlActions::copyToCustomEq(int slot) {
    _selection.update("copyToCustomEq", kSelected, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        // The checks that throw all stand before the request, so a refused copy sends nothing to
        // the device.
        if (!r->soundMode) throw CorvaneStateError("copyToCustomEq: no current sound mode");
        if (slot < 0 || static_cast<size_t>(slot) >= r->customEq.size())
            throw CorvaneRangeError(QStringLiteral("copyToCustomEq: no preset %1").arg(slot));
        for (const auto& p : r->customEq)
            if (!p) throw CorvaneStateError("copyToCustomEq: presets not read yet");
        // The target is written in the copied list while the source is read from r->customEq, so
        // writing the slot cannot disturb the source, even when both are the same preset.
        auto presets = copyPresets(r->customEq);
        auto target = mutablePreset(presets, static_cast<size_t>(slot));
        const SoundMode& mode = *r->soundMode;
        // A built-in mode becomes the base itself, and its equaliser curve gives the starting
        // values.
        if (!isCustomMode(mode)) {
            const SoundModePtr base = r->getSoundMode(mode.value);
            target->baseSoundMode = base;
            target->values.assign(base->eq.begin(), base->eq.end());
        } else {
            // A negative number turns into a huge size_t here and is caught by the range check as
            // well.
            const auto n = static_cast<size_t>(mode.customNo());
            if (n >= r->customEq.size()) throw CorvaneRangeError("copyToCustomEq: current preset missing");
            // Takes over the base of the source preset, not the custom mode itself. With custom
            // preset 2 current and slot 0 as target, preset 0 gets the base and the values of
            // preset 2.
            target->baseSoundMode = r->customEq[n]->baseSoundMode;
            target->values = r->customEq[n]->values;
        }
        // Sends the finished preset before the list is moved into the new record.
        if (auto* d = liveSession(r)) d->setPresetParameterRequest(slot, *target);
        return r->updateCustomEq(std::move(presets));
    });
}

void ControlActions::updateCustomEqValueRearFollowFront() {
    // Makes the rear half of the equaliser equal to the front half in slots 0 to 2, sends the
    // presets that changed, then sends the current one in any case.
    _selection.update("updateCustomEqValueRearFollowFront", kSelected,
                      [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
                          // Checked before anything is sent: the mode and every preset of the three slots are there.
                          if (!r->soundMode)
                              throw CorvaneStateError("updateCustomEqValueRearFollowFront: no current sound mode");
                          if (r->customEq.size() < 3)
                              throw CorvaneStateError("updateCustomEqValueRearFollowFront: presets not read yet");
                          for (const auto& p : r->customEq)
                              if (!p)
                                  throw CorvaneStateError("updateCustomEqValueRearFollowFront: presets not read yet");
                          // As in copyToCustomEq, a negative number wraps to a huge value and
                          // fails the range check that follows.
                          const auto current = static_cast<size_t>(r->soundMode->customNo());
                          if (current >= r->customEq.size())
                              throw CorvaneRangeError("updateCustomEqValueRearFollowFront: bad slot");

                          auto presets = copyPresets(r->customEq);
                          for (size_t slot = 0; slot < 3; ++slot) {
                              auto p = mutablePreset(presets, slot);
                              auto& v = p->values;
                              // A preset holds 12 front values followed by 12 rear values. Shorter
                              // lists are skipped because the copy would run past their end, and
                              // equal halves because there is nothing to change.
                              if (v.size() < 24 || !halvesDiffer(v)) continue;
                              // Index 0 is copied to 12, 1 to 13, and so on up to 11 to 23; the
                              // front values stay as they are.
                              for (size_t j = 0; j < 12; ++j) v[j + 12] = v[j];
                              if (auto* d = liveSession(r)) d->setPresetParameterRequest(static_cast<int>(slot), *p);
                          }
                          // Does not depend on whether the loop changed this slot. With slot 1
                          // current and slots 0 and 1 differing, the requests go out for 0, 1 and
                          // 1 again. It has to come before the move below, which empties presets.
                          if (auto* d = liveSession(r))
                              d->setPresetParameterRequest(static_cast<int>(current), *presets[current]);
                          return r->updateCustomEq(std::move(presets));
                      });
}

void ControlActions::updateDisplayBothFrontRearEq(bool value) {
    _selection.update("updateDisplayBothFrontRearEq", kSelected, [&](const CorvaneModelPtr& r) {
        // Changes the record alone; no request is sent for this display choice.
        return copyWith(r, [&](CorvaneModel& m) { m.displayBothFrontRearEq = value; });
    });
}

// ---------------------------------------------------------------- connection and firmware

void ControlActions::powerOff() {
    // The record returned by the service is dropped and the callback is left empty, so nothing on
    // the screen changes through this call.
    DeviceSelection::guard("powerOff", [&] {
        // Only the request; the device's own reports change the state later.
        DeviceConnectionService::updateTransmitterConnectionState(_selection.registry().get(kSelected),
                                                                  QorConnectionState::disconnected, {}, kSend);
    });
}

void ControlActions::skyworksPairing() {
    DeviceSelection::guard("skyworksPairing", [&] {
        // A request without a record change; with no live session nothing happens.
        if (auto* d = liveSession(_selection.registry().get(kSelected))) d->skyworksPairingRequest(1);
    });
}

void ControlActions::updateNewFirmwareAvailable(bool value) {
    _selection.update("updateNewFirmwareAvailable", kSelected, [&](const CorvaneModelPtr& r) {
        return copyWith(r, [&](CorvaneModel& m) { m.isNewFirmwareAvailable = value; });
    });
}

void ControlActions::updateNewFirmwareAvailableButtonVisible(bool value) {
    _selection.update("updateNewFirmwareAvailableButtonVisible", kSelected, [&](const CorvaneModelPtr& r) {
        return copyWith(r, [&](CorvaneModel& m) { m.isNewFirmwareAvailableButtonVisible = value; });
    });
}

void ControlActions::updateNeckspeakerVersion(const PublishedFirmwareSource& published, const QString& mcu,
                                              const QString& skyworks, const QString& intelligo, const QString& uuid,
                                              int clientId) {
    // Acts on the device named by uuid, which need not be the selected one.
    _selection.update("updateNeckspeakerVersion", uuid, [&](const CorvaneModelPtr& r) {
        // The service returns a pair, of which only the second part, the new record, is used here.
        return DeviceConnectionService::updateNeckspeakerVersion(published, r, mcu, skyworks, intelligo, clientId)
            .second;
    });
}

void ControlActions::getDiagnosticInfoRequest(const QString& filePath) {
    DeviceSelection::guard("getDiagnosticInfoRequest", [&] {
        // Keeps its own handle on the device, which is then passed to the log watch. Without a
        // device, or with a closed one, neither started nor failed is reported.
        if (auto d = _selection.state()->corvaneDevice; d && !d->isClosed()) {
            if (!d->getDiagnosticInfoRequest(filePath, true)) {
                _log.failed();  // the file cannot be made there: nothing was asked of the device
                return;
            }
            // Reported only once the request was accepted, so the watch does not wait for a
            // download that never began.
            _log.started(d);
        }
    });
}

void ControlActions::bleReconnect() {
    // Thrown outside DeviceSelection::guard, unlike the requests above, so the caller has to
    // handle it.
    if (isDesktopPlatform()) throw CorvaneStateError("Bluetooth LE reconnection is not available on this platform");
}
