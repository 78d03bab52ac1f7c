#pragma once
// One slot for the mascot's pending one-shot timer: scheduling a new one cancels the old.
#include <functional>

#include <QObject>
#include <QPointer>

#include "platform/scheduler.h"

class PombitTimerManager {
public:
    static constexpr Millis initialDelay{0};
    static constexpr Millis nextDelay{3000};

    // Tasks do not run once context is gone.
    explicit PombitTimerManager(QObject* context = nullptr) : _context(context) {}
    ~PombitTimerManager() { cancel(); }

    // The first play, on the next turn of the event loop.
    void scheduleInitialAnimation(std::function<void()> callback);
    // The next play, after the 3-s pause.
    void scheduleNextAnimation(std::function<void()> callback);
    void cancel();
    bool hasPending() const { return _timer.isActive(); }

private:
    void schedule(Millis delay, std::function<void()> callback);
    QObject* _context;
    TimerHandle _timer;
};
