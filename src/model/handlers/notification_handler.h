#pragma once
// Decodes the unsolicited frames (notifications) of one transmitter session and reports each to every
// protocol listener; the link, battery and bus-reset notifications also act on session state.
#include <cstdint>
#include <functional>
#include <span>

#include <QString>

class CorvaneDevice;
class CorvaneProtocolListener;

class NotificationHandler {
public:
    explicit NotificationHandler(CorvaneDevice& device);

    void handleNotifyUsbBusReset(std::span<const uint8_t> frame);        // 0x03
    void handleNotifyStatus(std::span<const uint8_t> frame);             // 0x06 (throws on unknown status id)
    void handleNotifyReceiverConnect(std::span<const uint8_t> frame);    // 0x40
    void handleNotifyBatteryLevel(std::span<const uint8_t> frame);       // 0x41
    void handleNotifyVolume(std::span<const uint8_t> frame);             // 0x42
    void handleNotifySoundMode(std::span<const uint8_t> frame);          // 0x43
    void handleNotifyMicMute(std::span<const uint8_t> frame);            // 0x44 (ignored)
    void handleNotifyRearSpeakerVolume(std::span<const uint8_t> frame);  // 0x45
    void handleNotifyChatVolume(std::span<const uint8_t> frame);         // 0x46
    void handleNotifyBassLevel(std::span<const uint8_t> frame);          // 0x47
    void handleNotifySelector(std::span<const uint8_t> frame);           // 0x4C
    void handleNotifyVolumeBalance(std::span<const uint8_t> frame);      // 0x59

    // Delay of the check that ends an unanswered bus-reset episode.
    static constexpr int busResetCheckMillis = 15000;

private:
    using IntCallback = std::function<void(CorvaneProtocolListener&, const QString& uuid, int value)>;
    void _handleSimpleNotify(int value, const IntCallback& callback,
                             const std::function<void(int)>& afterExtract = {});
    void _notifyListeners(const IntCallback& callback, int value);

    CorvaneDevice& _device;
};
