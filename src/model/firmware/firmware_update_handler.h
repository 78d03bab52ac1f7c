#pragma once
// The session's side of a firmware transfer: answers the device's block requests (0x62 one block, 0x65 blocks
// one after another, 1 ms apart) from the session's firmwareDataProvider and reports the transfer result
// (0x64) to its firmwareStatusCallback.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QObject>

class CorvaneDevice;

class FirmwareUpdateHandler {
public:
    static constexpr int pacingMillis = 1;

    explicit FirmwareUpdateHandler(CorvaneDevice& device) : _device(device) {}

    void handleFirmwareCommands(std::span<const uint8_t> frame);
    void handleFirmwareDataRequestRequest(std::span<const uint8_t> frame);
    void handleFirmwareDataRequestRequestV2(std::span<const uint8_t> frame);
    void handleUpdateStatus(std::span<const uint8_t> frame);

private:
    void _sendBlocks(int target, int length, std::optional<std::vector<uint8_t>> block);
    CorvaneDevice& _device;
};
