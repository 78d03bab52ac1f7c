#include "view_model/qor_control_view_model.h"

#include "platform/corvane_error.h"
#include "platform/platform_kind.h"

#include <cmath>
#include <limits>

#include "model/corvane_device.h"
#include "model/corvane_status.h"
#include "model/managers/corvane_manager.h"
#include "model/neck_speaker_led_colors.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/logger.h"
#include "repositories/device_settings_repository.h"
#include "services/audio_control_service.h"
#include "services/device_connection_service.h"
#include "services/message_bar_host.h"
#include "services/state_update_service.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view_model/firmware_update_service.h"

namespace {
CorvaneModelPtr copyWith(const CorvaneModelPtr& record, const std::function<void(CorvaneModel&)>& change) {
    auto next = std::make_shared<CorvaneModel>(*record);
    change(*next);
    return next;
}

// The 8-bit channel value as the percentage the device takes (truncated toward zero).
double percent(double channel) {
    const long c8 = std::lround(std::clamp(std::isnan(channel) ? 0.0 : channel, 0.0, 1.0) * 255.0);
    return std::trunc(static_cast<double>(c8) / 255.0 * 100.0);
}

void sendColours(CorvaneDevice& d, const CorvaneColor& left, const CorvaneColor& right, int64_t ledIndex) {
    d.setPrimaryColorRequest(percent(left.red), percent(left.green), percent(left.blue), percent(right.red),
                             percent(right.green), percent(right.blue), static_cast<int>(ledIndex));
}

// Copies of the presets, each with its own values list, so the old record is never touched.
std::vector<CustomEqPtr> copyPresets(const std::vector<CustomEqPtr>& presets) {
    std::vector<CustomEqPtr> out;
    out.reserve(presets.size());
    for (const auto& p : presets) out.push_back(p ? std::make_shared<CustomEq>(*p) : std::make_shared<CustomEq>());
    return out;
}

std::shared_ptr<CustomEq> mutablePreset(std::vector<CustomEqPtr>& presets, size_t slot) {
    auto p = std::make_shared<CustomEq>(*presets[slot]);
    presets[slot] = p;
    return p;
}

bool isCustomMode(const SoundMode& m) { return m.value >= 6 && m.value <= 8; }

bool halvesDiffer(const std::vector<double>& v) {
    if (v.size() < 24) return false;
    for (size_t j = 0; j < 12; ++j)
        if (!(v[j] == v[j + 12])) return true;  // NaN counts as different
    return false;
}
}  // namespace

QorControlViewModel::QorControlViewModel(Dependencies deps)
    : _deps(std::move(deps)),
      _holders(_deps.stateHolders ? *_deps.stateHolders : stateHolders()),
      _registry(_deps.registry ? *_deps.registry : corvaneListManager()),
      _manager(_deps.manager ? *_deps.manager : corvaneManager()),
      _deviceSettings(_deps.deviceSettings ? *_deps.deviceSettings : DeviceSettingsRepository::instance()),
      _globalState(_deps.globalState ? *_deps.globalState : globalState()),
      _state([] { return std::make_shared<const CorvaneModel>(); }) {
    isNeckspeakerNotFoundBarShown = false;
    _feedback.registry = &_registry;
    _feedback.navigation = &_holders.navigation;
    _feedback.firmwareState = _deps.firmwareState ? _deps.firmwareState
                                                  : std::function<FirmwareUpdateState()>(
                                                        [] { return firmwareUpdateServiceProvider().value(); });
    GlobalStateManager* gsm = &_globalState;
    _feedback.pairingGuidanceOpen = [gsm] { return gsm->pairingGuidanceOpen; };
    _feedback.selectDevice = [this](const QString& uuid) { selectCorvane(uuid); };
    _state.value();
    _initializeState();
    _manager.addListener(this);
}

QorControlViewModel::~QorControlViewModel() { _manager.removeListener(this); }

void QorControlViewModel::setHomeContext(MessageBarHost* host) {
    _homeContext = host;
    _homeContextObject = dynamic_cast<QObject*>(host);
    _homeContextIsObject = _homeContextObject != nullptr;
}

MessageBarHost* QorControlViewModel::homeContext() const {
    if (_homeContextIsObject && !_homeContextObject) return nullptr;  // the home page is gone
    return _homeContext;
}

// ---------------------------------------------------------------- state and selection

void QorControlViewModel::_initializeState() {
    const QString uuid = _deviceSettings.getSelectedDeviceUuid().value_or(QString());
    if (auto found = _findCorvaneByUuid(uuid)) {
        _state.set(found);
        _registry.selectedIndex = _findCorvaneIndexByUuid(uuid);
        _selectionProvisional = false;
        return;
    }
    // A stored selection the registry does not hold selects nothing for good: the screens show the first
    // known device (so the header names a device and every change goes to the device shown) until a
    // transmitter connects, which then becomes the selection.
    _selectionProvisional = true;
    const auto list = _registry.list();
    if (!list.empty() && list.front()) {
        _state.set(list.front());
    } else {
        auto fresh = std::make_shared<CorvaneModel>();
        fresh->uuid = uuid;
        _state.set(fresh);
    }
    _registry.selectedIndex = 0;
}

