#pragma once
// The session's side of a firmware transfer: answers the device's block requests (0x62 one block, 0x65 blocks
// one after another, 1 ms apart) from the session's firmwareDataProvider and reports the transfer result
// (0x64) to its firmwareStatusCallback.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QObject>

#include "platform/scheduler.h"

class CorvaneDevice;

class FirmwareUpdateHandler {
public:
    static constexpr int pacingMillis = 1;

    explicit FirmwareUpdateHandler(CorvaneDevice& device) : _device(device) {}

    void handleFirmwareCommands(std::span<const uint8_t> frame);
    void handleFirmwareDataRequestRequest(std::span<const uint8_t> frame);
    void handleFirmwareDataRequestRequestV2(std::span<const uint8_t> frame);
    void handleUpdateStatus(std::span<const uint8_t> frame);

    ~FirmwareUpdateHandler();

private:
    void _sendBlocks(int target, int length, std::optional<std::vector<uint8_t>> block);
    CorvaneDevice& _device;
    // A streaming answer being paced: the block to write at the next tick (its timer holds it only weakly).
    struct Stream {
        std::optional<std::vector<uint8_t>> pending;
        TimerHandle timer;
    };
    std::vector<std::shared_ptr<Stream>> _streams;
};
