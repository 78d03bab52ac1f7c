#pragma once
// Small copy-on-write edits of a device record shared by the view-model's user actions and its device-event
// applier: each returns a new record (or a new preset list) and never touches the one it was given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "model/corvane_color.h"
#include "model/corvane_device.h"
#include "model/corvane_model.h"
#include "platform/logger.h"

namespace record_edits {

inline CorvaneModelPtr copyWith(const CorvaneModelPtr& record, const std::function<void(CorvaneModel&)>& change) {
    auto next = std::make_shared<CorvaneModel>(*record);
    change(*next);
    return next;
}

// Copies of the presets, each with its own values list, so the old record is never touched.
inline std::vector<CustomEqPtr> copyPresets(const std::vector<CustomEqPtr>& presets) {
    std::vector<CustomEqPtr> out;
    out.reserve(presets.size());
    for (const auto& p : presets) out.push_back(p ? std::make_shared<CustomEq>(*p) : std::make_shared<CustomEq>());
    return out;
}

inline std::shared_ptr<CustomEq> mutablePreset(std::vector<CustomEqPtr>& presets, size_t slot) {
    auto p = std::make_shared<CustomEq>(*presets[slot]);
    presets[slot] = p;
    return p;
}

// The record's session when it is live; null when there is none or it has closed, so nothing is sent to a
// session that ended (a record keeps its old session until the new one reads the initial information).
inline CorvaneDevice* liveSession(const CorvaneModelPtr& record) {
    if (!record || !record->corvaneDevice || record->corvaneDevice->isClosed()) return nullptr;
    return record->corvaneDevice.get();
}

inline bool isCustomMode(const SoundMode& m) { return m.value >= 6 && m.value <= 8; }

// Whether some front band differs from its rear band (NaN counts as different); false below 24 values.
inline bool halvesDiffer(const std::vector<double>& v) {
    if (v.size() < 24) return false;
    for (size_t j = 0; j < 12; ++j)
        if (!(v[j] == v[j + 12])) return true;
    return false;
}

// The 8-bit channel value as the percentage the device takes (truncated toward zero).
inline double percent(double channel) {
    const long c8 = std::lround(std::clamp(std::isnan(channel) ? 0.0 : channel, 0.0, 1.0) * 255.0);
    return std::trunc(static_cast<double>(c8) / 255.0 * 100.0);
}

inline void sendColours(CorvaneDevice& d, const CorvaneColor& left, const CorvaneColor& right, int64_t ledIndex) {
    d.setPrimaryColorRequest(percent(left.red), percent(left.green), percent(left.blue), percent(right.red),
                             percent(right.green), percent(right.blue), static_cast<int>(ledIndex));
}

// The record with one preset renamed; null (nothing to store) for a slot the record does not hold.
inline CorvaneModelPtr withPresetName(const CorvaneModelPtr& r, int slot, const QString& name) {
    if (slot < 0 || static_cast<size_t>(slot) >= r->customEq.size() || !r->customEq[static_cast<size_t>(slot)]) {
        logger().warning(QStringLiteral("updateCustomEqName: no preset %1").arg(slot));
        return nullptr;
    }
    auto presets = copyPresets(r->customEq);
    mutablePreset(presets, static_cast<size_t>(slot))->name = name;
    return r->updateCustomEq(std::move(presets));
}

inline CorvaneModelPtr withPrimaryColors(const CorvaneModelPtr& r, const CorvaneColor& left,
                                         const CorvaneColor& right) {
    return copyWith(r, [&](CorvaneModel& m) {
        m.leftPrimaryColor = left;
        m.rightPrimaryColor = right;
    });
}

}  // namespace record_edits
