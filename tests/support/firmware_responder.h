#pragma once
// The device side of a firmware transfer, scripted per test: answers the start command (0x61 or silence),
// asks for the image's data (0x65 streaming or 0x62 one block at a time, with a chosen length and target),
// records every data block (0x63) and checks the total and the digest field against what arrived, reports the
// result (0x64 with a chosen result and target; failure, as a device does, when the bytes do not match the
// digest of the start command), sends flash progress (status 0x57 at 0, 50, 100) after chosen images, records
// and answers the reboot request (0x71), and can unplug itself or fail a write in the middle of a transfer.
// QtCore and std only, so tools/hidsim can drive it too.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QString>

#include "support/virtual_device.h"

class FirmwareResponder {
public:
    struct Script {
        bool answerStart = true;           // 0x61 for each 0x60; false: silence
        bool requestData = true;           // ask for the data once the start is answered
        bool streaming = true;             // 0x65 once (true) or 0x62 before every block (false)
        int requestLength = 250;           // L of the requests, 0..255
        std::optional<int> requestTarget;  // target named in the requests; none: the announced one
        bool sendStatus = true;            // 0x64 once the whole image has arrived
        int statusResult = 1;
        // A success is reported only for an image whose bytes match the digest of its start command (else
        // result 0), as a device that checks what it flashes does.
        bool checkDigest = true;
        std::optional<int> statusTarget;   // target named in 0x64; none: the announced one
        std::set<int> flashTargets;        // after these images' status: flash progress 0, 50, 100
        bool answerReboot = true;          // 0x71 for each 0x70
        int unplugAfterBlocks = -1;        // unplug the device once this many blocks of the run arrived
        int failWriteAfterBlocks = -1;     // the host's next write fails once this many blocks of the run arrived
        // Bytes the device expects per target (payload plus padding); without an entry, the payload length
        // plus the padding byte of the start command (exact while the padding is under 256 bytes).
        std::map<int, int64_t> totals;
    };

    struct Block {
        int target = 0;
        int declaredLength = 0;        // byte 1 of the data frame
        std::vector<uint8_t> bytes;    // the block itself
    };

    struct Image {
        int target = 0;
        std::array<uint8_t, 3> version{};
        int paddingByte = 0;
        uint32_t length = 0;           // payload length
        std::array<uint8_t, 16> md5{};
        std::vector<uint8_t> startPayload;  // the 25 bytes as received
        std::vector<Block> blocks;
        std::vector<uint8_t> data;     // every block's bytes, in order
        bool statusSent = false;
        int statusResult = -1;         // the result byte the device reported for it (-1 before its status)
        int blocksAfterEnd = 0;        // data blocks that came after the device ended the image
        // The digest of the first `length` bytes received equals the md5 field (only once that many arrived).
        bool md5Matches() const;
        int64_t expectedTotal = 0;
    };

    explicit FirmwareResponder(VirtualDevice& device);
    FirmwareResponder(const FirmwareResponder&) = delete;
    FirmwareResponder& operator=(const FirmwareResponder&) = delete;

    Script script;
    // How the device leaves the bus for unplugAfterBlocks; by default the virtual device's own unplug. A bus that
    // lists its devices (tools/hidsim) puts its own unplug here, so the device is no longer listed either.
    std::function<void()> unplug;

    const std::vector<Image>& images() const { return _images; }
    const std::vector<int>& reboots() const { return _reboots; }
    int blockCount() const { return _blockCount; }
    void clearRecord();

    // Device actions outside the script (hidsim commands, tests).
    void requestData(int target, int length, bool streaming);
    void sendStatus(int target, int result);
    void sendFlashProgress(int percent);
    // The target of the image being received, or -1 before the first start.
    int currentTarget() const { return _images.empty() ? -1 : _images.back().target; }

    // Called once an image is complete (its status queued or due); hidsim prints a line from it.
    std::function<void(const Image&)> onImageReceived;
    // Called for each data block once it is recorded, before the device asks for more: a test's device acts
    // here (asks again, in another form, reports a status). True when it asked for the data itself, so the
    // request that a device asking one block at a time sends after each block is left out.
    std::function<bool(Image&)> onBlockReceived;
    // Called for each start command (0x60) and each reboot request (0x70, its payload byte or -1), before the
    // answer; hidsim prints a line from each.
    std::function<void(const Image&)> onImageStarted;
    std::function<void(int value)> onRebootReceived;
    // Called once each firmware frame of the host (start 0x60, data 0x63, reboot 0x70) is handled.
    std::function<void(int code)> onFrameHandled;

private:
    void onStart(const VirtualDevice::Request& r);
    void onData(const VirtualDevice::Request& r);
    void onReboot(const VirtualDevice::Request& r);
    void finishImage(Image& image);
    void armWriteFailure();
    int requestTargetFor(const Image& image) const { return script.requestTarget.value_or(image.target); }

    VirtualDevice& _device;
    std::vector<Image> _images;
    std::vector<int> _reboots;
    int _blockCount = 0;
};