CorvaneModelPtr QorControlViewModel::_findCorvaneByUuid(const QString& uuid) const {
    for (const auto& r : _registry.list())
        if (r && r->uuid == uuid) return r;
    return nullptr;
}

int QorControlViewModel::_findCorvaneIndexByUuid(const QString& uuid) const {
    const auto list = _registry.list();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->uuid == uuid) return static_cast<int>(i);
    return 0;
}

bool QorControlViewModel::_isSelected(const QString& uuid) { return uuid.isEmpty() || uuid == state()->uuid; }

bool QorControlViewModel::_onControlPage() { return _holders.navigation.value() == NavigationSection::control; }

void QorControlViewModel::_updateTheme() {
    _guard("updateTheme", [this] { (_deps.theme ? *_deps.theme : themeDataProvider()).updateTheme(); });
}

void QorControlViewModel::_markLumenfallConnected() { _holders.lumenfallModelConnected.update(); }

void QorControlViewModel::refreshScreen(const CorvaneModelPtr& record, const QString& uuid) {
    if (!record) return;
    _registry.registerModel(record, true);
    if (!_isSelected(uuid)) return;
    _state.set(record);
    _followSelection();
}

// The registry's selected index names the record the screens show, so an update addressed to "" reaches the
// device on screen.
void QorControlViewModel::_followSelection() {
    const int index = _findCorvaneIndexByUuid(state()->uuid);
    const auto list = _registry.list();
    if (index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)]->uuid == state()->uuid)
        _registry.selectedIndex = index;
}

void QorControlViewModel::forceRefreshScreen() {
    const auto list = _registry.list();
    const int index = _registry.selectedIndex;
    auto copy = std::make_shared<CorvaneModel>(*state());
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
        copy->name = list[static_cast<size_t>(index)]->name;
    _state.set(copy);
}

void QorControlViewModel::selectCorvane(const QString& uuid) {
    _guard("selectCorvane", [&] {
        const auto list = _registry.list();
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i] || list[i]->uuid != uuid) continue;
            _registry.selectedIndex = static_cast<int>(i);
            _selectionProvisional = false;
            _state.set(list[i]);
            _updateTheme();
            _deviceSettings.setSelectedDeviceUuid(uuid);
            _registry.requestSave();
            return;
        }
    });
}

void QorControlViewModel::_guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logger().warning(QStringLiteral("QorControlViewModel.%1: %2").arg(QLatin1String(what), e.what()));
    }
}

void QorControlViewModel::_update(const char* what, const QString& uuid,
                                  const std::function<CorvaneModelPtr(const CorvaneModelPtr&)>& change) {
    _guard(what, [&] {
        const CorvaneModelPtr record = _registry.get(uuid);
        if (!record) return;
        const CorvaneModelPtr next = change(record);
        if (!next) return;
        refreshScreen(next, uuid);
    });
}

// ---------------------------------------------------------------- operations with a device choice

#define CORVANE_FORWARD(op, Service, Type)                                                        \
    void QorControlViewModel::op(Type value, bool sendRequest, const QString& uuid) {             \
        _update(#op, uuid, [&](const CorvaneModelPtr& r) { return Service::op(r, value, sendRequest); }); \
    }

CORVANE_FORWARD(updateVolume, AudioControlService, double)
CORVANE_FORWARD(updateSpeakerBalance, AudioControlService, double)
CORVANE_FORWARD(updateBassLevel, AudioControlService, double)
CORVANE_FORWARD(updateChatVolume, AudioControlService, double)
CORVANE_FORWARD(updateVolumeBalance, AudioControlService, double)
CORVANE_FORWARD(updateVirtualSurround, AudioControlService, bool)
CORVANE_FORWARD(updateSelector, StateUpdateService, Selector)
CORVANE_FORWARD(updateCecOnOff, StateUpdateService, bool)
CORVANE_FORWARD(updateChatInputSelector, StateUpdateService, ChatSelector)
CORVANE_FORWARD(updateBtAutoConnect, StateUpdateService, bool)
CORVANE_FORWARD(updateUsbAudioDelay, StateUpdateService, double)
CORVANE_FORWARD(updateHdmiAudioDelay, StateUpdateService, double)
CORVANE_FORWARD(updateTvAudioDelay, StateUpdateService, double)
CORVANE_FORWARD(updateLighting, StateUpdateService, bool)
CORVANE_FORWARD(updatePowerOnSound, StateUpdateService, bool)
CORVANE_FORWARD(updateAutoOffDuration, StateUpdateService, double)
#undef CORVANE_FORWARD

void QorControlViewModel::updateSoundMode(const SoundModePtr& mode, bool sendRequest, const QString& uuid) {
    _update("updateSoundMode", uuid,
            [&](const CorvaneModelPtr& r) { return AudioControlService::updateSoundMode(r, mode, sendRequest); });
}

void QorControlViewModel::updateLedIndex(int64_t index, bool sendRequest, const QString& uuid) {
    _update("updateLedIndex", uuid,
            [&](const CorvaneModelPtr& r) { return StateUpdateService::updateLedIndex(r, index, sendRequest); });
    _updateTheme();
}

void QorControlViewModel::updateCustomEqName(int slot, const QString& name, bool sendRequest, const QString& uuid) {
    _update("updateCustomEqName", uuid, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        if (slot < 0 || static_cast<size_t>(slot) >= r->customEq.size() || !r->customEq[static_cast<size_t>(slot)]) {
            logger().warning(QStringLiteral("updateCustomEqName: no preset %1").arg(slot));
            return nullptr;
        }
        if (sendRequest && r->corvaneDevice) r->corvaneDevice->setPresetNameRequest(slot, name);
        auto presets = copyPresets(r->customEq);
        mutablePreset(presets, static_cast<size_t>(slot))->name = name;
        return r->updateCustomEq(std::move(presets));
    });
}

