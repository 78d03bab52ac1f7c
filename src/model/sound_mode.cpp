/*
 * Builds the list of sound modes for a model and region and finds the name to show for a record's
 * current mode. createFor asks the product table which set applies, and one of three builders puts
 * together presets and custom slots. Each call makes new mode objects, so modes from two lists are
 * never the same object. A mode's id, not its position, identifies it, since one of the lists is
 * not in id order.
 */
#include "model/sound_mode.h"

#include "model/corvane_model.h"
#include "model/product_identity.h"

namespace {

// A 24-step curve whose rear half repeats the 12 front values.
std::vector<int> curve(std::initializer_list<int> front) {
    // Entry k and entry k + 12 are equal: the sixth value of fps(), 20, stands at 5 and at 17. The
    // 24 steps come out only if exactly 12 values are passed; nothing checks this.
    std::vector<int> c(front);
    c.insert(c.end(), front.begin(), front.end());
    return c;
}

std::vector<int> rpg() { return curve({16, 16, 16, 16, 12, 12, 12, 12, 12, 16, 16, 16}); }
std::vector<int> fps() { return curve({16, 16, 16, 16, 12, 20, 16, 20, 16, 16, 16, 16}); }
std::vector<int> voice() { return curve({2, 6, 9, 11, 12, 16, 16, 16, 12, 12, 12, 12}); }
std::vector<int> cinema() { return curve({11, 20, 24, 20, 12, 12, 16, 16, 12, 12, 16, 20}); }
std::vector<int> music() { return curve({16, 24, 24, 20, 12, 12, 12, 12, 12, 16, 20, 20}); }
std::vector<int> stereo40() { return curve({11, 13, 15, 14, 14, 15, 12, 12, 13, 12, 12, 12}); }
std::vector<int> flat() { return std::vector<int>(24, 12); }
std::vector<int> horror() { return curve({12, 23, 22, 20, 12, 12, 12, 14, 14, 12, 18, 19}); }
std::vector<int> live() { return curve({12, 21, 19, 17, 17, 14, 12, 12, 12, 15, 18, 20}); }
std::vector<int> sports() { return curve({12, 12, 16, 16, 16, 16, 16, 16, 12, 11, 20, 24}); }
std::vector<int> anime() { return curve({10, 13, 16, 15, 13, 14, 16, 15, 12, 12, 11, 10}); }

void addCustomSlots(std::vector<SoundModePtr>& list) {
    // customNo and getCurrentSoundModeName test for the ids 6 to 8, so the ids here must stay in
    // step with them.
    list.push_back(SoundMode::custom(6, QStringLiteral("Custom1")));
    list.push_back(SoundMode::custom(7, QStringLiteral("Custom2")));
    list.push_back(SoundMode::custom(8, QStringLiteral("Custom3")));
}

void addLiveSportsAnime(std::vector<SoundModePtr>& list) {
    // With nine modes already in the list, these land at positions 9 to 11, equal to their ids.
    list.push_back(SoundMode::preset(live(), 9, QStringLiteral("Live")));
    list.push_back(SoundMode::preset(sports(), 10, QStringLiteral("Sports")));
    list.push_back(SoundMode::preset(anime(), 11, QStringLiteral("Anime")));
}

}  // namespace

SoundModePtr SoundMode::preset(std::vector<int> eq, int id, QString name) {
    // Filled through a non-const pointer; the return converts it to a pointer to const, after
    // which the holders cannot change the mode.
    auto m = std::make_shared<SoundMode>();
    m->name = std::move(name);
    m->isCustom = false;
    m->eq = std::move(eq);
    m->value = id;
    return m;
}

SoundModePtr SoundMode::custom(int id, QString name) {
    auto m = std::make_shared<SoundMode>();
    m->name = std::move(name);
    m->isCustom = true;
    m->eq = flat();
    m->value = id;
    return m;
}

