#include "model/drivers/hid_poller.h"

#include <algorithm>

#include "model/drivers/qor_hid_driver.h"

HidPoller& hidPoller() {
    static HidPoller instance;
    return instance;
}

HidPoller::HidPoller() = default;

HidPoller::~HidPoller() {
    if (_timerScheduler == &scheduler()) _timer.cancel();
}

void HidPoller::add(const std::shared_ptr<QorHidDriver>& driver) {
    _drivers.push_back(driver);
    // Restart the tick on the current scheduler (a test may have installed a new one since the last tick).
    _timer.cancel();
    _interval = fastInterval;
    schedule(fastInterval);
}

void HidPoller::wake() {
    _interval = fastInterval;
    Scheduler& s = scheduler();
    const bool running = _timerScheduler == &s && _timer.isActive();
    if (running && _dueAt <= s.now() + fastInterval) return;
    if (running) _timer.cancel();
    schedule(fastInterval);
}

void HidPoller::schedule(Millis delay) {
    Scheduler& s = scheduler();
    _timerScheduler = &s;
    _dueAt = s.now() + delay;
    _timer = s.singleShot(delay, &_context, [this] { tick(); });
}

int HidPoller::pollAll() {
    int frames = 0;
    // Drivers added while polling are kept; a handler may close or drop any driver.
    const auto snapshot = _drivers;
    for (const auto& weak : snapshot) {
        if (auto d = weak.lock(); d && d->isOpen()) frames += d->pollOnce();
    }
    std::erase_if(_drivers, [](const std::weak_ptr<QorHidDriver>& w) {
        auto d = w.lock();
        return !d || !d->isOpen() || d->receiveFailed();
    });
    return frames;
}

void HidPoller::tick() {
    _timer = TimerHandle();
    const int frames = pollAll();
    if (_drivers.empty()) return;
    bool busy = frames > 0;
    for (const auto& weak : _drivers) {
        if (busy) break;
        if (auto d = weak.lock(); d && d->busy && d->busy()) busy = true;
    }
    _interval = busy ? fastInterval : std::min(slowInterval, _interval * 2);
    // A wake() during the tick may already have scheduled the next one.
    if (_timerScheduler == &scheduler() && _timer.isActive()) return;
    schedule(_interval);
}
