#pragma once
// Timers for all logic on the GUI thread: one-shot, periodic and "next turn", bound to a context object
// (a task whose context is gone does not run), and readiness watches on file descriptors. The real scheduler
// uses QTimer and QSocketNotifier; FakeScheduler is a manual clock for tests. Tasks never throw into the event loop: a failure is logged and the loop goes on.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

using Millis = std::chrono::milliseconds;

class TimerHandle {
public:
    TimerHandle() = default;
    void cancel();
    bool isActive() const;
    struct State {
        bool active = true;
        std::function<void()> stop;
    };
    explicit TimerHandle(std::shared_ptr<State> s) : _state(std::move(s)) {}

private:
    std::shared_ptr<State> _state;
};

class Scheduler {
public:
    using Task = std::function<void()>;
    virtual ~Scheduler() = default;

    // Runs task once after delay; context may be null (runs regardless). Kept to the millisecond whatever its
    // length, never early (as every timer here).
    virtual TimerHandle singleShot(Millis delay, QObject* context, Task task) = 0;
    // A one-shot for a protocol deadline (a reply check, a pause or window the device is given); the name
    // marks those waits, which are kept as precisely as any other.
    virtual TimerHandle deadline(Millis delay, QObject* context, Task task) {
        return singleShot(delay, context, std::move(task));
    }
    // Runs task every interval until cancelled or the context is destroyed; precise, as the one-shots.
    virtual TimerHandle periodic(Millis interval, QObject* context, Task task) = 0;
    // Runs task whenever fd is readable (data, end of file, hang-up or error) until cancelled or the context is
    // destroyed. Cancel before the descriptor is closed.
    virtual TimerHandle watchReadable(int fd, QObject* context, Task task) = 0;
    // Monotonic time since an arbitrary start.
    virtual Millis now() const = 0;

    TimerHandle nextTurn(QObject* context, Task task) { return singleShot(Millis(0), context, std::move(task)); }

    // Runs a task, logging instead of letting an exception escape.
    static void runGuarded(const Task& task, const char* what = "timer task");
};

class QtScheduler : public Scheduler {
public:
    TimerHandle singleShot(Millis delay, QObject* context, Task task) override;
    TimerHandle deadline(Millis delay, QObject* context, Task task) override;
    TimerHandle periodic(Millis interval, QObject* context, Task task) override;
    TimerHandle watchReadable(int fd, QObject* context, Task task) override;
    Millis now() const override;
    // The timer type the real scheduler gives a timer of this interval: precise for every one.
    static Qt::TimerType timerType(Millis interval, bool deadline);
};

// Manual clock: nothing runs until advance() or runPending() is called. Watched descriptors are looked at
// (without waiting) before every task that falls due and once more at the end, so input that is ready is
// handled "at once" in clock terms.
class FakeScheduler : public Scheduler {
public:
    FakeScheduler();
    ~FakeScheduler() override;
    TimerHandle singleShot(Millis delay, QObject* context, Task task) override;
    TimerHandle periodic(Millis interval, QObject* context, Task task) override;
    TimerHandle watchReadable(int fd, QObject* context, Task task) override;
    Millis now() const override { return _now; }

    // Moves the clock forward, running every task that falls due, in time order (ties in scheduling order),
    // including tasks scheduled while advancing.
    void advance(Millis by);
    // Number of readiness watches (active, context alive).
    int watchCount() const;
    // Runs the tasks due now (delay 0) without moving the clock.
    void runPending() { advance(Millis(0)); }
    // Number of tasks waiting (active, context alive).
    int pendingCount() const;
    // The tasks waiting (active, context alive): when each falls due, its period (0 for one-shot), its context.
    struct Pending {
        Millis due;
        Millis period;
        const QObject* context;
    };
    std::vector<Pending> pending() const;

private:
    struct Entry;
    struct Watch;
    // Runs the task of every watched descriptor that is ready now; returns how many ran.
    int deliverReadable();
    std::vector<std::shared_ptr<Entry>> _entries;
    std::vector<std::shared_ptr<Watch>> _watches;
    Millis _now{0};
    quint64 _seq = 0;
};

// The process-wide scheduler (a QtScheduler unless a test installs another).
Scheduler& scheduler();
// Installs s as the process-wide scheduler (null restores the real one). Tests only.
void setScheduler(Scheduler* s);

// Installs a FakeScheduler for the lifetime of the object.
class ScopedFakeScheduler {
public:
    ScopedFakeScheduler() { setScheduler(&fake); }
    ~ScopedFakeScheduler() { setScheduler(nullptr); }
    FakeScheduler fake;
    FakeScheduler* operator->() { return &fake; }
};
