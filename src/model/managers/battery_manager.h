#pragma once
// Low-battery latch of one session: a low level (5 or less) is believed at once only when nothing was known;
// after a known normal level it must persist 30 s, then it is latched at 5 until init().
#include <functional>

#include "platform/scheduler.h"

class BatteryManager {
public:
    static constexpr Millis latchDelay{30000};
    static constexpr int lowLevel = 5;

    BatteryManager() = default;
    ~BatteryManager();
    BatteryManager(const BatteryManager&) = delete;
    BatteryManager& operator=(const BatteryManager&) = delete;

    int batteryLevel() const { return _batteryLevel; }
    // The latch rule for a newly reported level.
    void setBatteryLevel(int level);
    bool fixed() const { return _fixed; }
    bool timerRunning() const { return _batteryCheckTimer.isActive(); }

    // Back to unknown and not latched; cancels the timer.
    void init();

    // Run when the 30-s check latches the level.
    std::function<void()> onBatteryLevelFixed;

private:
    void _updateBatteryLevel(int level);
    void _startBatteryCheckTimer();
    void _cancelBatteryCheckTimer();
    void _fixBatteryLevel();

    int _batteryLevel = -1;
    bool _fixed = false;
    TimerHandle _batteryCheckTimer;
};