void QorControlViewModel::updatePrimaryColor(const CorvaneColor& left, const CorvaneColor& right, int64_t ledIndex,
                                             bool sendRequest, const QString& uuid) {
    _update("updatePrimaryColor", uuid, [&](const CorvaneModelPtr& r) {
        if (sendRequest && r->corvaneDevice) sendColours(*r->corvaneDevice, left, right, ledIndex);
        return copyWith(r, [&](CorvaneModel& m) {
            m.leftPrimaryColor = left;
            m.rightPrimaryColor = right;
        });
    });
}

void QorControlViewModel::updatePrimaryColorSetting(int64_t ledIndex, Side side, double level, bool sendRequest,
                                                    const QString& uuid) {
    _update("updatePrimaryColorSetting", uuid, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        const auto& settings = r->primaryColorSettings;
        const auto sideIndex = static_cast<size_t>(side == Side::left ? 0 : 1);
        if (ledIndex < 0 || static_cast<size_t>(ledIndex) >= settings.size() ||
            settings[static_cast<size_t>(ledIndex)].size() <= sideIndex) {
            logger().warning(QStringLiteral("updatePrimaryColorSetting: no level at %1").arg(ledIndex));
            return nullptr;
        }
        const auto& levels = settings[static_cast<size_t>(ledIndex)];
        const int64_t rounded = AudioControlService::round(level);
        if (sendRequest && static_cast<double>(rounded) != levels[sideIndex]) {
            // The change is decided on the rounded level, and the colours sent are those of the rounded levels
            // too, so the lamps show the level the slider shows.
            auto rounded = [](double v) { return std::isfinite(v) ? AudioControlService::round(v) : int64_t{0}; };
            const int64_t leftLevel = rounded(side == Side::left ? level : levels[0]);
            const int64_t rightLevel = rounded(side == Side::right ? level : (levels.size() > 1 ? levels[1] : 0.0));
            const auto leftColour = NeckSpeakerLedColors::getColor(ledIndex, leftLevel, Side::left, r->model, r->region);
            const auto rightColour =
                NeckSpeakerLedColors::getColor(ledIndex, rightLevel, Side::right, r->model, r->region);
            if (r->corvaneDevice) sendColours(*r->corvaneDevice, leftColour, rightColour, ledIndex);
        }
        return r->updatePrimaryColorSetting(ledIndex, side, level);
    });
}

void QorControlViewModel::updateTransmitterConnectionState(QorConnectionState newState, bool sendRequest,
                                                           const QString& uuid) {
    _guard("updateTransmitterConnectionState", [&] {
        const CorvaneModelPtr record = _registry.get(uuid);
        auto mark = [this] { _markLumenfallConnected(); };
        if (sendRequest && newState == QorConnectionState::disconnected) {
            // Power-off: only the request; the device's own reports change the state later.
            DeviceConnectionService::updateTransmitterConnectionState(record, newState, mark, true);
            return;
        }
        const CorvaneModelPtr next = DeviceConnectionService::updateTransmitterConnectionState(record, newState, mark);
        refreshScreen(next, uuid);
        forceRefreshScreen();
        if (!next->neckspeakerConnected) return;
        if (!_isSelected(uuid) || !_onControlPage()) {
            UIFeedbackService::showSnackBarConnected(homeContext(), uuid, _feedback);
        } else if (isNeckspeakerNotFoundBarShown) {
            isNeckspeakerNotFoundBarShown = false;
            UIFeedbackService::hideCurrentSnackBar(homeContext());
        }
    });
}

void QorControlViewModel::updateNeckspeakerVersion(const QString& mcu, const QString& skyworks,
                                                   const QString& intelligo, const QString& uuid, int clientId) {
    _update("updateNeckspeakerVersion", uuid, [&](const CorvaneModelPtr& r) {
        return DeviceConnectionService::updateNeckspeakerVersion(r, mcu, skyworks, intelligo, clientId).second;
    });
}

// ---------------------------------------------------------------- operations on the selected device

void QorControlViewModel::updateAutoOff(bool value) {
    _update("updateAutoOff", {}, [&](const CorvaneModelPtr& r) { return StateUpdateService::updateAutoOff(r, value); });
}

void QorControlViewModel::updateOPSoundLevel(double level) {
    _update("updateOPSoundLevel", {},
            [&](const CorvaneModelPtr& r) { return StateUpdateService::updateOPSoundLevel(r, level); });
}

void QorControlViewModel::updateSoundModeEnable(int position, bool enabled) {
    _update("updateSoundModeEnable", {}, [&](const CorvaneModelPtr& r) {
        return StateUpdateService::updateSoundModeEnable(r, position, enabled);
    });
}

