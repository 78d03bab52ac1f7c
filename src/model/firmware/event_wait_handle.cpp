/*
 * Settles a wait once, by set() or by the timer, whichever comes first, and passes the result to
 * the waiter on a later turn.
 */
#include "model/firmware/event_wait_handle.h"

void EventWaitHandle::waitOne(QObject* context, Waiter waiter) {
    _context = context;
    _waiter = std::move(waiter);
    // set() may come before the waiter; no timer is started then.
    if (_completed) {
        deliver();
        return;
    }
    _timer = scheduler().singleShot(timeout, context, [this] {
        if (_completed) return;
        _completed = true;
        _signalled = false;
        deliver();
    });
}

void EventWaitHandle::set() {
    if (_completed) return;
    _completed = true;
    _signalled = true;
    _timer.cancel();
    // Without a waiter the result stays in the flags until waitOne.
    if (_waiter) deliver();
}

void EventWaitHandle::deliver() {
    // The waiter may destroy this handle; it owns what it needs.
    _delivery = scheduler().nextTurn(_context, [waiter = std::move(_waiter), signalled = _signalled] {
        if (waiter) waiter(signalled, signalled ? QString() : QString::fromLatin1(timeoutText));
    });
    _waiter = nullptr;
}
