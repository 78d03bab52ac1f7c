/*
 * Checks the size before copying, so the copy never reads past data.
 */
#include "model/drivers/frame_assembler.h"

std::optional<Frame> FrameAssembler::push(const uint8_t* data, size_t size) {
    if (size < static_cast<size_t>(kFrameSize)) return std::nullopt;
    return Frame(data, data + kFrameSize);
}
