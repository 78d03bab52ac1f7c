#pragma once
// Sound modes: fixed equaliser presets and the three custom slots (ids 6, 7, 8), with the mode lists of
// each model and edition.
#include <memory>
#include <vector>

#include <QString>

#include "model/model_enums.h"

struct CorvaneModel;

// An immutable mode. No equality of its own: two modes are the same only when they are the same object.
struct SoundMode {
    QString name;
    bool isCustom = false;
    std::vector<int> eq;  // 24 gain steps 0..24, 12 flat; 0..11 front, 12..23 rear
    int value = 0;        // mode id sent to and received from the device

    // A fixed preset with the given 24-step curve.
    static std::shared_ptr<const SoundMode> preset(std::vector<int> eq, int id, QString name);
    // A custom slot with a flat curve.
    static std::shared_ptr<const SoundMode> custom(int id, QString name);

    // Custom slot number: value - 6 for ids 6..8, else 0.
    int customNo() const;
    // "SoundMode(3, Cinema)".
    QString toString() const;
};

using SoundModePtr = std::shared_ptr<const SoundMode>;

class SoundModeFactory {
public:
    // A new list of 12 new modes: the presets of the model and edition (the product table's), then the slots.
    static std::vector<SoundModePtr> createFor(Model model, Region region);

private:
    static std::vector<SoundModePtr> _createBasePresets();
    static std::vector<SoundModePtr> _createVRM20Presets();
    static std::vector<SoundModePtr> _createVRM40Presets();
    static std::vector<SoundModePtr> _createVRM20XDuskmirePresets();
};

class SoundModeUtils {
public:
    // Name to show for the record's current mode: "" without a mode, the preset's name for a custom mode
    // (the mode's own name while that preset has not arrived), otherwise the mode's name.
    static QString getCurrentSoundModeName(const CorvaneModel& model);
};
