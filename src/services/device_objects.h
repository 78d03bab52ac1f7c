#pragma once
// The device objects of the run: the manager every discovered session reports to, the registry of known
// devices, the slot of the neck speaker attached by USB, discovery over those three, and the Bluetooth helpers.
// The shell and the process-wide view-model and firmware service read these; everything below them is handed
// what it reports to.
class BleManager;
class HidPoller;
class CorvaneListManager;
class CorvaneManager;
class UsbHidManager;
class UsbHidReceiverRepository;

CorvaneManager& corvaneManager();
CorvaneListManager& corvaneListManager();
UsbHidReceiverRepository& receiverRepository();
// The poll timer of the run's HID handles that have no readiness descriptor.
HidPoller& hidPoller();
// Discovery over hidBackend() and hidPoller(): its sessions report to corvaneManager() and read
// corvaneListManager().
UsbHidManager& usbHidManager();
BleManager& bleManager();
