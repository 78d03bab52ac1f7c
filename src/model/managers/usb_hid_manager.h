#pragma once
// The process-wide owner of USB discovery.
#include "model/monitors/usb_hid_device_monitor.h"

class UsbHidManager {
public:
    UsbHidManager() = default;
    static UsbHidManager& instance();

    // Starts discovery (the first call only).
    void start() { _monitor.start(); }
    UsbHidDeviceMonitor& monitor() { return _monitor; }

private:
    UsbHidDeviceMonitor _monitor;
};

UsbHidManager& usbHidManager();
