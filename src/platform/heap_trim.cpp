/*
 * Holds a heap trim back until requests pause: soon() stamps the time and arms at most one timer,
 * and due() either re-arms it or trims.
 */
#include "platform/heap_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

HeapTrim::HeapTrim(QObject* context, Trim trim) : _context(context), _trim(trim ? std::move(trim) : Trim(&trimNow)) {}

void HeapTrim::soon() {
    _lastRequest = scheduler().now();
    if (_timer.isActive()) return;  // the armed timer looks at the last request when it ends
    _timer = scheduler().singleShot(settleTime, _context, [this] { due(); });
}

void HeapTrim::due() {
    const Millis quietUntil = _lastRequest + settleTime;
    const Millis now = scheduler().now();
    if (now < quietUntil) {
        // Requests at 0 s and 2 s: the timer ends at 3 s, quietUntil is 5 s, so 2 s remain.
        _timer = scheduler().singleShot(quietUntil - now, _context, [this] { due(); });
        return;
    }
    ++_runs;
    _trim();
}

void HeapTrim::trimNow() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
