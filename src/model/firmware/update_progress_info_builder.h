#pragma once
// The images of one update run: those still to send, the one being sent with its transferred bytes, and
// those already sent.
#include <optional>
#include <vector>

#include "model/firmware/firmware_image.h"

class UpdateProgressInfoBuilder {
public:
    explicit UpdateProgressInfoBuilder(std::vector<FirmwareImage> images) : remainingImages(std::move(images)) {}

    // Moves the running image to the finished ones and starts the next; none when all are done.
    const FirmwareImage* nextUpdate();
    // Adds n transferred bytes, at most up to the running image's total.
    void updatePosition(qint64 n);
    // Transferred bytes in per cent of the total, truncated; 100 when the total is 0 (nothing left to send).
    int getProgressPercent() const;

    std::vector<FirmwareImage> remainingImages;
    std::vector<FirmwareImage> finishedImages;
    std::optional<FirmwareImage> runningImage;
    qint64 runningImageTotalLength = 0;        // data length of the running image, padding included
    qint64 runningImageTransferredLength = 0;  // bytes of it handed to the device so far
};
