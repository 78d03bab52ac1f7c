/*
 * Builds outgoing frames, matches incoming ones against the replies still awaited, and turns bytes
 * into log text. The helpers hold no state of their own: the caller owns the waiting queue, which
 * matching shortens in place. Outgoing and incoming layouts differ, as an outgoing frame has its
 * code at offset 4 and an incoming one at offset 3.
 */
#include "model/protocol/protocol_utils.h"

#include <algorithm>

#include <QStringList>

#include "model/protocol/protocol_key.h"
#include "platform/logger.h"

int ProtocolUtils::calculateKey(int64_t counter) { return keyForCounter(counter); }

// The leading :: selects the free function; without it the member would call itself without end.
int64_t ProtocolUtils::counterFromSeed(uint32_t seed) { return ::counterFromSeed(seed); }

uint8_t ProtocolUtils::checksum(const uint8_t* data, size_t size) {
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i) sum += data[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

Frame ProtocolUtils::buildFrame(int key, int code, const Payload& payload) {
    const size_t n = payload.size();
    // Five bytes before the payload and one checksum after it. Key 0x1234, code 0x22 and payload
    // {10} give 12 34 02 01 22 0a 75.
    Frame f(n + 6);
    f[0] = static_cast<uint8_t>((key >> 8) & 0xFF);
    f[1] = static_cast<uint8_t>(key & 0xFF);
    f[2] = kTxFixedByte;
    // Holds N modulo 256, so the payload must stay within kMaxPayload for the stated length to be
    // true.
    f[3] = static_cast<uint8_t>(n & 0xFF);
    f[4] = static_cast<uint8_t>(code & 0xFF);
    for (size_t i = 0; i < n; ++i) f[5 + i] = static_cast<uint8_t>(payload[i] & 0xFF);
    f[5 + n] = checksum(f.data(), 5 + n);
    return f;
}

QString ProtocolUtils::byteText(int byte) {
    return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0'));
}

QString ProtocolUtils::hexText(const uint8_t* data, size_t size) {
    QString out;
    out.reserve(static_cast<qsizetype>(size * 3));
    for (size_t i = 0; i < size; ++i) {
        if (i) out += QLatin1Char(' ');
        out += byteText(data[i]);
    }
    return out;
}

QString ProtocolUtils::maskedHexText(const uint8_t* data, size_t size, size_t maskFrom, size_t maskCount) {
    QString out;
    out.reserve(static_cast<qsizetype>(size * 3));
    for (size_t i = 0; i < size; ++i) {
        if (i) out += QLatin1Char(' ');
        // Testing i >= maskFrom first keeps the unsigned subtraction from wrapping; a maskCount of
        // 0 masks nothing.
        out += i >= maskFrom && i - maskFrom < maskCount ? QStringLiteral("**") : byteText(data[i]);
    }
    return out;
}

QString ProtocolUtils::codeList(const std::vector<int>& codes) {
    QStringList parts;
    for (int c : codes) parts << byteText(c);
    return parts.join(QLatin1Char(' '));
}

bool ProtocolUtils::isReplyRequested(const Frame& frame, std::vector<int>& responseWaitingQueue) {
    if (logger().enabled(Logger::Level::debug))
        logger().debug(QStringLiteral("awaited replies: [%1]").arg(codeList(responseWaitingQueue)));
    if (frame.size() < static_cast<size_t>(kRxMinFrame)) {
        logger().warning(QStringLiteral("frame too short to match a reply: %1 bytes").arg(frame.size()));
        return false;
    }
    const int code = frame[kRxCodeOffset];
    const auto it = std::find(responseWaitingQueue.begin(), responseWaitingQueue.end(), code);
    if (it == responseWaitingQueue.end()) return false;
    // Removes one entry only, so a code awaited twice needs two replies.
    responseWaitingQueue.erase(it);
    return true;
}

void ProtocolUtils::logReceivedData(const Frame& frame) {
    if (frame.size() < 3) {
        logger().warning(QStringLiteral("received frame shorter than 3 bytes"));
        if (logger().enabled(Logger::Level::debug))
            logger().debug(QStringLiteral("received: %1").arg(hexText(frame)));
        return;
    }
    // Four bytes before the payload plus the checksum: a stated length of 2 means 7 bytes, and the
    // dump leaves out whatever follows them.
    const size_t stated = static_cast<size_t>(frame[kRxLengthOffset]) + 5;
    if (logger().enabled(Logger::Level::debug)) {
        // The authentication reply's bytes 4..7 are the key seed: never logged.
        const bool seed = frame.size() >= 4 && frame[kRxCodeOffset] == commandValue(EnmCommand::authenticationResponse);
        logger().debug(QStringLiteral("received: %1")
                           .arg(maskedHexText(frame.data(), std::min(frame.size(), stated), kRxPayloadOffset,
                                              seed ? 4 : 0)));
    }
    if (frame.size() < 4) {
        logger().warning(QStringLiteral("received frame shorter than 4 bytes"));
    } else if (logger().enabled(Logger::Level::debug)) {
        logger().debug(QStringLiteral("received code: %1").arg(byteText(frame[kRxCodeOffset])));
    }
    if (frame.size() < stated)
        logger().warning(QStringLiteral("received frame shorter than stated: expected %1 bytes, received %2")
                             .arg(stated)
                             .arg(frame.size()));
}

std::vector<int> ProtocolUtils::xorDeobfuscate(const std::vector<int>& bytes, int mask) {
    std::vector<int> out(bytes.size());
    // XOR undoes itself, so the same mask also restores the input: 0x5A ^ 0x0F = 0x55, and 0x55 ^
    // 0x0F = 0x5A.
    std::transform(bytes.begin(), bytes.end(), out.begin(), [mask](int b) { return b ^ mask; });
    return out;
}
