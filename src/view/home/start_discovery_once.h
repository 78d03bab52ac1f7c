#pragma once
// Device discovery, started once by the home page of either layout.
#include <functional>

// Starts device discovery once per process (the control view-model first, so its listeners come first).
void startDiscoveryOnce();
// What starting discovery runs (corvaneManager().start() unless a test replaced it).
std::function<void()>& discoveryStarter();
// Lets the next home page start discovery again. Tests only.
void resetDiscoveryOnceForTesting();
