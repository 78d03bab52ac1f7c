#pragma once
// The request-key rule, header-only and on QtCore alone so that device simulators can share it.
#include <cstdint>

#include <QByteArray>
#include <QCryptographicHash>

#include "model/protocol/protocol_constants.h"

// The first counter value after an authentication reply carrying `seed` (bytes 4..7, big-endian).
inline int64_t counterFromSeed(uint32_t seed) { return static_cast<int64_t>(seed ^ kAuthSeedAdjustment); }

// The 16-bit key of the request numbered `counter`: the counter's low 32 bits as a signed number, its
// decimal text hashed with MD5, two agreed digest bytes.
inline int keyForCounter(int64_t counter) {
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(counter) & 0xFFFFFFFFu));
    const QByteArray text = QByteArray::number(low);
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Md5);
    return (static_cast<uint8_t>(digest[kKeyHighDigestIndex]) << 8) | static_cast<uint8_t>(digest[kKeyLowDigestIndex]);
}
