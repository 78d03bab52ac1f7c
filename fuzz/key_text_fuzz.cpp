// Feeds arbitrary bytes to the reader of the key text (the key file's content or the keyring's entry). It never
// crashes; it accepts exactly the texts that are, white space around them aside, base64 of 32 bytes, and then
// gives those bytes; a text it refuses leaves the key as it was. The input's first 32 bytes, written as the
// store writes a key and wrapped in white space taken from the input, read back as the same key.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "platform/encrypted_store.h"

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    std::array<unsigned char, 32> key;
    key.fill(0xA5);
    const bool ok = decodeKey(text, key);
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    check(ok == (decoded && decoded.decoded.size() == 32));
    if (ok) {
        check(std::equal(key.begin(), key.end(), reinterpret_cast<const unsigned char*>(decoded.decoded.constData())));
    } else {
        check(std::all_of(key.begin(), key.end(), [](unsigned char b) { return b == 0xA5; }));
    }

    if (size >= 32) {
        const QByteArray bytes = text.left(32);
        QByteArray written = bytes.toBase64();
        static const char space[] = {' ', '\t', '\n', '\r', '\v', '\f'};
        for (size_t i = 32; i < size && i < 40; ++i) {
            const char c = space[data[i] % sizeof space];
            if (data[i] & 0x80) written.prepend(c);
            else written.append(c);
        }
        std::array<unsigned char, 32> back{};
        check(decodeKey(written, back));
        check(std::equal(back.begin(), back.end(), reinterpret_cast<const unsigned char*>(bytes.constData())));
    }
    return 0;
}
