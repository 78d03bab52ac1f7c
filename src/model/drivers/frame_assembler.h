#pragma once
// Collects 64-byte frames from partial reads: bytes are appended in order; when 64 are present the frame is
// complete and the rest of that read is dropped.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/protocol/frame.h"
#include "model/protocol/protocol_constants.h"

class FrameAssembler {
public:
    // Adds the bytes of one read; returns the frame it completes, if any.
    std::optional<Frame> push(const uint8_t* data, size_t size);
    size_t pending() const { return _buffer.size(); }
    void clear() { _buffer.clear(); }

private:
    Frame _buffer;
};
