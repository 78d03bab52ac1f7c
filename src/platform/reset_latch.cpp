/*
 * Keeps one plain process-wide flag, without locking, that starts released.
 */
#include "platform/reset_latch.h"

namespace {
bool g_engaged = false;
}

bool resetLatchEngaged() { return g_engaged; }
void engageResetLatch() { g_engaged = true; }
void releaseResetLatchForTesting() { g_engaged = false; }
