#pragma once
// Static helpers of the wire protocol: request keys, frame building, reply matching, receive logging,
// address unmasking and byte texts.
#include <cstdint>
#include <vector>

#include <QString>

#include "model/protocol/enm_command.h"
#include "model/protocol/frame.h"

class ProtocolUtils {
public:
    // The 16-bit key of one request numbered `counter` (the agreed digest rule).
    static int calculateKey(int64_t counter);
    // First counter value seeded by an authentication reply's bytes 4..7 (big-endian).
    static int64_t counterFromSeed(uint32_t seed);

    // Outgoing frame: key high, key low, 0x02, N, code, payload, checksum (low 8 bits of the sum of all
    // bytes before it). Payload values keep their low 8 bits.
    static Frame buildFrame(int key, int code, const Payload& payload);
    // Low 8 bits of the sum of the bytes.
    static uint8_t checksum(const uint8_t* data, size_t size);

    // Removes the first entry equal to the frame's code (byte 3) from the queue; false for frames under 4
    // bytes (logged).
    static bool isReplyRequested(const Frame& frame, std::vector<int>& responseWaitingQueue);
    // Logs a received frame (debug dump, warnings for short frames); no effect on processing.
    static void logReceivedData(const Frame& frame);

    static std::vector<int> xorDeobfuscate(const std::vector<int>& bytes, int mask);

    // "0a": two lower-case hex digits.
    static QString byteText(int byte);
    // Byte texts joined with single blanks.
    static QString hexText(const uint8_t* data, size_t size);
    static QString hexText(const Frame& frame) { return hexText(frame.data(), frame.size()); }
    // Like hexText, but bytes maskFrom .. maskFrom + maskCount - 1 are written as "**" (key material).
    static QString maskedHexText(const uint8_t* data, size_t size, size_t maskFrom, size_t maskCount);
    static QString codeList(const std::vector<int>& codes);
};
