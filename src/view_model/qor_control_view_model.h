#pragma once
// The control view-model: holds the selected device's record for the screens, turns the screens' actions into
// device requests and the device events into record changes, runs the connection check after an
// authentication and raises the connection message bars. The registry stays the store of record: every change
// goes into it first and is published only when it concerns the selected device.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "model/corvane_color.h"
#include "model/corvane_model.h"
#include "model/managers/corvane_protocol_listener.h"
#include "platform/scheduler.h"
#include "platform/state_holder.h"
#include "services/ui_feedback_service.h"

class CorvaneListManager;
class CorvaneManager;
class DeviceSettingsRepository;
class GlobalStateManager;
class MessageBarHost;
class StateHolders;
class ThemeDataNotifier;

// One connection check in progress (changed in place).
struct ConnectionUnderChecking {
    QorConnectionState transmitterConnectionState = QorConnectionState::connected;
    bool firstNeckspeakerConnected = false;
    bool secondNeckspeakerConnected = false;
    bool isFirstNeckspeakerMain = false;
    // Which connection made this check; only the timer of that connection's authentication applies it.
    quint64 generation = 0;
    // A link notification arrived during the check; its flags win over the record's.
    bool linkNotified = false;
};

// Everything the view-model works with; a null member means the process-wide one.
struct QorControlViewModelDependencies {
    StateHolders* stateHolders = nullptr;
    CorvaneListManager* registry = nullptr;
    CorvaneManager* manager = nullptr;
    DeviceSettingsRepository* deviceSettings = nullptr;
    GlobalStateManager* globalState = nullptr;
    // The theme holder to rebuild; null: themeDataProvider().
    ThemeDataNotifier* theme = nullptr;
    // The firmware-update screens' state; empty: firmwareUpdateServiceProvider().
    std::function<FirmwareUpdateState()> firmwareState;
};

class QorControlViewModel : public CorvaneProtocolListener {
public:
    static constexpr Millis connectionCheckDelay{3000};
    // A diagnostic-log download with no block for this long has stalled (longer than the 3-s response check).
    static constexpr Millis defaultLogStallTime{10000};
    void setLogStallTime(Millis t) { _logStallTime = t; }
    Millis logStallTime() const { return _logStallTime; }

    using Dependencies = QorControlViewModelDependencies;

    explicit QorControlViewModel(Dependencies deps = {});
    // Leaves the device manager's listeners (the process-wide view-model is never destroyed).
    ~QorControlViewModel() override;
    QorControlViewModel(const QorControlViewModel&) = delete;
    QorControlViewModel& operator=(const QorControlViewModel&) = delete;

    StateHolder<CorvaneModelPtr>& holder() { return _state; }
    const CorvaneModelPtr& state() { return _state.value(); }

    // The home page of the latest build; message bars are shown on it. Null: none is shown.
    void setHomeContext(MessageBarHost* host);
    MessageBarHost* homeContext() const;
    bool isNeckspeakerNotFoundBarShown = false;

    // --- state, selection and the update rule ---
    void refreshScreen(const CorvaneModelPtr& record, const QString& uuid);
    void forceRefreshScreen();
    void selectCorvane(const QString& uuid);

