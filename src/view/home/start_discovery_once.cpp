/*
 * Runs the installed discovery starter behind a process-wide flag; the flag is set first, so a
 * call with no starter installed uses up the one start too.
 */
#include "view/home/start_discovery_once.h"

#include "model/managers/corvane_manager.h"
#include "platform/scheduler.h"

std::function<void(CorvaneManager&)>& discoveryStarter() {
    static std::function<void(CorvaneManager&)> s;
    return s;
}

namespace {
bool discoveryStarted = false;
}

void resetDiscoveryOnceForTesting() { discoveryStarted = false; }

void startDiscoveryOnce(CorvaneManager& manager) {
    if (discoveryStarted) return;
    discoveryStarted = true;
    if (auto& s = discoveryStarter()) Scheduler::runGuarded([&] { s(manager); }, "device discovery");
}
