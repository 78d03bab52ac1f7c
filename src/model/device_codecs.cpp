#include "model/device_codecs.h"

#include <algorithm>
#include <cmath>

namespace device_codecs {

namespace {
// Where each mode id's flag lives: (byte 0 or 1, bit).
constexpr std::array<std::pair<int, int>, 12> kFlagBits{{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5},
                                                        {1, 0}, {1, 1}, {1, 2}, {0, 6}, {0, 7}, {1, 3}}};
}  // namespace

std::vector<bool> SoundModeFlags::decode(uint8_t first, uint8_t second, size_t count) {
    const uint8_t bytes[2] = {first, second};
    std::vector<bool> flags;
    for (size_t id = 0; id < count && id < kFlagBits.size(); ++id)
        flags.push_back((bytes[kFlagBits[id].first] >> kFlagBits[id].second) & 1);
    return flags;
}

std::array<uint8_t, 2> SoundModeFlags::encode(const std::vector<bool>& flags) {
    std::array<uint8_t, 2> bytes{0, 0};
    const size_t count = flags.size() == nineModes ? nineModes : std::min(flags.size(), kFlagBits.size());
    for (size_t id = 0; id < count; ++id)
        if (flags[id]) bytes[kFlagBits[id].first] |= static_cast<uint8_t>(1u << kFlagBits[id].second);
    return bytes;
}

std::optional<SoundModeDetail> SoundModeDetail::decode(std::span<const uint8_t> payload) {
    if (payload.size() < size) return std::nullopt;
    SoundModeDetail d;
    d.enable = SoundModeFlags::decode(payload[0], payload[1], SoundModeFlags::twelveModes);
    d.order.assign(payload.begin() + 2, payload.begin() + size);
    return d;
}

std::optional<SoundModeDetail> SoundModeDetail::fittedToNineModes() const {
    constexpr int64_t nine = SoundModeFlags::nineModes;
    // The ids below 9 of the given ids, when they are 0..8 once each.
    auto nineIds = [](auto begin, auto end) -> std::optional<std::vector<int64_t>> {
        std::vector<int64_t> ids;
        bool seen[nine] = {};
        for (auto it = begin; it != end; ++it) {
            if (*it < 0 || *it >= nine) continue;
            if (seen[*it]) return std::nullopt;
            seen[*it] = true;
            ids.push_back(*it);
        }
        if (ids.size() != static_cast<size_t>(nine)) return std::nullopt;
        return ids;
    };
    if (order.size() != SoundModeFlags::twelveModes || enable.size() < static_cast<size_t>(nine)) return std::nullopt;
    std::optional<std::vector<int64_t>> ids = nineIds(order.begin(), order.end());
    if (!ids && std::all_of(order.begin() + nine, order.end(), [](int64_t id) { return id == 0; }))
        ids = nineIds(order.begin(), order.begin() + nine);
    if (!ids) return std::nullopt;
    SoundModeDetail fitted;
    fitted.enable.assign(enable.begin(), enable.begin() + nine);
    fitted.order = std::move(*ids);
    return fitted;
}

std::optional<PresetLayout> PresetLayout::decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < size) return std::nullopt;
    PresetLayout p;
    p.number = bytes[0];
    p.gains.assign(bytes.begin() + 1, bytes.begin() + 1 + gainCount);
    p.baseModeId = bytes[1 + gainCount];
    return p;
}

Payload PresetLayout::encode(int number, const std::vector<double>& gains, int baseModeId) {
    Payload payload{number};
    for (double v : gains) payload.push_back(static_cast<int>(std::lround(v)));
    payload.push_back(baseModeId);
    return payload;
}

}  // namespace device_codecs