    // --- operations with a device choice ("" = the selected device) ---
    void updateVolume(double value, bool sendRequest = false, const QString& uuid = {});
    void updateSpeakerBalance(double value, bool sendRequest = false, const QString& uuid = {});
    void updateBassLevel(double value, bool sendRequest = false, const QString& uuid = {});
    void updateChatVolume(double value, bool sendRequest = false, const QString& uuid = {});
    void updateVolumeBalance(double value, bool sendRequest = false, const QString& uuid = {});
    void updateVirtualSurround(bool value, bool sendRequest = false, const QString& uuid = {});
    void updateSoundMode(const SoundModePtr& mode, bool sendRequest = false, const QString& uuid = {});
    void updateSelector(Selector value, bool sendRequest = false, const QString& uuid = {});
    void updateCecOnOff(bool value, bool sendRequest = false, const QString& uuid = {});
    void updateChatInputSelector(ChatSelector value, bool sendRequest = false, const QString& uuid = {});
    void updateBtAutoConnect(bool value, bool sendRequest = false, const QString& uuid = {});
    void updateUsbAudioDelay(double ms, bool sendRequest = false, const QString& uuid = {});
    void updateHdmiAudioDelay(double ms, bool sendRequest = false, const QString& uuid = {});
    void updateTvAudioDelay(double ms, bool sendRequest = false, const QString& uuid = {});
    void updateLighting(bool value, bool sendRequest = false, const QString& uuid = {});
    void updatePowerOnSound(bool value, bool sendRequest = false, const QString& uuid = {});
    void updateAutoOffDuration(double minutes, bool sendRequest = false, const QString& uuid = {});
    void updateLedIndex(int64_t index, bool sendRequest = false, const QString& uuid = {});
    void updateCustomEqName(int slot, const QString& name, bool sendRequest = false, const QString& uuid = {});
    void updatePrimaryColor(const CorvaneColor& left, const CorvaneColor& right, int64_t ledIndex,
                            bool sendRequest = false, const QString& uuid = {});
    void updatePrimaryColorSetting(int64_t ledIndex, Side side, double level, bool sendRequest = false,
                                   const QString& uuid = {});
    void updateTransmitterConnectionState(QorConnectionState newState, bool sendRequest = false,
                                          const QString& uuid = {});
    void updateNeckspeakerVersion(const QString& mcu, const QString& skyworks, const QString& intelligo,
                                  const QString& uuid, int clientId = 0);

    // --- operations on the selected device ---
    void updateAutoOff(bool value);
    void updateOPSoundLevel(double level);
    void updateSoundModeEnable(int position, bool enabled);
    void updateSoundModeOrder(const std::vector<int64_t>& order);
    void updateCustomEqValue(int band, double value);
    void updateCustomEqValueFrontRear(int band, double value);
    void copyToCustomEq(int slot);
    void updateCustomEqValueRearFollowFront();
    void updateDisplayBothFrontRearEq(bool value);
    void updateNewFirmwareAvailable(bool value);
    void updateNewFirmwareAvailableButtonVisible(bool value);
    // The chat-selector reply names its device; "" is the selected one.
    void updateCurrentChatSelector(ChatSelector value, const QString& uuid = {});
    void getPrimaryColor();
    void skyworksPairing();
    void blinkLed(int n);
    void getDiagnosticInfoRequest(const QString& filePath);
    // Reconnects the selected device's Bluetooth LE link; there is none on desktop platforms, where it fails
    // at once (CorvaneStateError).
    void bleReconnect();

    // --- read-only helpers on the published state ---
    double getEqValue(int band);
    QString getSoundModeName(int modeId);

    // --- helpers of the device events ---
    void updateCustomEq(int slot, const std::vector<int>& values, const SoundModePtr& baseSoundMode,
                        const QString& uuid);
    void updateTransmitterVersion(const QString& nxp, const QString& skyworks, const QString& dsp,
                                  const QString& hdmi, const QString& bluetooth, const QString& bluetoothAddress,
                                  const QString& uuid, Region region = Region::common);
    void updateNeckspeakerConnected(bool first, bool second, bool firstIsMain, const QString& uuid);
    void updateBluetoothMode(BluetoothMode mode, const QString& uuid);
    void updateCurrentAudioChannel(AudioChannel channel, const QString& uuid);
    void updateBatteryLevel(int64_t level, const QString& uuid);
    void updateUsbBusReset(bool active, const QString& uuid);
    void updateSoundModeOrderEnable(std::span<const uint8_t> payload, const QString& uuid);
    void updateCustomEqValueFrontRearAll(std::span<const uint8_t> payload, const QString& uuid);
    void requestToGetCustomEqName(int no, const QString& uuid);
    // The brightness level 0..4 whose table colour lies nearest (sum of channel distances); ties: the lower.
    static int _findNearestLevel(const CorvaneColor& colour, int64_t ledIndex, Side side, Model model, Region region);

