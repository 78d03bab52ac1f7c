#pragma once
// The device events of every USB session. Every callback does nothing unless a listener overrides it; the
// producers (discovery, the session, the reply and notification handlers) fan each event out to the listeners
// of the manager they report to, in registration order. A uuid argument is the uuid of the session that produced it.
#include <vector>

#include <QString>

#include "model/corvane_color.h"
#include "model/corvane_model.h"
#include "model/model_enums.h"

class CorvaneStatus;

class CorvaneProtocolListener {
public:
    virtual ~CorvaneProtocolListener() = default;

    // USB endpoint appeared (a transmitter once it is opened, a USB neck speaker before) / is gone or could not
    // be opened.
    virtual void onConnected(QorDeviceType /*type*/, const QString& /*uuid*/) {}
    virtual void onDisconnected(QorDeviceType /*type*/, const QString& /*uuid*/) {}
    // A listed transmitter that cannot be opened, and why (never reported connected meanwhile);
    // HidOpenFailure::none once it opened or left the list.
    virtual void onOpenFailure(QorDeviceType /*type*/, const QString& /*uuid*/, HidOpenFailure /*failure*/) {}

    // Replies.
    virtual void onAuthenticationResponseReceived(const QString& /*uuid*/) {}
    virtual void onGetInitialInformationResponseReceived(const CorvaneModelPtr& /*model*/) {}
    virtual void onGetTransmitterVersionResponseReceived(const QString& /*uuid*/, const QString& /*nxp*/,
                                                         const QString& /*skyworks*/, const QString& /*dsp*/,
                                                         Region /*region*/) {}
    virtual void onGetTransmitterVersionVRM40ResponseReceived(const QString& /*uuid*/, const QString& /*nxp*/,
                                                              const QString& /*skyworks*/, const QString& /*dsp*/,
                                                              const QString& /*hdmi*/, const QString& /*bluetooth*/,
                                                              const QString& /*bluetoothAddress*/) {}
    virtual void onGetNeckspeakerVersionResponseReceived(const QString& /*uuid*/, QorDeviceType /*via*/,
                                                         const QString& /*mcu*/, const QString& /*skyworks*/,
                                                         const QString& /*intelligo*/, int /*clientId*/) {}
    virtual void onGetPresetNameResponseReceived(const QString& /*uuid*/, int /*presetIndex*/,
                                                 const QString& /*name*/) {}
    virtual void onGetPresetParameterResponseReceived(const QString& /*uuid*/, int /*presetIndex*/,
                                                      const std::vector<int>& /*gains*/, int /*baseModeId*/) {}
    virtual void onGetPrimaryColorResponseReceived(const QString& /*uuid*/, const CorvaneColor& /*left*/,
                                                   const CorvaneColor& /*right*/) {}
    // Carries the uuid of the session that received the reply, so it applies to that device.
    virtual void onSetChatSelectorResponseReceived(const QString& /*uuid*/, ChatSelector /*setting*/,
                                                   ChatSelector /*current*/) {}
    // One diagnostic-log block was stored; progress 0 to 100.
    virtual void onNotifyLogDownloading(int /*progress*/) {}
    // The diagnostic log could not be stored (a block or the finished file not written); the download ended.
    virtual void onLogDownloadFailed() {}

    // Notifications.
    virtual void onNotifyStatus(const QString& /*uuid*/, const CorvaneStatus& /*status*/) {}
    virtual void onNotifyVolumeReceived(const QString& /*uuid*/, int /*value*/) {}
    virtual void onNotifySoundModeReceived(const QString& /*uuid*/, int /*modeId*/) {}
    virtual void onNotifyRearSpeakerVolumeReceived(const QString& /*uuid*/, int /*value*/) {}
    virtual void onNotifyChatVolumeReceived(const QString& /*uuid*/, int /*value*/) {}
    virtual void onNotifyVolumeBalanceReceived(const QString& /*uuid*/, int /*value*/) {}
    virtual void onNotifyBassLevelReceived(const QString& /*uuid*/, int /*value*/) {}
    virtual void onNotifyBatteryLevelReceived(const QString& /*uuid*/, int /*level*/) {}
    virtual void onNotifyReceiverConnectReceived(const QString& /*uuid*/, bool /*first*/, bool /*second*/,
                                                 bool /*isFirstMain*/) {}
    virtual void onNotifyUsbBusResetReceived(const QString& /*uuid*/, bool /*active*/) {}
};
