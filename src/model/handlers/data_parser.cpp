/*
 * Turns raw reply bytes into colours and text, checking positions against the span so that a short
 * frame gives zeros or nothing instead of a read past its end.
 */
#include "model/handlers/data_parser.h"

#include <QStringDecoder>

CorvaneColor DataParser::parseLedColor(std::span<const uint8_t> bytes, size_t pos) {
    auto channel = [&](size_t i) -> uint32_t {
        const uint32_t percent = i < bytes.size() ? bytes[i] : 0;
        // Adding 99 rounds up: 50 gives (12750 + 99) / 100 = 128 and 100 gives 255. Above 100 the
        // mask wraps, so 101 gives 258, kept as 2.
        return ((percent * 255 + 99) / 100) & 0xFF;
    };
    const uint32_t argb = 0xFF000000u | (channel(pos) << 16) | (channel(pos + 1) << 8) | channel(pos + 2);
    return CorvaneColor::fromArgb(argb);
}

std::optional<QString> DataParser::decodeUtf8(std::span<const uint8_t> bytes, size_t first, size_t last) {
    if (last < first || last >= bytes.size()) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView view(reinterpret_cast<const char*>(bytes.data() + first), static_cast<qsizetype>(last - first + 1));
    QString text = decoder.decode(view);
    if (decoder.hasError()) return std::nullopt;
    return text;
}
