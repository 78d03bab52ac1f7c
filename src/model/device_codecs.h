#pragma once
// The byte layouts the device uses in more than one frame, each read and written here only: the sound-mode
// enable flags (initial information, sound-mode detail status, the enable-and-order request), the sound-mode
// detail (status 0x53) and a custom preset (reply 0x49, statuses 0x50..0x52, request 0x34).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/protocol/frame.h"

namespace device_codecs {

// Enable flags by mode id in two bytes: bits 0-5 of the first are modes 0-5, bits 0-2 of the second modes
// 6-8 (the custom modes); twelve-mode devices add modes 9 and 10 in bits 6 and 7 of the first and mode 11 in
// bit 3 of the second. No other bit is read or written.
struct SoundModeFlags {
    static constexpr size_t nineModes = 9;
    static constexpr size_t twelveModes = 12;
    // `count` flags (9 or 12) from the two bytes.
    static std::vector<bool> decode(uint8_t first, uint8_t second, size_t count);
    // The two bytes of nine flags, or of twelve (any other size: the twelve-mode layout of the flags it has).
    static std::array<uint8_t, 2> encode(const std::vector<bool>& flags);
};

// The sound-mode detail a device reports: two flag bytes, then twelve mode ids in display order.
struct SoundModeDetail {
    static constexpr size_t size = 14;
    std::vector<bool> enable;     // twelve flags, or nine once fitted
    std::vector<int64_t> order;   // twelve ids, or nine once fitted

    // Nothing from fewer than 14 bytes.
    static std::optional<SoundModeDetail> decode(std::span<const uint8_t> payload);
    // The detail for a nine-mode device: its nine flags and the ids 0..8 in their order. The twelve ids are
    // usable when the ids below 9 among them are 0..8 once each (the others, such as 9, 10 and 11, anywhere
    // between), or when the first nine are 0..8 once each and the last three are 0 (the nine-mode request's
    // layout, zero-padded); anything else is nothing.
    std::optional<SoundModeDetail> fittedToNineModes() const;
};

// A custom preset: its number 1..3, 24 gain steps, the base sound-mode id. 26 bytes.
struct PresetLayout {
    static constexpr size_t size = 26;
    static constexpr size_t gainCount = 24;
    int number = 0;
    std::vector<int> gains;
    int baseModeId = 0;

    // Nothing from fewer than 26 bytes.
    static std::optional<PresetLayout> decode(std::span<const uint8_t> bytes);
    // The request payload: number, each gain rounded (halves away from zero), the base id.
    static Payload encode(int number, const std::vector<double>& gains, int baseModeId);
};

}  // namespace device_codecs
