/*
 * The one shared guard is built on first call, with closing allowed.
 */
#include "platform/close_guard.h"

CloseGuard& closeGuard() {
    static CloseGuard instance;
    return instance;
}
