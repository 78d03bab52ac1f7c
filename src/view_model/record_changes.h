#pragma once
// Which fields differ between two records, one bit per entry of the record's field table, so a page binds
// only the pieces whose shown value changed. Fields compare as the record does (doubles by value or identical
// bits, the sound mode, presets and session by identity).
#include <bitset>
#include <tuple>

#include "model/corvane_model.h"

class RecordChanges {
public:
    static constexpr size_t fieldCount = std::tuple_size_v<decltype(CorvaneModel::fields)>;

    RecordChanges() = default;
    // Every field: the first bind of a page, or one after a change that is not in the record (a language).
    static RecordChanges all();
    // The fields of after that differ from before; every field when before is null.
    static RecordChanges between(const CorvaneModel* before, const CorvaneModel& after);

    bool any() const { return _bits.any(); }
    bool none() const { return _bits.none(); }
    // Whether any of these members changed.
    template <class... T>
    bool has(T CorvaneModel::*... members) const {
        return (_bits.test(indexOf(members)) || ...);
    }
    // Whether nothing but these members changed.
    template <class... T>
    bool onlyIn(T CorvaneModel::*... members) const {
        std::bitset<fieldCount> mask;
        (mask.set(indexOf(members)), ...);
        return (_bits & ~mask).none();
    }
    // Whether nothing changed but the levels the control cards and the status row show (a knob turned on the
    // speaker): the pieces that show none of them skip such a record.
    bool onlyLevels() const {
        using M = CorvaneModel;
        return onlyIn(&M::volume, &M::speakerBalance, &M::bassLevel, &M::virtualSurround, &M::chatVolume,
                      &M::volumeBalance, &M::batteryLevel, &M::micMute, &M::currentAudioChannel);
    }
    // Marks one member changed or unchanged.
    template <class T>
    void set(T CorvaneModel::*member, bool changed) {
        _bits.set(indexOf(member), changed);
    }
    RecordChanges& operator|=(const RecordChanges& o) {
        _bits |= o._bits;
        return *this;
    }

    // The member's entry in the field table.
    template <class T>
    static constexpr size_t indexOf(T CorvaneModel::*member) {
        size_t index = 0, found = fieldCount;
        std::apply(
            [&](const auto&... f) {
                ((
                     [&] {
                         if constexpr (std::is_same_v<decltype(f.member), T CorvaneModel::*>)
                             if (found == fieldCount && f.member == member) found = index;
                         ++index;
                     }()),
                 ...);
            },
            CorvaneModel::fields);
        return found;
    }

private:
    std::bitset<fieldCount> _bits;
};
