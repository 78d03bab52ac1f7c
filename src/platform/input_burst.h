#pragma once
// The reports one read of a device's queue delivers are handled as one burst: work that only shows the newest
// state (a page's bind) waits for the end of the burst and runs once, so a device that sends faster than the
// screen follows costs one bind per read, not one per report, and a state that went away and came back within
// the burst costs none. Outside a burst such work runs at once.
#include <functional>

class QObject;

class InputBurst {
public:
    // Opens a burst; bursts nest, and the end of the outermost runs what waited.
    InputBurst();
    ~InputBurst();
    InputBurst(const InputBurst&) = delete;
    InputBurst& operator=(const InputBurst&) = delete;

    static bool open();
    // Outside a burst runs task now; inside one, once at its end while owner lives (a later call for the same
    // owner within the burst adds nothing: the task reads the newest state when it runs).
    static void runAtEnd(QObject* owner, std::function<void()> task);
};
