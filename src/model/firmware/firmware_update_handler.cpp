#include "model/firmware/firmware_update_handler.h"

#include <algorithm>

#include "model/corvane_device.h"
#include "model/protocol/frame.h"
#include "platform/logger.h"
#include "platform/scheduler.h"

namespace {
constexpr uint8_t kDataRequest = 0x62;
constexpr uint8_t kUpdateStatus = 0x64;
constexpr uint8_t kDataRequestV2 = 0x65;
// Code plus target and length / result bytes.
constexpr size_t kMinFirmwareFrame = 6;
}  // namespace

void FirmwareUpdateHandler::handleFirmwareCommands(std::span<const uint8_t> frame) {
    if (frame.size() < static_cast<size_t>(kRxMinFrame)) return;
    switch (frame[kRxCodeOffset]) {
        case kDataRequest: handleFirmwareDataRequestRequest(frame); break;
        case kDataRequestV2: handleFirmwareDataRequestRequestV2(frame); break;
        case kUpdateStatus: handleUpdateStatus(frame); break;
        default: break;
    }
}

void FirmwareUpdateHandler::handleFirmwareDataRequestRequest(std::span<const uint8_t> frame) {
    if (frame.size() < kMinFirmwareFrame) {
        logger().warning(QStringLiteral("firmware data request too short: %1 bytes").arg(frame.size()));
        return;
    }
    if (!_device.firmwareDataProvider) return;
    const int target = frame[4];
    auto block = _device.firmwareDataProvider(target, blockLength(frame[5]));
    if (block && !_device.setCommandSendFirmwareData(target, *block)) _writeFailed(target);
}

void FirmwareUpdateHandler::handleFirmwareDataRequestRequestV2(std::span<const uint8_t> frame) {
    if (frame.size() < kMinFirmwareFrame) {
        logger().warning(QStringLiteral("firmware data request too short: %1 bytes").arg(frame.size()));
        return;
    }
    if (!_device.firmwareDataProvider) return;
    const int target = frame[4];
    const int length = blockLength(frame[5]);
    _sendBlocks(target, length, _device.firmwareDataProvider(target, length));
}

// Writes the block and asks for the next one at once; then writes one block per tick of a 1-ms periodic timer,
// so the stream keeps one block per millisecond however long each write takes (the ticks stay on their grid;
// a late tick is not made up by a burst). Stops when the provider has nothing more, a write fails, the
// transfer is no longer running, or its image has ended.
void FirmwareUpdateHandler::_sendBlocks(int target, int length, std::optional<std::vector<uint8_t>> block) {
    if (!block) return;
    const quint64 image = _image;
    Provider provider = _device.firmwareDataProvider;
    if (!_device.setCommandSendFirmwareData(target, *block)) {
        _writeFailed(target);
        return;
    }
    if (image != _image || !provider) return;
    auto next = provider(target, length);
    if (!next) return;
    auto stream = std::make_shared<Stream>();
    stream->pending = std::move(next);
    stream->image = image;
    stream->provider = std::move(provider);
    // Paced on the event loop; the session is the context, so a destroyed session stops it.
    std::weak_ptr<Stream> weak = stream;
    stream->timer = scheduler().periodic(Millis(pacingMillis), &_device, [this, target, length, weak] {
        const auto s = weak.lock();
        if (!s) return;
        auto stop = [&] {
            s->pending.reset();
            s->timer.cancel();
            std::erase(_streams, s);
        };
        if (s->image != _image || !_device.firmwareUpdating() || !s->pending) {
            stop();
            return;
        }
        if (!_device.setCommandSendFirmwareData(target, *s->pending)) {
            stop();
            _writeFailed(target);
            return;
        }
        s->pending = s->provider(target, length);
        if (!s->pending) stop();
    });
    _streams.push_back(std::move(stream));
}

int FirmwareUpdateHandler::blockLength(int requested) { return std::min(requested, maxBlockLength); }

void FirmwareUpdateHandler::_writeFailed(int target) {
    logger().error(QStringLiteral("firmware data for target %1 could not be written").arg(target));
    if (_device.firmwareWriteFailedCallback) _device.firmwareWriteFailedCallback(target);
}

void FirmwareUpdateHandler::endImage() {
    ++_image;
    for (const auto& s : _streams) {
        s->pending.reset();
        s->timer.cancel();
    }
    _streams.clear();
}

FirmwareUpdateHandler::~FirmwareUpdateHandler() {
    for (const auto& s : _streams) s->timer.cancel();
}

void FirmwareUpdateHandler::handleUpdateStatus(std::span<const uint8_t> frame) {
    if (frame.size() < kMinFirmwareFrame) {
        logger().warning(QStringLiteral("firmware status too short: %1 bytes").arg(frame.size()));
        return;
    }
    // The image is over for the device: nothing more of it is written, whatever its streams still held.
    endImage();
    if (_device.firmwareStatusCallback) _device.firmwareStatusCallback(frame[4], frame[5]);
    _device.setFirmwareUpdating(false);
}
