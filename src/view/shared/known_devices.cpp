/*
 * Decides at every call between the registry's list and a replacement source, so a source set
 * later takes effect at the next read.
 */
#include "view/shared/known_devices.h"

#include "model/repositories/corvane_list_manager.h"

namespace {
std::function<std::vector<CorvaneModelPtr>()>& source() {
    static std::function<std::vector<CorvaneModelPtr>()> s;
    return s;
}
}  // namespace

std::vector<CorvaneModelPtr> knownDevices(CorvaneListManager& registry) {
    if (source()) return source()();
    return registry.list();
}

void setKnownDevicesSourceForTesting(std::function<std::vector<CorvaneModelPtr>()> s) { source() = std::move(s); }
