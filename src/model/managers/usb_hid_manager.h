#pragma once
// The owner of USB discovery over the backend and poller it is handed: the sessions it opens report to the
// targets it was built with.
#include "model/monitors/usb_hid_device_monitor.h"

class UsbHidManager {
public:
    UsbHidManager(HidBackend& backend, HidPoller& poller, SessionTargets targets, UsbHidReceiverRepository& receivers)
        : _monitor(backend, poller, receivers, targets) {}

    // Starts discovery (the first call only).
    void start() { _monitor.start(); }
    UsbHidDeviceMonitor& monitor() { return _monitor; }

private:
    UsbHidDeviceMonitor _monitor;
};

