/*
 * Passes each kind of unsolicited frame to the device and to the protocol listeners. Plain value
 * notifications take byte 4, tell the device that the setting was reported, and reach the
 * listeners through _handleSimpleNotify and _notifyListeners. Status frames are first built into a
 * status object, which ReportedStatus visits on the device's behalf. Receiver connection changes
 * run the other way round, listeners first and device second. A bus reset opens an episode in the
 * manager that a delayed check may close.
 */
#include "model/handlers/notification_handler.h"

#include <algorithm>

#include "model/corvane_device.h"
#include "model/corvane_status.h"
#include "model/device_settings.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "platform/logger.h"
#include "platform/scheduler.h"

namespace {
// A frame too short to hold byte 4 reads as 0, so the handlers report the value 0 instead of
// dropping it.
int byte4(std::span<const uint8_t> f) { return f.size() > 4 ? f[4] : 0; }

// Tells the device which setting a status frame covers. Settings that arrive with a value pass it
// on; sound mode details and switches name just the request they answer.
class ReportedStatus : public CorvaneStatusVisitor {
public:
    explicit ReportedStatus(CorvaneDevice& device) : _device(device) {}
    // Status numbers count from 1 and the device's presets from 0, so number 1 is reported as
    // preset 0.
    void visit(const CorvaneStatusSoundCustom& s) override { _device.presetReported(s.no - 1); }
    void visit(const CorvaneStatusSoundModeDetail&) override {
        _device.settingReported(EnmCommand::setSoundModeAdvancedRequest);
    }
    void visit(const CorvaneStatusSoundCustomName&) override {}  // the name is read again, not reported
    void visit(const CorvaneStatusSetting& s) override { _device.settingReported(s.setting, s.value); }
    void visit(const CorvaneStatusSwitch& s) override { _device.settingReported(s.setting.request); }
    void visit(const UpdateFlashedProgress&) override {}

private:
    CorvaneDevice& _device;
};
}  // namespace

NotificationHandler::NotificationHandler(CorvaneDevice& device) : _device(device) {}

void NotificationHandler::handleNotifyUsbBusReset(std::span<const uint8_t>) {
    const QString uuid = _device.uuid();
    CorvaneManager& manager = _device.manager();
    // The capture stands for this one episode. The delayed check hands it back to checkMayEnd,
    // which tells whether the episode it was started for may still be ended.
    const UsbBusResetState::Capture capture = manager.busReset(uuid).setReset(uuid);
    manager.fanOut([&](CorvaneProtocolListener& l) { l.onNotifyUsbBusResetReceived(uuid, true); });

    // The check outlives the session if need be: it uses only the captured uuid and this device's episode, and
    // ends only the episode it was started for.
    scheduler().deadline(Millis(busResetCheckMillis), manager.timerContext(), [&manager, uuid, capture] {
        // Looked up again by uuid when the check fires, so no reference to the state has to stay
        // valid through the 15 seconds.
        auto& s = manager.busReset(uuid);
        if (!s.checkMayEnd(capture)) return;
        // Reset before the fan-out, so a listener that looks at the state during its call finds
        // the episode over.
        s.reset();
        manager.fanOut([&](CorvaneProtocolListener& l) {
            l.onNotifyUsbBusResetReceived(uuid, false);
            l.onDisconnected(QorDeviceType::transmitter, uuid);
        });
    });
}

void NotificationHandler::handleNotifyStatus(std::span<const uint8_t> frame) {
    const int id = byte4(frame);
    // Value bytes: frame bytes 5 to 63.
    const std::span<const uint8_t> value =
        frame.size() > 5 ? frame.subspan(5, std::min<size_t>(frame.size() - 5, 59)) : std::span<const uint8_t>{};
    // Built before anything is reported: an unknown id leaves by the exception with neither the
    // device nor a listener told.
    const CorvaneStatusPtr status = CorvaneStatus::build(id, value);  // throws for an unknown id
    ReportedStatus reported(_device);
    // The device learns of the change before the listeners do, so a listener that queries it in
    // its call meets the updated bookkeeping.
    status->accept(reported);
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onNotifyStatus(uuid, *status); });
}

