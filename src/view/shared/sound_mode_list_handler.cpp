/*
 * Turns a record's order of ids into modes for the rows, and a finished drag into a new order of
 * ids. Both reorder functions share moveEntry; only reorderedOrder first converts the reported gap
 * into a final index.
 */
#include "view/shared/sound_mode_list_handler.h"

#include <algorithm>

#include "model/corvane_model.h"

std::vector<SoundModePtr> SoundModeListHandler::createSoundModeListView(const CorvaneModel& model) {
    std::vector<SoundModePtr> out;
    out.reserve(model.soundModeOrder.size());
    for (int64_t id : model.soundModeOrder) {
        const SoundModePtr mode = model.getSoundMode(id);
        // A null mode keeps its place, so row i still belongs to id i.
        out.push_back(mode ? std::make_shared<const SoundMode>(*mode) : nullptr);
    }
    return out;
}

namespace {
template <class T>
void moveEntry(std::vector<T>& list, int oldIndex, int newIndex) {
    const int n = static_cast<int>(list.size());
    if (oldIndex < 0 || oldIndex >= n) return;
    T entry = list[static_cast<size_t>(oldIndex)];
    list.erase(list.begin() + oldIndex);
    // After the erase n - 1 entries remain, so n - 1 appends.
    const int to = std::clamp(newIndex, 0, n - 1);
    list.insert(list.begin() + to, entry);
}
}  // namespace

std::vector<int64_t> SoundModeListHandler::reorderSoundModes(std::vector<SoundModePtr>& list, int oldIndex,
                                                             int newIndex) {
    moveEntry(list, oldIndex, newIndex);
    std::vector<int64_t> ids;
    ids.reserve(list.size());
    // A null entry loses its id and becomes 0.
    for (const auto& m : list) ids.push_back(m ? m->value : 0);
    return ids;
}

int SoundModeListHandler::dropTargetIndex(int oldIndex, int reportedIndex) {
    // Dragging row 0 of A B C D into gap 2 gives index 1: B A C D.
    return oldIndex < reportedIndex ? reportedIndex - 1 : reportedIndex;
}

std::vector<int64_t> SoundModeListHandler::reorderedOrder(const CorvaneModel& model, int oldIndex, int reportedIndex) {
    std::vector<int64_t> ids = model.soundModeOrder;
    moveEntry(ids, oldIndex, dropTargetIndex(oldIndex, reportedIndex));
    return ids;
}
