#pragma once
// The rows of the sound-mode list from the device's order, and a drag turned into a new order.
#include <cstdint>
#include <vector>

#include "model/sound_mode.h"

struct CorvaneModel;

class SoundModeListHandler {
public:
    // One fresh mode per id of the record's order, in that order (an unknown id gives the table's first).
    static std::vector<SoundModePtr> createSoundModeListView(const CorvaneModel& model);
    // Moves the entry at oldIndex to newIndex of the shortened list (changes list) and returns the ids in
    // the new order. An oldIndex outside the list moves nothing; newIndex is held inside the list.
    static std::vector<int64_t> reorderSoundModes(std::vector<SoundModePtr>& list, int oldIndex, int newIndex);
    // The list reports the gap a row is dropped into, counted before the move: one less when moving down.
    static int dropTargetIndex(int oldIndex, int reportedIndex);
    // The drop applied to the record's own ids, so an id the table does not know keeps its value.
    static std::vector<int64_t> reorderedOrder(const CorvaneModel& model, int oldIndex, int reportedIndex);
};
