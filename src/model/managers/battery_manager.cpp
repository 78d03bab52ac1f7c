/*
 * Each reported level is either latched at once, stored, or left to a timer that latches it later
 * unless a higher report cancels it first.
 */
#include "model/managers/battery_manager.h"

BatteryManager::~BatteryManager() { _cancelBatteryCheckTimer(); }

void BatteryManager::setBatteryLevel(int level) {
    // Once latched, a later report of 80 also lands here, so the level stays at 5.
    if (_fixed || (_batteryLevel == -1 && level <= lowLevel)) {
        _fixBatteryLevel();
    } else if (level > lowLevel) {
        _updateBatteryLevel(level);
    } else {
        _startBatteryCheckTimer();
    }
}

void BatteryManager::init() {
    _batteryLevel = -1;
    _fixed = false;
    _cancelBatteryCheckTimer();
}

void BatteryManager::_updateBatteryLevel(int level) {
    _cancelBatteryCheckTimer();
    _batteryLevel = level;
}

void BatteryManager::_startBatteryCheckTimer() {
    // Repeated low reports keep the first deadline; restarting it each time could postpone the
    // latch for ever.
    if (_batteryCheckTimer.isActive()) return;
    _batteryCheckTimer = scheduler().deadline(latchDelay, nullptr, [this] {
        _fixBatteryLevel();
        _batteryCheckTimer = TimerHandle();
        if (onBatteryLevelFixed) onBatteryLevelFixed();
    });
}

void BatteryManager::_cancelBatteryCheckTimer() {
    _batteryCheckTimer.cancel();
    _batteryCheckTimer = TimerHandle();
}

void BatteryManager::_fixBatteryLevel() {
    _batteryLevel = lowLevel;
    _fixed = true;
}
