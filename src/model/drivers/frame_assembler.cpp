#include "model/drivers/frame_assembler.h"

#include <algorithm>

std::optional<Frame> FrameAssembler::push(const uint8_t* data, size_t size) {
    const size_t room = kFrameSize - _buffer.size();
    const size_t take = std::min(room, size);
    _buffer.insert(_buffer.end(), data, data + take);
    if (_buffer.size() < static_cast<size_t>(kFrameSize)) return std::nullopt;
    Frame done;
    done.swap(_buffer);
    return done;
}
