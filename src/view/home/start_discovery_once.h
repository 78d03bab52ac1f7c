#pragma once
// Device discovery, started once by the home page of either layout.
#include <functional>

class CorvaneManager;

// Starts device discovery on manager once per process. The view-model of the services the page is handed
// exists by then, so its listeners (and the firmware service's) come first.
void startDiscoveryOnce(CorvaneManager& manager);
// What starting discovery runs: what the program installed (the manager's start over the run's discovery),
// or what a test put there; empty (the default) runs nothing.
std::function<void(CorvaneManager&)>& discoveryStarter();
// Lets the next home page start discovery again. Tests only.
void resetDiscoveryOnceForTesting();
