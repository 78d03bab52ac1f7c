#pragma once
// One custom equaliser preset. No equality of its own: two presets are the same only as the same object.
#include <memory>
#include <vector>

#include <QString>

#include "model/sound_mode.h"

struct CorvaneModel;

struct CustomEq {
    QString name;                // at most 128 UTF-8 bytes on the device
    std::vector<double> values;  // 24 gain steps 0..24, 12 flat; 0..11 front, 12..23 rear
    SoundModePtr baseSoundMode;  // the mode it was derived from; its id travels with the preset

    // The three flat presets "Custom1".."Custom3" based on the record's mode with id 0.
    static std::vector<std::shared_ptr<const CustomEq>> defaults(const CorvaneModel& model);
    // "CustomEq(Custom1)".
    QString toString() const;
};

using CustomEqPtr = std::shared_ptr<const CustomEq>;
