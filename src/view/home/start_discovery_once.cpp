#include "view/home/start_discovery_once.h"

#include "model/managers/corvane_manager.h"
#include "platform/scheduler.h"
#include "view_model/qor_control_view_model.h"

std::function<void()>& discoveryStarter() {
    // The control view-model (and with it the firmware service) registers its listeners first.
    static std::function<void()> s = [] {
        qorControlViewModelProvider();
        corvaneManager().start();
    };
    return s;
}

namespace {
bool discoveryStarted = false;
}

void resetDiscoveryOnceForTesting() { discoveryStarted = false; }

void startDiscoveryOnce() {
    if (discoveryStarted) return;
    discoveryStarted = true;
    if (auto& s = discoveryStarter()) Scheduler::runGuarded(s, "device discovery");
}
