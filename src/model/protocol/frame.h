#pragma once
// Byte containers of the wire protocol. A Frame is what travels in one HID report (without the report id);
// a Payload is the list of request values, each sent as its low 8 bits.
#include <cstddef>
#include <cstdint>
#include <vector>

using Frame = std::vector<uint8_t>;
using Payload = std::vector<int>;

// Offsets of an incoming frame: 0 and 1 are not interpreted, 2 is the payload length N, 3 the command code,
// the payload starts at 4, and the checksum follows it.
inline constexpr int kRxLengthOffset = 2;
inline constexpr int kRxCodeOffset = 3;
inline constexpr int kRxPayloadOffset = 4;
// The smallest frame that is matched or dispatched at all.
inline constexpr int kRxMinFrame = 4;

// Byte at offset i of a frame, or 0 when the frame is shorter (handlers read fixed offsets).
inline int frameByte(const Frame& frame, size_t i) { return i < frame.size() ? frame[i] : 0; }
