#pragma once
// Takes 64-byte frames from the reads of a HID handle. On hidraw one read is one input report, so a read of
// at least 64 bytes is a frame (its first 64; the rest of that read is dropped) and a shorter one is a report
// that never completes: it is dropped after its read, never joined with a later report.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/protocol/frame.h"
#include "model/protocol/protocol_constants.h"

class FrameAssembler {
public:
    // Takes the bytes of one read; returns the frame they make, or nothing for a short report.
    std::optional<Frame> push(const uint8_t* data, size_t size);
};
