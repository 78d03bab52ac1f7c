#include "platform/heap_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

HeapTrim::HeapTrim(QObject* context, Trim trim) : _context(context), _trim(trim ? std::move(trim) : Trim(&trimNow)) {}

void HeapTrim::soon() {
    _timer.cancel();
    _timer = scheduler().singleShot(settleTime, _context, [this] { _trim(); });
}

void HeapTrim::trimNow() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