void QorControlViewModel::updateSoundModeOrder(const std::vector<int64_t>& order) {
    _update("updateSoundModeOrder", {},
            [&](const CorvaneModelPtr& r) { return StateUpdateService::updateSoundModeOrder(r, order); });
}

void QorControlViewModel::updateCustomEqValue(int band, double value) {
    _update("updateCustomEqValue", {},
            [&](const CorvaneModelPtr& r) { return AudioControlService::updateCustomEqValue(r, band, value); });
}

void QorControlViewModel::updateCustomEqValueFrontRear(int band, double value) {
    _update("updateCustomEqValueFrontRear", {}, [&](const CorvaneModelPtr& r) {
        return AudioControlService::updateCustomEqValueFrontRear(r, band, value);
    });
}

void QorControlViewModel::copyToCustomEq(int slot) {
    _update("copyToCustomEq", {}, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        if (!r->soundMode) throw CorvaneStateError("copyToCustomEq: no current sound mode");
        if (slot < 0 || static_cast<size_t>(slot) >= r->customEq.size())
            throw CorvaneRangeError(QStringLiteral("copyToCustomEq: no preset %1").arg(slot));
        for (const auto& p : r->customEq)
            if (!p) throw CorvaneStateError("copyToCustomEq: presets not read yet");
        auto presets = copyPresets(r->customEq);
        auto target = mutablePreset(presets, static_cast<size_t>(slot));
        const SoundMode& mode = *r->soundMode;
        if (!isCustomMode(mode)) {
            const SoundModePtr base = r->getSoundMode(mode.value);
            target->baseSoundMode = base;
            target->values.assign(base->eq.begin(), base->eq.end());
        } else {
            const auto n = static_cast<size_t>(mode.customNo());
            if (n >= r->customEq.size()) throw CorvaneRangeError("copyToCustomEq: current preset missing");
            target->baseSoundMode = r->customEq[n]->baseSoundMode;
            target->values = r->customEq[n]->values;
        }
        if (r->corvaneDevice) r->corvaneDevice->setPresetParameterRequest(slot, *target);
        return r->updateCustomEq(std::move(presets));
    });
}

void QorControlViewModel::updateCustomEqValueRearFollowFront() {
    _update("updateCustomEqValueRearFollowFront", {}, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        // Checked before anything is sent: the mode and every preset of the three slots are there.
        if (!r->soundMode) throw CorvaneStateError("updateCustomEqValueRearFollowFront: no current sound mode");
        if (r->customEq.size() < 3) throw CorvaneStateError("updateCustomEqValueRearFollowFront: presets not read yet");
        for (const auto& p : r->customEq)
            if (!p) throw CorvaneStateError("updateCustomEqValueRearFollowFront: presets not read yet");
        const auto current = static_cast<size_t>(r->soundMode->customNo());
        if (current >= r->customEq.size()) throw CorvaneRangeError("updateCustomEqValueRearFollowFront: bad slot");

        auto presets = copyPresets(r->customEq);
        for (size_t slot = 0; slot < 3; ++slot) {
            auto p = mutablePreset(presets, slot);
            auto& v = p->values;
            if (v.size() < 24 || !halvesDiffer(v)) continue;
            for (size_t j = 0; j < 12; ++j) v[j + 12] = v[j];
            if (r->corvaneDevice) r->corvaneDevice->setPresetParameterRequest(static_cast<int>(slot), *p);
        }
        if (r->corvaneDevice) r->corvaneDevice->setPresetParameterRequest(static_cast<int>(current), *presets[current]);
        return r->updateCustomEq(std::move(presets));
    });
}

void QorControlViewModel::updateDisplayBothFrontRearEq(bool value) {
    _update("updateDisplayBothFrontRearEq", {},
            [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.displayBothFrontRearEq = value; }); });
}

void QorControlViewModel::updateNewFirmwareAvailable(bool value) {
    _update("updateNewFirmwareAvailable", {},
            [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.isNewFirmwareAvailable = value; }); });
}

void QorControlViewModel::updateNewFirmwareAvailableButtonVisible(bool value) {
    _update("updateNewFirmwareAvailableButtonVisible", {}, [&](const CorvaneModelPtr& r) {
        return copyWith(r, [&](CorvaneModel& m) { m.isNewFirmwareAvailableButtonVisible = value; });
    });
}

void QorControlViewModel::updateCurrentChatSelector(ChatSelector value, const QString& uuid) {
    _update("updateCurrentChatSelector", uuid,
            [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.currentChatSelector = value; }); });
}

void QorControlViewModel::getPrimaryColor() {
    _guard("getPrimaryColor", [&] {
        if (auto r = _registry.get({}); r && r->corvaneDevice) r->corvaneDevice->getPrimaryColorRequest();
    });
}

void QorControlViewModel::skyworksPairing() {
    _guard("skyworksPairing", [&] {
        if (auto r = _registry.get({}); r && r->corvaneDevice) r->corvaneDevice->skyworksPairingRequest(1);
    });
}

void QorControlViewModel::blinkLed(int n) {
    _guard("blinkLed", [&] {
        if (auto d = state()->corvaneDevice) d->setBlinkLedRequest(n);
    });
}