    // --- device events ---
    void onConnected(QorDeviceType type, const QString& uuid) override;
    void onDisconnected(QorDeviceType type, const QString& uuid) override;
    void onAuthenticationResponseReceived(const QString& uuid) override;
    void onGetInitialInformationResponseReceived(const CorvaneModelPtr& model) override;
    void onGetTransmitterVersionResponseReceived(const QString& uuid, const QString& nxp, const QString& skyworks,
                                                 const QString& dsp, Region region) override;
    void onGetTransmitterVersionVRM40ResponseReceived(const QString& uuid, const QString& nxp,
                                                      const QString& skyworks, const QString& dsp,
                                                      const QString& hdmi, const QString& bluetooth,
                                                      const QString& bluetoothAddress) override;
    void onGetNeckspeakerVersionResponseReceived(const QString& uuid, QorDeviceType via, const QString& mcu,
                                                 const QString& skyworks, const QString& intelligo,
                                                 int clientId) override;
    void onGetPresetNameResponseReceived(const QString& uuid, int presetIndex, const QString& name) override;
    void onGetPresetParameterResponseReceived(const QString& uuid, int presetIndex, const std::vector<int>& gains,
                                              int baseModeId) override;
    void onGetPrimaryColorResponseReceived(const QString& uuid, const CorvaneColor& left,
                                           const CorvaneColor& right) override;
    void onSetChatSelectorResponseReceived(const QString& uuid, ChatSelector setting, ChatSelector current) override;
    void onNotifyLogDownloading(int progress) override;
    void onNotifyStatus(const QString& uuid, const CorvaneStatus& status) override;
    void onNotifyVolumeReceived(const QString& uuid, int value) override;
    void onNotifySoundModeReceived(const QString& uuid, int modeId) override;
    void onNotifyRearSpeakerVolumeReceived(const QString& uuid, int value) override;
    void onNotifyChatVolumeReceived(const QString& uuid, int value) override;
    void onNotifyVolumeBalanceReceived(const QString& uuid, int value) override;
    void onNotifyBassLevelReceived(const QString& uuid, int value) override;
    void onNotifySelectorReceived(const QString& uuid, Selector selector) override;
    void onNotifyBatteryLevelReceived(const QString& uuid, int level) override;
    void onNotifyReceiverConnectReceived(const QString& uuid, bool first, bool second, bool isFirstMain) override;
    void onNotifyUsbBusResetReceived(const QString& uuid, bool active) override;

    // The connection checks in progress, by uuid (compared exactly).
    const std::map<QString, ConnectionUnderChecking>& connectionChecks() const { return _connectionUnderCheckingMaps; }

    // What the feedback service reads and calls.
    const FeedbackEnvironment& feedbackEnvironment() const { return _feedback; }

private:
    void _initializeState();
    CorvaneModelPtr _findCorvaneByUuid(const QString& uuid) const;
    int _findCorvaneIndexByUuid(const QString& uuid) const;
    void _followSelection();
    // The update rule: the registry's record for uuid, the change, then refreshScreen. A null result stores
    // nothing. Failures (unknown uuid, bad index) are logged; nothing changes.
    void _update(const char* what, const QString& uuid, const std::function<CorvaneModelPtr(const CorvaneModelPtr&)>& change);
    // Runs an operation, logging a failure instead of letting it escape into the caller's event loop.
    void _guard(const char* what, const std::function<void()>& fn);
    bool _isSelected(const QString& uuid);
    bool _onControlPage();
    void _updateTheme();
    void _applyConnectionCheck(const QString& uuid, quint64 generation);
    void _markLumenfallConnected();

    Dependencies _deps;
    StateHolders& _holders;
    CorvaneListManager& _registry;
    CorvaneManager& _manager;
    DeviceSettingsRepository& _deviceSettings;
    GlobalStateManager& _globalState;
    FeedbackEnvironment _feedback;

    MessageBarHost* _homeContext = nullptr;
    QPointer<QObject> _homeContextObject;
    bool _homeContextIsObject = false;

    StateHolder<CorvaneModelPtr> _state;
    // True while the stored selection names no known device (the first known one is shown meanwhile).
    bool _selectionProvisional = false;
    std::map<QString, ConnectionUnderChecking> _connectionUnderCheckingMaps;
    quint64 _nextCheckGeneration = 0;
    QObject _timerContext;
    Millis _logStallTime = defaultLogStallTime;
    TimerHandle _logStall;
    std::weak_ptr<CorvaneDevice> _logDevice;
    void _restartLogStallTimer();
};

// The one view-model of the run, made at the first read; the firmware update service is made right after it,
// so both listen before discovery starts.
QorControlViewModel& qorControlViewModelProvider();
