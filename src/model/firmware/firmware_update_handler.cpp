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
    _endStreams(target);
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
    _endStreams(target);
    _sendBlocks(target, blockLength(frame[5]));
}

// Writes the first block at once, then one block per tick of a 1-ms periodic timer, so the stream keeps one
// block per millisecond however long each write takes (the ticks stay on their grid; a late tick is not made up
// by a burst). Each block is taken from the provider just before it is written, never held across a tick: a
// stream that is stopped between two ticks has taken nothing it did not write, so the stream that replaces it
// goes on from the next byte. Stops when the provider has nothing more, a write fails, the transfer is no longer
// running, or its image has ended.
void FirmwareUpdateHandler::_sendBlocks(int target, int length) {
    const quint64 image = _image;
    Provider provider = _device.firmwareDataProvider;
    auto block = provider(target, length);
    if (!block) return;
    if (!_device.setCommandSendFirmwareData(target, *block)) {
        _writeFailed(target);
        return;
    }
    if (image != _image) return;
    auto stream = std::make_shared<Stream>();
    stream->target = target;
    stream->image = image;
    stream->provider = std::move(provider);
    // Paced on the event loop; the session is the context, so a destroyed session stops it.
    std::weak_ptr<Stream> weak = stream;
    stream->timer = scheduler().periodic(Millis(pacingMillis), &_device, [this, target, length, weak] {
        const auto s = weak.lock();
        if (!s) return;
        auto stop = [&] {
            s->timer.cancel();
            std::erase(_streams, s);
        };
        if (s->image != _image || !_device.firmwareUpdating()) {
            stop();
            return;
        }
        const auto next = s->provider(target, length);
        if (!next) {
            stop();
            return;
        }
        if (!_device.setCommandSendFirmwareData(target, *next)) {
            stop();
            _writeFailed(target);
        }
    });
    _streams.push_back(std::move(stream));
}

void FirmwareUpdateHandler::_endStreams(int target) {
    std::erase_if(_streams, [target](const std::shared_ptr<Stream>& s) {
        if (s->target != target) return false;
        s->timer.cancel();
        return true;
    });
}

int FirmwareUpdateHandler::blockLength(int requested) { return std::min(requested, maxBlockLength); }

void FirmwareUpdateHandler::_writeFailed(int target) {
    logger().error(QStringLiteral("firmware data for target %1 could not be written").arg(target));
    if (_device.firmwareWriteFailedCallback) _device.firmwareWriteFailedCallback(target);
}

void FirmwareUpdateHandler::endImage() {
    ++_image;
    for (const auto& s : _streams) s->timer.cancel();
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