void QorControlViewModel::getDiagnosticInfoRequest(const QString& filePath) {
    _guard("getDiagnosticInfoRequest", [&] {
        if (auto d = state()->corvaneDevice) {
            _logDevice = d;
            d->getDiagnosticInfoRequest(filePath, true);
            _restartLogStallTimer();
        }
    });
}

double QorControlViewModel::getEqValue(int band) { return AudioControlService::getEqValue(*state(), band); }

QString QorControlViewModel::getSoundModeName(int modeId) {
    const CorvaneModelPtr s = state();
    const SoundModePtr mode = s->getSoundMode(modeId);
    if (!mode) return {};
    if (!isCustomMode(*mode)) return mode->name;
    const auto n = static_cast<size_t>(mode->customNo());
    // A preset not read yet is named by its mode.
    if (n >= s->customEq.size() || !s->customEq[n]) return mode->name;
    const CustomEq& preset = *s->customEq[n];
    if (preset.baseSoundMode && preset.baseSoundMode->name == QLatin1String("Stereo"))
        return QStringLiteral("[Stereo] ") + preset.name;
    return preset.name;
}

// ---------------------------------------------------------------- helpers of the device events

void QorControlViewModel::updateCustomEq(int slot, const std::vector<int>& values, const SoundModePtr& baseSoundMode,
                                         const QString& uuid) {
    _update("updateCustomEq", uuid, [&](const CorvaneModelPtr& r) -> CorvaneModelPtr {
        if (slot < 0 || static_cast<size_t>(slot) >= r->customEq.size()) {
            logger().warning(QStringLiteral("updateCustomEq: no preset %1").arg(slot));
            return nullptr;
        }
        auto presets = copyPresets(r->customEq);
        auto p = mutablePreset(presets, static_cast<size_t>(slot));
        p->values.assign(values.begin(), values.end());
        p->baseSoundMode = baseSoundMode;
        CorvaneModelPtr base = r;
        if (r->displayBothFrontRearEq && halvesDiffer(p->values))
            base = copyWith(r, [](CorvaneModel& m) { m.displayBothFrontRearEq = false; });
        return base->updateCustomEq(std::move(presets));
    });
}

void QorControlViewModel::updateTransmitterVersion(const QString& nxp, const QString& skyworks, const QString& dsp,
                                                   const QString& hdmi, const QString& bluetooth,
                                                   const QString& bluetoothAddress, const QString& uuid,
                                                   Region region) {
    CorvaneModelPtr stored;
    _update("updateTransmitterVersion", uuid, [&](const CorvaneModelPtr& r) {
        CorvaneModelPtr named = r;
        if (r->model == Model::tkvrm20x && region == Region::lumenfall)
            named = copyWith(r, [](CorvaneModel& m) { m.name = QStringLiteral("TK-VRM20X-LM(USB)"); });
        else if (r->model == Model::tkvrm20x && region == Region::duskmire)
            named = copyWith(r, [](CorvaneModel& m) { m.name = QStringLiteral("TK-VRM20X-DK(USB)"); });
        stored = DeviceConnectionService::updateTransmitterVersion(named, nxp, skyworks, dsp, hdmi, bluetooth,
                                                                   bluetoothAddress, region)
                     .second;
        return stored;
    });
    if (!stored || stored->model != Model::tkvrm20x) return;
    if (stored->region == Region::lumenfall) _holders.lumenfallModelConnected.update();
    else if (stored->region == Region::duskmire) _holders.duskmireModelConnected.update();
}

void QorControlViewModel::updateNeckspeakerConnected(bool first, bool second, bool firstIsMain, const QString& uuid) {
    _update("updateNeckspeakerConnected", uuid, [&](const CorvaneModelPtr& r) {
        return copyWith(r, [&](CorvaneModel& m) {
            m.neckspeakerConnected = first || second;
            m.firstNeckspeakerConnected = first;
            m.secondNeckspeakerConnected = second;
            m.isFirstNeckspeakerMain = firstIsMain;
            m.numConnectedNeckSpeakers = (first ? 1 : 0) + (second ? 1 : 0);
        });
    });
    _updateTheme();
}

void QorControlViewModel::updateBluetoothMode(BluetoothMode mode, const QString& uuid) {
    _update("updateBluetoothMode", uuid,
            [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.bluetoothMode = mode; }); });
}

void QorControlViewModel::updateCurrentAudioChannel(AudioChannel channel, const QString& uuid) {
    _update("updateCurrentAudioChannel", uuid,
            [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.currentAudioChannel = channel; }); });
}

void QorControlViewModel::updateBatteryLevel(int64_t level, const QString& uuid) {
    _update("updateBatteryLevel", uuid,
            [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.batteryLevel = level; }); });
}

void QorControlViewModel::updateUsbBusReset(bool active, const QString& uuid) {
    _update("updateUsbBusReset", uuid,
            [&](const CorvaneModelPtr& r) { return copyWith(r, [&](CorvaneModel& m) { m.underUsbBusReset = active; }); });
}

void QorControlViewModel::updateSoundModeOrderEnable(std::span<const uint8_t> payload, const QString& uuid) {
    _update("updateSoundModeOrderEnable", uuid,
            [&](const CorvaneModelPtr& r) { return StateUpdateService::updateSoundModeOrderEnable(r, payload); });
}

