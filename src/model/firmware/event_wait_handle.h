#pragma once
// A one-shot signal: the waiter learns either that set() was called or, after the time-out, that it was not.
// The waiter runs on a later turn of the event loop, never inside set(), so whoever sets the signal returns
// first (a device callback may be replaced by the waiter).
#include <functional>

#include <QObject>
#include <QString>

#include "platform/scheduler.h"

class EventWaitHandle {
public:
    static constexpr Millis timeout{7200LL * 1000};
    static constexpr const char* timeoutText = "Timeout occurred";

    // signalled true once set() was called; false with the error text "Timeout occurred" after the time-out.
    using Waiter = std::function<void(bool signalled, const QString& error)>;

    EventWaitHandle() = default;
    ~EventWaitHandle() { _timer.cancel(); }
    EventWaitHandle(const EventWaitHandle&) = delete;
    EventWaitHandle& operator=(const EventWaitHandle&) = delete;

    // One waiter; it runs once, not after context is gone.
    void waitOne(QObject* context, Waiter waiter);
    // Completes the signal unless it is already complete.
    void set();
    // Complete, by set() or by the time-out.
    bool isCompleted() const { return _completed; }
    bool isSet() const { return _completed && _signalled; }

private:
    void deliver();

    bool _completed = false;
    bool _signalled = false;
    QObject* _context = nullptr;
    Waiter _waiter;
    TimerHandle _timer;
    TimerHandle _delivery;
};
