#pragma once
// What a device session reports to and reads from: the manager whose listeners hear each of its events, and
// the registry whose records it completes. Whoever opens the session (discovery, a test) hands them in; they
// outlive the session.
class CorvaneManager;
class CorvaneListManager;

struct SessionTargets {
    CorvaneManager& manager;
    CorvaneListManager& registry;
};
