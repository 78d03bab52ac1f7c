#pragma once
// The session's side of a firmware transfer: answers the device's block requests (0x62 one block, 0x65 blocks
// one after another, 1 ms apart) from the session's firmwareDataProvider and reports the transfer result
// (0x64) to its firmwareStatusCallback.
//
// A device may ask for blocks of up to 255 bytes, but a data frame carries at most maxBlockLength of them (its
// payload holds the target and the length byte too): a longer request is answered with blocks of
// maxBlockLength, and the device goes on by what arrived. A data frame that cannot be written is reported to
// the session's firmwareWriteFailedCallback and nothing more of that answer is sent.
//
// One stream per image: a new data request (either form) for the target being streamed stops that stream before
// it is answered, so two loops never take blocks from the image side by side; a request for another target is
// left to the provider to judge. A stream of blocks belongs to the image it was asked for: it ends when that
// image's status arrives, when the next image is announced, or when the run ends (endImage), whichever comes
// first. The device-wide updating flag cannot tell images apart (the next image's start reply sets it again),
// so a tick that runs late never writes a block of one image into the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QObject>

#include "model/protocol/protocol_constants.h"
#include "platform/scheduler.h"

class CorvaneDevice;

class FirmwareUpdateHandler {
public:
    static constexpr int pacingMillis = 1;
    // Block bytes one data frame carries: the largest payload less the target and length bytes.
    static constexpr int maxBlockLength = kMaxPayload - 2;

    explicit FirmwareUpdateHandler(CorvaneDevice& device) : _device(device) {}

    void handleFirmwareCommands(std::span<const uint8_t> frame);
    void handleFirmwareDataRequestRequest(std::span<const uint8_t> frame);
    void handleFirmwareDataRequestRequestV2(std::span<const uint8_t> frame);
    void handleUpdateStatus(std::span<const uint8_t> frame);
    // Ends every stream of the image being sent. Called by the session before each start command, on each
    // status and by the updater when its run ends.
    void endImage();
    // The block length a request for `requested` bytes is answered with (at most maxBlockLength).
    static int blockLength(int requested);

    ~FirmwareUpdateHandler();

private:
    void _sendBlocks(int target, int length);
    // Stops the streams that answer requests for target.
    void _endStreams(int target);
    void _writeFailed(int target);
    CorvaneDevice& _device;
    using Provider = std::function<std::optional<std::vector<uint8_t>>(int target, int length)>;
    // A streaming answer being paced (its timer holds it only weakly): the target it answers, the image it
    // belongs to and that image's provider.
    struct Stream {
        TimerHandle timer;
        int target = 0;
        quint64 image = 0;
        Provider provider;
    };
    std::vector<std::shared_ptr<Stream>> _streams;
    quint64 _image = 0;  // bumped by endImage: the streams of earlier images are over
};
