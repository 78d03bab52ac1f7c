/*
 * Runs tasks after a delay, at intervals or when a descriptor becomes readable, either on Qt's
 * event loop or on a clock that tests move by hand. Each start makes a state shared by the
 * returned handle and the timer, notifier or entry behind it; once its active flag is cleared, or
 * the context is destroyed, the task no longer runs. Tasks go through runGuarded, so an exception
 * ends in the log and not in the event loop.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <exception>

#include <poll.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/logger.h"

// Does nothing on an empty or already ended handle. The flag is cleared and the stop function
// moved out before it is called, so a cancel made from within it returns at the first check. The
// fake scheduler sets no stop function: there the flag alone ends the task.
void TimerHandle::cancel() {
    if (!_state || !_state->active) return;
    _state->active = false;
    if (_state->stop) {
        auto stop = std::move(_state->stop);
        _state->stop = nullptr;
        stop();
    }
}

bool TimerHandle::isActive() const { return _state && _state->active; }

void Scheduler::runGuarded(const Task& task, const char* what) {
    try {
        task();
    } catch (const std::exception& e) {
        logger().error(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromUtf8(e.what())));
    } catch (...) {
        logger().error(QStringLiteral("%1 failed").arg(QLatin1String(what)));
    }
}

// ---- QtScheduler

namespace {
TimerHandle startQtTimer(Millis interval, QObject* context, Scheduler::Task task, bool repeat, bool deadline = false) {
    auto state = std::make_shared<TimerHandle::State>();
    // A child of its context, so a context destroyed where no event loop runs takes the timer with it.
    auto* timer = new QTimer(context);
    timer->setSingleShot(!repeat);
    timer->setTimerType(QtScheduler::timerType(interval, deadline));
    timer->setInterval(static_cast<int>(interval.count()));
    QPointer<QObject> ctx(context);
    // A QPointer turns null when its object dies; this flag tells a destroyed context from one
    // that was never given.
    const bool hasContext = context != nullptr;
    QPointer<QTimer> guard(timer);
    // The destroyed signal comes before the context's children are deleted, so the timer still
    // receives it and the handle turns inactive.
    if (context) QObject::connect(context, &QObject::destroyed, timer, [timer, state] {
        state->active = false;
        timer->stop();
        timer->deleteLater();
    });
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, ctx, hasContext, task, repeat] {
        if (!state->active || (hasContext && !ctx)) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // A one-shot is ended before its task runs: inside the task the handle already reads
        // inactive, and the task may start a new timer in its place. The timer goes by deleteLater
        // because this running closure belongs to its connection.
        if (!repeat) {
            state->active = false;
            state->stop = nullptr;
            timer->deleteLater();
        }
        Scheduler::runGuarded(task);
    });
    // The handle may outlive the timer, so stop holds only a guarded pointer and does nothing once
    // the timer is gone.
    state->stop = [guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
    timer->start();
    return TimerHandle(state);
}
}  // namespace

TimerHandle QtScheduler::singleShot(Millis delay, QObject* context, Task task) {
    return startQtTimer(delay, context, std::move(task), false);
}

TimerHandle QtScheduler::deadline(Millis delay, QObject* context, Task task) {
    return startQtTimer(delay, context, std::move(task), false, true);
}

// Every wait is kept to the millisecond and never ends early: the waits of the device, the screens and the
// messages are all counted by someone (a coarse timer of 3 s may fire from 2.85 s on).
Qt::TimerType QtScheduler::timerType(Millis, bool) { return Qt::PreciseTimer; }

TimerHandle QtScheduler::periodic(Millis interval, QObject* context, Task task) {
    return startQtTimer(interval, context, std::move(task), true);
}

TimerHandle QtScheduler::watchReadable(int fd, QObject* context, Task task) {
    auto state = std::make_shared<TimerHandle::State>();
    // The notifier has no parent, so release is what frees it, called by cancel() or by the
    // context's end. The descriptor stays the caller's to close.
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
    QPointer<QSocketNotifier> guard(notifier);
    // Disabled before deletion so the event loop stops watching the descriptor at once.
    auto release = [guard] {
        if (!guard) return;
        guard->setEnabled(false);
        guard->deleteLater();
    };
    if (context) QObject::connect(context, &QObject::destroyed, notifier, [state, release] {
        state->active = false;
        release();
    });
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [state, task] {
        if (state->active) Scheduler::runGuarded(task, "readiness task");
    });
    state->stop = release;
    return TimerHandle(state);
}

// The clock starts on the first call, which returns about 0, so only differences between two
// values mean anything.
Millis QtScheduler::now() const {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return Millis(clock.elapsed());
}

// ---- FakeScheduler

struct FakeScheduler::Entry {
    Millis due;
    Millis period;  // 0 for one-shot
    quint64 seq;
    QPointer<QObject> context;
    bool hasContext;
    Task task;
    std::shared_ptr<TimerHandle::State> state;
};

struct FakeScheduler::Watch {
    int fd;
    QPointer<QObject> context;
    bool hasContext;
    Task task;
    std::shared_ptr<TimerHandle::State> state;
    bool alive() const { return state->active && (!hasContext || context); }
};

FakeScheduler::FakeScheduler() = default;
FakeScheduler::~FakeScheduler() = default;

TimerHandle FakeScheduler::singleShot(Millis delay, QObject* context, Task task) {
    auto state = std::make_shared<TimerHandle::State>();
    // A negative delay counts as 0. Even then the task waits for the next advance(), for which
    // advance(0) is enough.
    auto e = std::make_shared<Entry>(Entry{_now + std::max(delay, Millis(0)), Millis(0), _seq++, context,
                                           context != nullptr, std::move(task), state});
    _entries.push_back(e);
    return TimerHandle(state);
}

TimerHandle FakeScheduler::periodic(Millis interval, QObject* context, Task task) {
    auto state = std::make_shared<TimerHandle::State>();
    // At least 1 ms: with a period of 0 the entry would stay due for ever and advance() would not
    // end.
    const Millis period = std::max(interval, Millis(1));
    auto e = std::make_shared<Entry>(
        Entry{_now + period, period, _seq++, context, context != nullptr, std::move(task), state});
    _entries.push_back(e);
    return TimerHandle(state);
}

TimerHandle FakeScheduler::watchReadable(int fd, QObject* context, Task task) {
    auto state = std::make_shared<TimerHandle::State>();
    _watches.push_back(std::make_shared<Watch>(Watch{fd, context, context != nullptr, std::move(task), state}));
    return TimerHandle(state);
}

// Polls without waiting and returns how many tasks ran. Results are matched to watches by index,
// so dead watches are dropped before the list is built and the snapshot keeps the same order.
int FakeScheduler::deliverReadable() {
    std::erase_if(_watches, [](const std::shared_ptr<Watch>& w) { return !w->alive(); });
    if (_watches.empty()) return 0;
    std::vector<pollfd> fds;
    fds.reserve(_watches.size());
    for (const auto& w : _watches) fds.push_back(pollfd{w->fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 0) <= 0) return 0;
    // Tasks may add or cancel watches: run from a snapshot, each only while it is still alive.
    const auto snapshot = _watches;
    int ran = 0;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        // Hang-up and error count as readable too, so the task gets to see the end of its input.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) || !snapshot[i]->alive()) continue;
        const Task task = snapshot[i]->task;
        runGuarded(task, "readiness task");
        ++ran;
    }
    return ran;
}

int FakeScheduler::watchCount() const {
    return static_cast<int>(
        std::count_if(_watches.begin(), _watches.end(), [](const std::shared_ptr<Watch>& w) { return w->alive(); }));
}

// Runs what falls due in order of time, then of seq. With a 10 ms periodic started at 0 and then a
// 10 ms one-shot, advance(25) runs the periodic at 10, the one-shot at 10 and the periodic at 20,
// and leaves the clock at 25.
void FakeScheduler::advance(Millis by) {
    const Millis target = _now + std::max(by, Millis(0));
    for (;;) {
        // Ready input first, so what its handling schedules for now runs in this same pass.
        deliverReadable();
        // drop dead entries
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                      [](const std::shared_ptr<Entry>& e) {
                                          return !e->state->active || (e->hasContext && !e->context);
                                      }),
                       _entries.end());
        std::shared_ptr<Entry> next;
        for (auto& e : _entries) {
            if (e->due > target) continue;
            if (!next || e->due < next->due || (e->due == next->due && e->seq < next->seq)) next = e;
        }
        if (!next) break;
        _now = std::max(_now, next->due);
        if (next->period.count() == 0) {
            next->state->active = false;
        } else {
            // Moved on before the task runs, so the task can cancel it; the new seq puts it behind
            // entries already waiting for the same time.
            next->due += next->period;
            next->seq = _seq++;
        }
        Task task = next->task;
        runGuarded(task);
    }
    _now = target;
}

// Listed in the order they were started, not by due time; entries that ended but are not yet
// erased are left out.
std::vector<FakeScheduler::Pending> FakeScheduler::pending() const {
    std::vector<Pending> out;
    for (const auto& e : _entries)
        if (e->state->active && (!e->hasContext || e->context)) out.push_back({e->due, e->period, e->context.data()});
    return out;
}

int FakeScheduler::pendingCount() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const std::shared_ptr<Entry>& e) {
        return e->state->active && (!e->hasContext || e->context);
    }));
}

// ---- process-wide instance

namespace {
Scheduler* g_override = nullptr;
}

Scheduler& scheduler() {
    static QtScheduler real;
    return g_override ? *g_override : real;
}

// The pointer is not owned, and null brings the Qt scheduler back. Timers already started stay
// with the scheduler that made them.
void setScheduler(Scheduler* s) { g_override = s; }
