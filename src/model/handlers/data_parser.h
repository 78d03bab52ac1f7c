#pragma once
// Small decoders of reply fields.
#include <cstdint>
#include <optional>
#include <span>

#include <QString>

#include "model/corvane_color.h"

class DataParser {
public:
    // An opaque colour from three percentages at pos..pos+2: each channel is ceil(percent * 255 / 100),
    // kept to 8 bits. Missing bytes read as 0.
    static CorvaneColor parseLedColor(std::span<const uint8_t> bytes, size_t pos);
    // Bytes first..last (inclusive) as strict UTF-8; nothing when they are missing or malformed.
    static std::optional<QString> decodeUtf8(std::span<const uint8_t> bytes, size_t first, size_t last);
};
