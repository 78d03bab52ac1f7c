/*
 * Takes firmware images off a list one at a time: nextUpdate makes the front image the running one
 * and zeroes its count, and updatePosition and getProgressPercent then refer to that image alone.
 */
#include "model/firmware/update_progress_info_builder.h"

#include <algorithm>

const FirmwareImage* UpdateProgressInfoBuilder::nextUpdate() {
    if (runningImage) finishedImages.push_back(*runningImage);
    runningImage.reset();
    runningImageTotalLength = 0;
    runningImageTransferredLength = 0;
    if (remainingImages.empty()) return nullptr;
    runningImage = remainingImages.front();
    remainingImages.erase(remainingImages.begin());
    runningImageTotalLength = runningImage->data().size();
    // Points into the optional itself, so the next call changes or ends what the caller holds.
    return &*runningImage;
}

void UpdateProgressInfoBuilder::updatePosition(qint64 n) {
    runningImageTransferredLength = std::min(runningImageTransferredLength + std::max<qint64>(n, 0), runningImageTotalLength);
}

int UpdateProgressInfoBuilder::getProgressPercent() const {
    if (runningImageTotalLength <= 0) return 100;
    // 999 of 1000 bytes is 99.9, shown as 99.
    return static_cast<int>(static_cast<double>(runningImageTransferredLength) * 100.0 /
                            static_cast<double>(runningImageTotalLength));
}