void QorControlViewModel::updateCustomEqValueFrontRearAll(std::span<const uint8_t> payload, const QString& uuid) {
    _update("updateCustomEqValueFrontRearAll", uuid,
            [&](const CorvaneModelPtr& r) { return StateUpdateService::updateCustomEqValueFrontRearAll(r, payload); });
}

void QorControlViewModel::requestToGetCustomEqName(int no, const QString& uuid) {
    _guard("requestToGetCustomEqName", [&] {
        const auto r = _registry.get(uuid);
        if (no < 1 || no > 3) {
            logger().warning(QStringLiteral("requestToGetCustomEqName: preset number %1").arg(no));
            return;
        }
        if (r && r->corvaneDevice) r->corvaneDevice->getPresetNameRequest(no - 1);
    });
}

int QorControlViewModel::_findNearestLevel(const CorvaneColor& colour, int64_t ledIndex, Side side, Model model,
                                           Region region) {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Channels as 8-bit values divided by 255, as the device reports them.
    auto channel = [](double c) { return static_cast<double>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)) / 255.0; };
    for (int level = 0; level <= 4; ++level) {
        const CorvaneColor c = NeckSpeakerLedColors::getColor(ledIndex, level, side, model, region);
        const double distance = std::abs(channel(c.red) - channel(colour.red)) +
                                std::abs(channel(c.green) - channel(colour.green)) +
                                std::abs(channel(c.blue) - channel(colour.blue));
        if (distance < bestDistance) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
}

// ---------------------------------------------------------------- device events

void QorControlViewModel::onConnected(QorDeviceType type, const QString& uuid) {
    if (type != QorDeviceType::transmitter) return;
    _guard("onConnected", [&] {
        if (_registry.has(uuid)) {
            const bool busReset = _registry.get(uuid)->underUsbBusReset;
            updateTransmitterConnectionState(busReset ? QorConnectionState::ready : QorConnectionState::connected,
                                             false, uuid);
        } else {
            DeviceConnectionService::registerDeviceIfNeeded(uuid, _registry);
        }
        // The first device ever, or the first to connect while the stored selection names no known device.
        const bool firstEver = _registry.list().size() == 1;
        if (firstEver || _selectionProvisional) selectCorvane(uuid);
        if (firstEver) _registry.save();
        const bool selected = uuid == state()->uuid;
        if (selected) {
            _holders.forceDisplayCheckingForReady.update(false);
            _holders.loading.update(false);
        }
        const CorvaneModelPtr entry = _registry.get(uuid);
        if (entry->underUsbBusReset) return;
        if (selected) {
            ConnectionUnderChecking check;
            check.generation = ++_nextCheckGeneration;
            _connectionUnderCheckingMaps[uuid] = check;
        }
        if (entry->transmitterConnectionState == QorConnectionState::disconnected) return;
        if (selected && _onControlPage()) return;
        UIFeedbackService::showSnackBarConnecting(homeContext(), uuid, _feedback);
        isNeckspeakerNotFoundBarShown = false;
    });
}

void QorControlViewModel::onDisconnected(QorDeviceType type, const QString& uuid) {
    _guard("onDisconnected", [&] {
        if (type == QorDeviceType::transmitter) {
            if (!_registry.has(uuid)) return;
            if (!_registry.get(uuid)->underUsbBusReset) {
                updateNeckspeakerConnected(false, false, true, uuid);
                updateTransmitterConnectionState(QorConnectionState::disconnected, false, uuid);
                if (uuid != state()->uuid || !_onControlPage())
                    UIFeedbackService::showSnackBarDisconnected(homeContext(), uuid, _feedback);
            }
        }
        _connectionUnderCheckingMaps.erase(uuid);
    });
}

void QorControlViewModel::onAuthenticationResponseReceived(const QString& uuid) {
    _guard("onAuthenticationResponseReceived", [&] {
        const CorvaneModelPtr record = _registry.get(uuid);
        if (record->underUsbBusReset) return;
        // The timer applies the check of this connection only; a check made by a later connection of the same
        // device waits for its own timer.
        const auto it = _connectionUnderCheckingMaps.find(uuid);
        const quint64 generation = it == _connectionUnderCheckingMaps.end() ? 0 : it->second.generation;
        scheduler().singleShot(connectionCheckDelay, &_timerContext,
                               [this, uuid, generation] { _applyConnectionCheck(uuid, generation); });
    });
}

void QorControlViewModel::_applyConnectionCheck(const QString& uuid, quint64 generation) {
    _guard("connection check", [&] {
        const auto it = _connectionUnderCheckingMaps.find(uuid);
        if (it == _connectionUnderCheckingMaps.end() || generation == 0 || it->second.generation != generation) return;
        ConnectionUnderChecking check = it->second;
        if (!check.firstNeckspeakerConnected && !check.secondNeckspeakerConnected) {
            isNeckspeakerNotFoundBarShown =
                UIFeedbackService::showSnackBarNeckspeakerNotConnected(homeContext(), uuid, _feedback);
            if (check.transmitterConnectionState == QorConnectionState::connected)
                check.transmitterConnectionState = QorConnectionState::disconnected;
        }
        updateNeckspeakerConnected(check.firstNeckspeakerConnected, check.secondNeckspeakerConnected,
                                   check.isFirstNeckspeakerMain, uuid);
        updateTransmitterConnectionState(check.transmitterConnectionState, false, uuid);
        // The callbacks above may have replaced the entry; remove only the check this timer applied.
        const auto again = _connectionUnderCheckingMaps.find(uuid);
        if (again != _connectionUnderCheckingMaps.end() && again->second.generation == generation)
            _connectionUnderCheckingMaps.erase(again);
        _registry.save();
    });
}

