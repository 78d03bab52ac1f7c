/*
 * Plays the device's side of a firmware update on a virtual device. A start frame opens a new
 * image record and, if the script says so, is answered with a request for data; data frames fill
 * the latest record until its expected total is reached, and then a status goes out. The script
 * decides which answers are sent and when failures strike, while the callbacks let a test watch or
 * step in.
 */
#include "support/firmware_responder.h"

#include <algorithm>

#include <QByteArray>
#include <QCryptographicHash>

namespace {
constexpr int kStart = 0x60;
constexpr int kDataRequest = 0x62;
constexpr int kData = 0x63;
constexpr int kStatus = 0x64;
constexpr int kDataRequestV2 = 0x65;
constexpr int kReboot = 0x70;
constexpr int kStatusNotification = 0x06;
constexpr int kFlashProgressId = 0x57;

uint8_t byteOf(int v) { return static_cast<uint8_t>(v & 0xFF); }
}  // namespace

bool FirmwareResponder::Image::md5Matches() const {
    // Only the first length bytes are hashed, so padding received after the payload doesn't count.
    // Too little data is a mismatch.
    if (data.size() < length) return false;
    const QByteArray payload(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(length));
    const QByteArray digest = QCryptographicHash::hash(payload, QCryptographicHash::Md5);
    return std::equal(md5.begin(), md5.end(), reinterpret_cast<const uint8_t*>(digest.constData()));
}

FirmwareResponder::FirmwareResponder(VirtualDevice& device) : _device(device) {
    // The callback is looked up at each frame, so it may be set after construction. The handlers
    // capture this, so the responder must not move or go while the device can call them.
    auto handled = [this](int code) {
        if (onFrameHandled) onFrameHandled(code);
    };
    _device.setHandler(kStart, [this, handled](VirtualDevice&, const VirtualDevice::Request& r) {
        onStart(r);
        handled(kStart);
    });
    _device.setHandler(kData, [this, handled](VirtualDevice&, const VirtualDevice::Request& r) {
        onData(r);
        handled(kData);
    });
    _device.setHandler(kReboot, [this, handled](VirtualDevice&, const VirtualDevice::Request& r) {
        onReboot(r);
        handled(kReboot);
    });
}

void FirmwareResponder::clearRecord() {
    // The script stays as it is, but its block thresholds count from zero again.
    _images.clear();
    _reboots.clear();
    _blockCount = 0;
}

void FirmwareResponder::onStart(const VirtualDevice::Request& r) {
    Image image;
    image.startPayload = r.payload;
    const auto& p = r.payload;
    // Missing bytes read as 0, so a short start frame is still recorded.
    auto at = [&](size_t i) -> uint8_t { return i < p.size() ? p[i] : 0; };
    image.target = at(0);
    for (size_t i = 0; i < 3; ++i) image.version[i] = at(1 + i);
    image.paddingByte = at(4);
    image.length = (uint32_t(at(5)) << 24) | (uint32_t(at(6)) << 16) | (uint32_t(at(7)) << 8) | uint32_t(at(8));
    for (size_t i = 0; i < 16; ++i) image.md5[i] = at(9 + i);
    const auto total = script.totals.find(image.target);
    // A scripted total wins; otherwise a length of 1000 with padding 24 expects 1024 bytes. The
    // sum is 64-bit so that a length near the 32-bit limit can't wrap.
    image.expectedTotal = total != script.totals.end() ? total->second : int64_t(image.length) + image.paddingByte;
    _images.push_back(std::move(image));
    if (onImageStarted) onImageStarted(_images.back());
    if (!script.answerStart) return;
    _device.reply(r);
    // Checked here as well as after blocks, so a threshold of 0 takes effect right after the start
    // reply.
    armWriteFailure();
    Image& started = _images.back();
    if (started.expectedTotal <= 0) {  // nothing to ask for
        finishImage(started);
        return;
    }
    if (script.requestData) requestData(requestTargetFor(started), script.requestLength, script.streaming);
}

void FirmwareResponder::requestData(int target, int length, bool streaming) {
    _device.sendFrame(streaming ? kDataRequestV2 : kDataRequest, {byteOf(target), byteOf(length)});
}

void FirmwareResponder::sendStatus(int target, int result) {
    _device.sendFrame(kStatus, {byteOf(target), byteOf(result)});
}

void FirmwareResponder::sendFlashProgress(int percent) {
    _device.sendFrame(kStatusNotification, {byteOf(kFlashProgressId), byteOf(percent)});
}

void FirmwareResponder::onData(const VirtualDevice::Request& r) {
    Block block;
    block.target = r.payload.empty() ? 0 : r.payload[0];
    block.declaredLength = r.payload.size() > 1 ? r.payload[1] : 0;
    if (r.payload.size() > 2) block.bytes.assign(r.payload.begin() + 2, r.payload.end());
    ++_blockCount;
    if (_images.empty()) return;  // data before any start: recorded in the request log only
    Image& image = _images.back();
    if (image.statusSent) ++image.blocksAfterEnd;
    // Whatever arrives is kept, even if it differs from the declared length or comes after the
    // end.
    image.data.insert(image.data.end(), block.bytes.begin(), block.bytes.end());
    image.blocks.push_back(std::move(block));
    if (script.unplugAfterBlocks >= 0 && _blockCount >= script.unplugAfterBlocks) {
        // Reset so that it fires once. The block is recorded, but gets neither a request nor a
        // status.
        script.unplugAfterBlocks = -1;
        if (unplug) unplug();
        else _device.unplug();
        return;
    }
    armWriteFailure();
    if (image.statusSent) return;
    // True means the callback has dealt with the next request itself, so none is sent here.
    // Streaming needs none per block either.
    const bool asked = onBlockReceived && onBlockReceived(image);
    if (static_cast<int64_t>(image.data.size()) < image.expectedTotal) {
        if (!asked && !script.streaming && script.requestData)
            requestData(requestTargetFor(image), script.requestLength, false);
        return;
    }
    finishImage(image);
}

void FirmwareResponder::armWriteFailure() {
    // The count runs across images, not per image, and a negative threshold means off.
    if (script.failWriteAfterBlocks < 0 || _blockCount < script.failWriteAfterBlocks) return;
    script.failWriteAfterBlocks = -1;
    _device.failWrites(1);
}

void FirmwareResponder::finishImage(Image& image) {
    // Set even when no status is sent, so later blocks count as coming after the end.
    image.statusSent = true;
    int result = script.statusResult;
    // A failed digest turns only a result of 1 into 0; other scripted results go out unchanged.
    if (result == 1 && script.checkDigest && !image.md5Matches()) result = 0;
    if (script.sendStatus) image.statusResult = result;
    if (onImageReceived) onImageReceived(image);
    if (!script.sendStatus) return;
    sendStatus(script.statusTarget.value_or(image.target), result);
    if (script.flashTargets.count(image.target))
        for (int percent : {0, 50, 100}) sendFlashProgress(percent);
}

void FirmwareResponder::onReboot(const VirtualDevice::Request& r) {
    // A reboot frame without payload is recorded as -1, which no payload byte can be.
    _reboots.push_back(r.payload.empty() ? -1 : r.payload[0]);
    if (onRebootReceived) onRebootReceived(_reboots.back());
    if (script.answerReboot) _device.reply(r);
}
