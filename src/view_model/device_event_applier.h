#pragma once
// The device events of every device, applied to its record: each callback stores what the device reported
// through the update rule and never sends it back. Only the selected device's changes are published. The
// connection events also drive the connection check and its message bars.
#include <cstdint>
#include <span>
#include <vector>

#include <QString>

#include "model/corvane_color.h"
#include "model/corvane_model.h"
#include "model/managers/corvane_protocol_listener.h"

class ConnectionCheck;
class DeviceSelection;
class LogDownloadWatch;
class PublishedFirmwareSource;
class StateHolders;

class DeviceEventApplier : public CorvaneProtocolListener {
public:
    // published: what reported firmware versions are compared with.
    DeviceEventApplier(DeviceSelection& selection, ConnectionCheck& check, LogDownloadWatch& log, StateHolders& holders,
                       const PublishedFirmwareSource& published);
    DeviceEventApplier(const DeviceEventApplier&) = delete;
    DeviceEventApplier& operator=(const DeviceEventApplier&) = delete;

    void onConnected(QorDeviceType type, const QString& uuid) override;
    void onOpenFailure(QorDeviceType type, const QString& uuid, HidOpenFailure failure) override;
    void onDisconnected(QorDeviceType type, const QString& uuid) override;
    void onAuthenticationResponseReceived(const QString& uuid) override;
    void onGetInitialInformationResponseReceived(const CorvaneModelPtr& model) override;
    void onGetTransmitterVersionResponseReceived(const QString& uuid, const QString& nxp, const QString& skyworks,
                                                 const QString& dsp, Region region) override;
    void onGetTransmitterVersionVRM40ResponseReceived(const QString& uuid, const QString& nxp, const QString& skyworks,
                                                      const QString& dsp, const QString& hdmi, const QString& bluetooth,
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
    void onLogDownloadFailed() override;
    void onNotifyStatus(const QString& uuid, const CorvaneStatus& status) override;
    void onNotifyVolumeReceived(const QString& uuid, int value) override;
    void onNotifySoundModeReceived(const QString& uuid, int modeId) override;
    void onNotifyRearSpeakerVolumeReceived(const QString& uuid, int value) override;
    void onNotifyChatVolumeReceived(const QString& uuid, int value) override;
    void onNotifyVolumeBalanceReceived(const QString& uuid, int value) override;
    void onNotifyBassLevelReceived(const QString& uuid, int value) override;
    void onNotifyBatteryLevelReceived(const QString& uuid, int level) override;
    void onNotifyReceiverConnectReceived(const QString& uuid, bool first, bool second, bool isFirstMain) override;
    void onNotifyUsbBusResetReceived(const QString& uuid, bool active) override;

    // --- what the events store, each through the update rule with the reporting device's uuid ---
    // A preset the device reported; differing halves turn the combined equaliser display off.
    void updateCustomEq(int slot, const std::vector<int>& values, const SoundModePtr& baseSoundMode,
                        const QString& uuid);
    // The versions, and a TK-VRM20X edition's name and its edition-connected flag.
    void updateTransmitterVersion(const QString& nxp, const QString& skyworks, const QString& dsp, const QString& hdmi,
                                  const QString& bluetooth, const QString& bluetoothAddress, const QString& uuid,
                                  Region region = Region::common);
    void updateSoundModeOrderEnable(std::span<const uint8_t> payload, const QString& uuid);
    void updateCustomEqValueFrontRearAll(std::span<const uint8_t> payload, const QString& uuid);
    // Asks the device for the name of preset no (1 to 3); the name comes back as a preset-name reply.
    void requestToGetCustomEqName(int no, const QString& uuid);
    // The brightness level 0..4 whose table colour lies nearest (sum of channel distances); ties: the lower.
    static int _findNearestLevel(const CorvaneColor& colour, int64_t ledIndex, Side side, Model model, Region region);

private:
    // A record field replaced by the reported value.
    template <class T>
    void _store(const char* what, const QString& uuid, T CorvaneModel::*field, T value);

    DeviceSelection& _selection;
    ConnectionCheck& _check;
    LogDownloadWatch& _log;
    StateHolders& _holders;
    const PublishedFirmwareSource& _published;
};