void QorControlViewModel::onGetInitialInformationResponseReceived(const CorvaneModelPtr& model) {
    if (!model) return;
    _guard("onGetInitialInformationResponseReceived", [&] {
        refreshScreen(model, model->uuid);
        // A check starts from the link state the initial information reports, until a link notification comes.
        const auto it = _connectionUnderCheckingMaps.find(model->uuid);
        if (it != _connectionUnderCheckingMaps.end() && !it->second.linkNotified) {
            it->second.firstNeckspeakerConnected = model->firstNeckspeakerConnected;
            it->second.secondNeckspeakerConnected = model->secondNeckspeakerConnected;
            it->second.isFirstNeckspeakerMain = model->isFirstNeckspeakerMain;
        }
    });
}

void QorControlViewModel::onGetTransmitterVersionResponseReceived(const QString& uuid, const QString& nxp,
                                                                  const QString& skyworks, const QString& dsp,
                                                                  Region region) {
    updateTransmitterVersion(nxp, skyworks, dsp, {}, {}, {}, uuid, region);
}

void QorControlViewModel::onGetTransmitterVersionVRM40ResponseReceived(const QString& uuid, const QString& nxp,
                                                                       const QString& skyworks, const QString& dsp,
                                                                       const QString& hdmi, const QString& bluetooth,
                                                                       const QString& bluetoothAddress) {
    updateTransmitterVersion(nxp, skyworks, dsp, hdmi, bluetooth, bluetoothAddress, uuid, Region::common);
}

void QorControlViewModel::onGetNeckspeakerVersionResponseReceived(const QString& uuid, QorDeviceType via,
                                                                  const QString& mcu, const QString& skyworks,
                                                                  const QString& intelligo, int clientId) {
    if (via != QorDeviceType::transmitter) return;
    updateNeckspeakerVersion(mcu, skyworks, intelligo, uuid, clientId);
}

void QorControlViewModel::onGetPresetNameResponseReceived(const QString& uuid, int presetIndex, const QString& name) {
    updateCustomEqName(presetIndex, name, false, uuid);
}

void QorControlViewModel::onGetPresetParameterResponseReceived(const QString& uuid, int presetIndex,
                                                               const std::vector<int>& gains, int baseModeId) {
    _guard("onGetPresetParameterResponseReceived", [&] {
        const SoundModePtr base = _registry.get(uuid)->getSoundMode(baseModeId);
        updateCustomEq(presetIndex, gains, base, uuid);
        if (presetIndex < 2) return;
        const auto it = _connectionUnderCheckingMaps.find(uuid);
        if (it == _connectionUnderCheckingMaps.end()) {
            updateTransmitterConnectionState(QorConnectionState::ready, false, uuid);
            return;
        }
        it->second.transmitterConnectionState = QorConnectionState::ready;
        if (!it->second.linkNotified) {
            const CorvaneModelPtr r = _registry.get(uuid);
            it->second.firstNeckspeakerConnected = r->firstNeckspeakerConnected;
            it->second.secondNeckspeakerConnected = r->secondNeckspeakerConnected;
            it->second.isFirstNeckspeakerMain = r->isFirstNeckspeakerMain;
        }
    });
}

void QorControlViewModel::onGetPrimaryColorResponseReceived(const QString& uuid, const CorvaneColor& left,
                                                            const CorvaneColor& right) {
    _guard("onGetPrimaryColorResponseReceived", [&] {
        const CorvaneModelPtr record = _registry.get(uuid);
        const int64_t ledIndex = record->ledIndex;
        updatePrimaryColor(left, right, ledIndex, false, uuid);
        if (ledIndex < 0 || static_cast<size_t>(ledIndex) >= record->primaryColorSettings.size()) {
            logger().warning(QStringLiteral("primary colour reply: LED index %1 has no levels").arg(ledIndex));
            return;
        }
        const auto& stored = record->primaryColorSettings[static_cast<size_t>(ledIndex)];
        const std::pair<Side, const CorvaneColor*> sides[] = {{Side::left, &left}, {Side::right, &right}};
        for (const auto& [side, colour] : sides) {
            const size_t s = side == Side::left ? 0 : 1;
            if (s >= stored.size()) continue;
            const int level = _findNearestLevel(*colour, ledIndex, side, record->model, record->region);
            if (stored[s] != static_cast<double>(level))
                refreshScreen(_registry.get(uuid)->updatePrimaryColorSetting(ledIndex, side, level), uuid);
        }
    });
}

void QorControlViewModel::onSetChatSelectorResponseReceived(const QString& uuid, ChatSelector setting,
                                                            ChatSelector current) {
    updateChatInputSelector(setting, false, uuid);
    updateCurrentChatSelector(current, uuid);
}