void NotificationHandler::handleNotifyReceiverConnect(std::span<const uint8_t> frame) {
    const int bits = byte4(frame);
    const bool first = bits & 0x01;
    const bool second = bits & 0x02;
    // The top bit is inverted: set means that the first receiver is not the main one. For example
    // 0x82 gives first false, second true and isFirstMain false, while 0x03 gives all three true.
    const bool isFirstMain = (bits & 0x80) == 0;
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onNotifyReceiverConnectReceived(uuid, first, second, isFirstMain); });
    if (_device.isClosed()) return;  // a listener ended the session
    // Gets the raw bits, main flag included, rather than the three decoded values.
    _device.handleReceiverConnectionChange(bits);
}

void NotificationHandler::handleNotifyBatteryLevel(std::span<const uint8_t> frame) {
    // The battery manager takes the level before the fan-out, so a listener reading it there gets
    // the new level and not the previous one.
    _handleSimpleNotify(
        byte4(frame), [](CorvaneProtocolListener& l, const QString& uuid, int v) { l.onNotifyBatteryLevelReceived(uuid, v); },
        [this](int level) { _device.batteryManager.setBatteryLevel(level); });
}

void NotificationHandler::handleNotifyVolume(std::span<const uint8_t> frame) {
    // Only the request code goes to the device; the value itself is for the listeners.
    _device.settingReported(EnmCommand::setVolumeRequest);
    _handleSimpleNotify(byte4(frame), [](CorvaneProtocolListener& l, const QString& uuid, int v) { l.onNotifyVolumeReceived(uuid, v); });
}

void NotificationHandler::handleNotifySoundMode(std::span<const uint8_t> frame) {
    _device.settingReported(EnmCommand::setSoundModeRequest);
    _handleSimpleNotify(byte4(frame), [](CorvaneProtocolListener& l, const QString& uuid, int v) { l.onNotifySoundModeReceived(uuid, v); });
}

void NotificationHandler::handleNotifyMicMute(std::span<const uint8_t>) {}

void NotificationHandler::handleNotifyRearSpeakerVolume(std::span<const uint8_t> frame) {
    _device.settingReported(EnmCommand::setRearSpeakerVolumeRequest);
    _handleSimpleNotify(byte4(frame),
                        [](CorvaneProtocolListener& l, const QString& uuid, int v) { l.onNotifyRearSpeakerVolumeReceived(uuid, v); });
}

void NotificationHandler::handleNotifyChatVolume(std::span<const uint8_t> frame) {
    _device.settingReported(EnmCommand::setChatVolumeRequest);
    _handleSimpleNotify(byte4(frame), [](CorvaneProtocolListener& l, const QString& uuid, int v) { l.onNotifyChatVolumeReceived(uuid, v); });
}

void NotificationHandler::handleNotifyBassLevel(std::span<const uint8_t> frame) {
    _device.settingReported(EnmCommand::setBassLevelRequest);
    _handleSimpleNotify(byte4(frame), [](CorvaneProtocolListener& l, const QString& uuid, int v) { l.onNotifyBassLevelReceived(uuid, v); });
}

// A value setting reported by a notification of its own goes to the listeners as that setting's status.
void NotificationHandler::handleNotifySelector(std::span<const uint8_t> frame) {
    const DeviceValue& entry = device_settings::selector;
    // The raw byte is converted once, and the same converted value goes to the device and, inside
    // the status, to the listeners.
    const CorvaneStatusSetting status(entry, entry.fromStatusByte(byte4(frame)));
    _device.settingReported(entry, status.value);
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onNotifyStatus(uuid, status); });
}

void NotificationHandler::handleNotifyVolumeBalance(std::span<const uint8_t> frame) {
    _device.settingReported(EnmCommand::setVolumeBalanceRequest);
    _handleSimpleNotify(byte4(frame),
                        [](CorvaneProtocolListener& l, const QString& uuid, int v) { l.onNotifyVolumeBalanceReceived(uuid, v); });
}

// Runs afterExtract, when there is one, ahead of the listeners; handlers that need no extra step
// leave it empty.
void NotificationHandler::_handleSimpleNotify(int value, const IntCallback& callback, const std::function<void(int)>& afterExtract) {
    if (afterExtract) afterExtract(value);
    _notifyListeners(callback, value);
}

void NotificationHandler::_notifyListeners(const IntCallback& callback, int value) {
    // Copied before the fan-out, so the listeners called later still get the uuid if an earlier
    // one ends the session.
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { callback(l, uuid, value); });
}
