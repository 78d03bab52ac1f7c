/*
 * Both delays funnel into one private step that empties the slot before filling it, so a first
 * play requested during the 3-s pause replaces the pending next play.
 */
#include "view/pombit/pombit_timer_manager.h"

void PombitTimerManager::schedule(Millis delay, std::function<void()> callback) {
    cancel();
    _timer = scheduler().singleShot(delay, _context, std::move(callback));
}

void PombitTimerManager::scheduleInitialAnimation(std::function<void()> callback) {
    schedule(initialDelay, std::move(callback));
}

void PombitTimerManager::scheduleNextAnimation(std::function<void()> callback) {
    schedule(nextDelay, std::move(callback));
}

void PombitTimerManager::cancel() {
    _timer.cancel();
    _timer = TimerHandle();
}