// Id 6 gives 0, id 8 gives 2. An id outside the range gives 0 as well, so a caller must check the
// id before it uses the result as a slot.
int SoundMode::customNo() const {
    return value >= 6 && value <= 8 ? value - 6 : 0;
}

QString SoundMode::toString() const {
    return QStringLiteral("SoundMode(%1, %2)").arg(value).arg(name);
}

// Positions 0..4 are the game, cinema and music presets, 5..7 the custom slots.
std::vector<SoundModePtr> SoundModeFactory::_createBasePresets() {
    std::vector<SoundModePtr> list;
    list.push_back(SoundMode::preset(rpg(), 0, QStringLiteral("Game1(RPG)")));
    list.push_back(SoundMode::preset(fps(), 1, QStringLiteral("Game2(FPS)")));
    list.push_back(SoundMode::preset(voice(), 2, QStringLiteral("Game3(Voice)")));
    list.push_back(SoundMode::preset(cinema(), 3, QStringLiteral("Cinema")));
    list.push_back(SoundMode::preset(music(), 4, QStringLiteral("Music")));
    addCustomSlots(list);
    return list;
}

std::vector<SoundModePtr> SoundModeFactory::_createVRM20Presets() {
    auto list = _createBasePresets();
    // Position 5 holds Custom1 until now. The insert moves the slots to 6, 7 and 8, so in this
    // list each position equals the mode's id.
    list.insert(list.begin() + 5, SoundMode::preset(flat(), 5, QStringLiteral("Stereo")));
    addLiveSportsAnime(list);
    return list;
}

std::vector<SoundModePtr> SoundModeFactory::_createVRM40Presets() {
    auto list = _createBasePresets();
    list.insert(list.begin() + 5, SoundMode::preset(stereo40(), 5, QStringLiteral("Stereo")));
    addLiveSportsAnime(list);
    return list;
}

std::vector<SoundModePtr> SoundModeFactory::_createVRM20XDuskmirePresets() {
    std::vector<SoundModePtr> list;
    list.push_back(SoundMode::preset(rpg(), 0, QStringLiteral("Game1(RPG)")));
    // Takes id 5 but stands second, so positions 1 to 5 hold the ids 5, 1, 2, 3, 4. Here an id
    // must not be used as an index into the list.
    list.push_back(SoundMode::preset(horror(), 5, QStringLiteral("Game2(Horror)")));
    list.push_back(SoundMode::preset(fps(), 1, QStringLiteral("Game3(FPS)")));
    list.push_back(SoundMode::preset(voice(), 2, QStringLiteral("Game4(Voice)")));
    list.push_back(SoundMode::preset(cinema(), 3, QStringLiteral("Cinema")));
    list.push_back(SoundMode::preset(music(), 4, QStringLiteral("Music")));
    addCustomSlots(list);
    addLiveSportsAnime(list);
    return list;
}

std::vector<SoundModePtr> SoundModeFactory::createFor(Model model, Region region) {
    switch (productIdentity(model, region).soundModes) {
    case SoundModePresets::vrm20: return _createVRM20Presets();
    case SoundModePresets::vrm20xDuskmire: return _createVRM20XDuskmirePresets();
    // Leaves the switch for the return below, which also serves a value that none of the cases
    // names.
    case SoundModePresets::vrm40: break;
    }
    return _createVRM40Presets();
}

QString SoundModeUtils::getCurrentSoundModeName(const CorvaneModel& model) {
    const SoundModePtr& mode = model.soundMode;
    if (!mode) return QString();
    if (mode->value < 6 || mode->value > 8) return mode->name;
    // Id 7 gives slot 1 and so the name of customEq[1]. The range test above has to come first, or
    // a fixed preset would be given the name of slot 0.
    const auto slot = static_cast<size_t>(mode->customNo());
    // Until the presets arrive from the device the slot may be missing; the mode's own name stands in.
    if (slot < model.customEq.size() && model.customEq[slot]) return model.customEq[slot]->name;
    return mode->name;
}