// The device may stop answering in the middle of a log download: the overlay would then block the window for
// good. A stall lifts it, ends the download (a late block is still stored but asks for nothing) and is logged.
void QorControlViewModel::_restartLogStallTimer() {
    _logStall.cancel();
    _logStall = scheduler().singleShot(_logStallTime, &_timerContext, [this] {
        logger().warning(QStringLiteral("Diagnostic log download stalled; ended"));
        if (auto d = _logDevice.lock()) d->endDiagnosticDownload();
        _holders.loading.update(false);
    });
}

void QorControlViewModel::onNotifyLogDownloading(int progress) {
    _guard("onNotifyLogDownloading", [&] {
        _holders.loadingProgress.update(progress);
        if (progress < 100) _restartLogStallTimer();
        else _logStall.cancel();
        if (progress >= 100) {
            _holders.loading.update(false);
            UIFeedbackService::showSnackBarDiagnosticSaved(homeContext(), _feedback);
        }
    });
}

void QorControlViewModel::onNotifyStatus(const QString& uuid, const CorvaneStatus& status) {
    const CorvaneStatus* s = &status;
    if (auto* v = dynamic_cast<const CorvaneStatusAudioChannel*>(s)) return updateCurrentAudioChannel(v->channel, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusVirtualSurround*>(s))
        return updateVirtualSurround(v->value != 0, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusAutoOff*>(s)) return updateAutoOffDuration(v->value, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusLighting*>(s)) return updateLighting(v->value != 0, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusPoweronSpeakSelname*>(s))
        return updatePowerOnSound(v->value != 0, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusAudioDelayUsb*>(s)) return updateUsbAudioDelay(v->value, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusAudioDelayHdmi*>(s))
        return updateHdmiAudioDelay(v->value, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusAudioDelayTv*>(s)) return updateTvAudioDelay(v->value, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusBluetoothMode*>(s)) return updateBluetoothMode(v->mode, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusChatSelector*>(s))
        return updateChatInputSelector(v->selector, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusHdmiControl*>(s)) return updateCecOnOff(v->value != 0, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusSoundCustom*>(s)) return updateCustomEqValueFrontRearAll(v->list, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusSoundModeDetail*>(s)) return updateSoundModeOrderEnable(v->list, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusBtAutoConnect*>(s))
        return updateBtAutoConnect(v->value != 0, false, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusSoundCustomName*>(s)) return requestToGetCustomEqName(v->no, uuid);
    if (auto* v = dynamic_cast<const CorvaneStatusPrimaryColorIndex*>(s)) return updateLedIndex(v->value, false, uuid);
    // UpdateFlashedProgress, the operation-sound level and any other kind: not this view-model's concern.
}

void QorControlViewModel::onNotifyVolumeReceived(const QString& uuid, int value) { updateVolume(value, false, uuid); }

void QorControlViewModel::onNotifySoundModeReceived(const QString& uuid, int modeId) {
    _guard("onNotifySoundModeReceived", [&] { updateSoundMode(_registry.get(uuid)->getSoundMode(modeId), false, uuid); });
}

void QorControlViewModel::onNotifyRearSpeakerVolumeReceived(const QString& uuid, int value) {
    updateSpeakerBalance(value, false, uuid);
}

void QorControlViewModel::onNotifyChatVolumeReceived(const QString& uuid, int value) {
    updateChatVolume(value, false, uuid);
}

void QorControlViewModel::onNotifyVolumeBalanceReceived(const QString& uuid, int value) {
    updateVolumeBalance(value, false, uuid);
}

void QorControlViewModel::onNotifyBassLevelReceived(const QString& uuid, int value) {
    updateBassLevel(value, false, uuid);
}

void QorControlViewModel::onNotifySelectorReceived(const QString& uuid, Selector selector) {
    updateSelector(selector, false, uuid);
}

void QorControlViewModel::onNotifyBatteryLevelReceived(const QString& uuid, int level) {
    updateBatteryLevel(level, uuid);
}

void QorControlViewModel::onNotifyReceiverConnectReceived(const QString& uuid, bool first, bool second,
                                                          bool isFirstMain) {
    _guard("onNotifyReceiverConnectReceived", [&] {
        if (auto it = _connectionUnderCheckingMaps.find(uuid); it != _connectionUnderCheckingMaps.end()) {
            it->second.firstNeckspeakerConnected = first;
            it->second.secondNeckspeakerConnected = second;
            it->second.isFirstNeckspeakerMain = isFirstMain;
            it->second.linkNotified = true;
            return;
        }
        updateNeckspeakerConnected(first, second, isFirstMain, uuid);
        if (!_registry.get(uuid)->neckspeakerConnected && uuid != state()->uuid) {
            UIFeedbackService::showSnackBarNeckspeakerDisconnected(homeContext(), uuid, _feedback);
            isNeckspeakerNotFoundBarShown = false;
        }
    });
}

void QorControlViewModel::onNotifyUsbBusResetReceived(const QString& uuid, bool active) {
    updateUsbBusReset(active, uuid);
}

QorControlViewModel& qorControlViewModelProvider() {
    static QorControlViewModel* viewModel = [] {
        auto* vm = new QorControlViewModel();  // lives for the whole run
        firmwareUpdateServiceProvider();
        return vm;
    }();
    return *viewModel;
}

void QorControlViewModel::bleReconnect() {
    if (isDesktopPlatform()) throw CorvaneStateError("Bluetooth LE reconnection is not available on this platform");
}
