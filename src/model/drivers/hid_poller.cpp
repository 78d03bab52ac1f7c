#include "model/drivers/hid_poller.h"

#include <algorithm>

#include "model/drivers/qor_hid_driver.h"

HidPoller::HidPoller() = default;

HidPoller::~HidPoller() {
    if (_timerScheduler == &scheduler()) _timer.cancel();
}

void HidPoller::add(const std::shared_ptr<QorHidDriver>& driver) {
    _drivers.push_back(driver);
    // Restart the tick on the current scheduler (a test may have installed a new one since the last tick).
    _timer.cancel();
    _timer = TimerHandle();
    schedule(fastInterval);
}

void HidPoller::wake() {
    // Drivers on readiness never come here; with none to poll there is nothing to speed up.
    if (_drivers.empty()) return;
    Scheduler& s = scheduler();
    if (_timerScheduler == &s && _timer.isActive() && _interval == fastInterval) return;
    _timer.cancel();
    schedule(fastInterval);
}

// A periodic timer, replaced only when the interval changes, so a quiet link costs one wakeup per tick.
void HidPoller::schedule(Millis interval) {
    Scheduler& s = scheduler();
    _timerScheduler = &s;
    _interval = interval;
    _timer = s.periodic(interval, &_context, [this] { tick(); });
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
    const Millis current = _interval;
    const int frames = pollAll();
    if (_drivers.empty()) {
        _timer.cancel();
        _timer = TimerHandle();
        return;
    }
    // A wake() from a frame handler has already switched to the fast tick.
    if (_interval != current) return;
    bool busy = frames > 0;
    for (const auto& weak : _drivers) {
        if (busy) break;
        if (auto d = weak.lock(); d && d->busy && d->busy()) busy = true;
    }
    const Millis next = busy ? fastInterval : std::min(slowInterval, _interval * 2);
    if (next == _interval && _timerScheduler == &scheduler() && _timer.isActive()) return;
    _timer.cancel();
    schedule(next);
}
