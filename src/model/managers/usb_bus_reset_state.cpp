/*
 * Counts notifications and episodes separately, so that a delayed check can tell whether it still
 * concerns the open episode.
 */
#include "model/managers/usb_bus_reset_state.h"

#include <algorithm>

UsbBusResetState::Capture UsbBusResetState::setReset(const QString& uuid) {
    if (!_active) ++_episode;
    _active = true;
    _uuid = uuid;
    ++_generation;
    return {_episode, _generation};
}

void UsbBusResetState::clearReset() {
    _active = false;
    _uuid.clear();
}

void UsbBusResetState::reset() {
    _active = false;
    // _episode is kept: the next notification is generation 1 again, and only the episode number
    // tells it from an old capture.
    _generation = 0;
    _uuid.clear();
}

bool UsbBusResetState::checkMayEnd(Capture capture) const {
    // With generation 3 current, captures 2 and 3 pass and 1 does not.
    return _active && capture.episode == _episode && capture.generation >= _generation - 1 &&
           capture.generation <= _generation;
}

const UsbBusResetState* UsbBusResetEpisodes::find(const QString& uuid) const {
    const auto it = _byUuid.find(uuid);
    return it == _byUuid.end() ? nullptr : &it->second;
}

bool UsbBusResetEpisodes::anyActive() const {
    return std::any_of(_byUuid.begin(), _byUuid.end(), [](const auto& e) { return e.second.active(); });
}

void UsbBusResetEpisodes::reset() {
    // Reset in place, not erased, so episode numbers keep growing and references from of() stay
    // valid.
    for (auto& [uuid, state] : _byUuid) state.reset();
}
