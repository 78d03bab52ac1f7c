#pragma once
// One poll timer for the open HID handles that have no readiness descriptor, on the GUI thread (hidapi is not
// thread-safe per device). Each
// tick drains every handle until its read returns 0. The tick runs every 1 ms while a driver is busy (a reply
// awaited, a transfer running) or frames keep arriving, and backs off step by step to 100 ms when quiet.
#include <memory>
#include <vector>

#include <QObject>

#include "platform/scheduler.h"

class QorHidDriver;

class HidPoller {
public:
    static constexpr Millis fastInterval{1};
    static constexpr Millis slowInterval{100};

    HidPoller();
    ~HidPoller();
    HidPoller(const HidPoller&) = delete;
    HidPoller& operator=(const HidPoller&) = delete;

    void add(const std::shared_ptr<QorHidDriver>& driver);
    // Poll fast from now on (a request was just written).
    void wake();
    // One tick: drains every driver; returns the frames delivered.
    int pollAll();
    Millis interval() const { return _interval; }
    int driverCount() const { return static_cast<int>(_drivers.size()); }

private:
    void schedule(Millis delay);
    void tick();

    std::vector<std::weak_ptr<QorHidDriver>> _drivers;
    Millis _interval = fastInterval;
    TimerHandle _timer;
    Scheduler* _timerScheduler = nullptr;
    QObject _context;
};
