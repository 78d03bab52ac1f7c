#pragma once
// The device objects of the run: the manager every discovered session reports to, the registry of known
// devices, the slot of the neck speaker attached by USB, discovery over those three, the Bluetooth helpers,
// and the published version files. The shell, main and the process-wide view-model and firmware service read
// these; everything below them is handed what it reports to or reads.
class BleManager;
class HidPoller;
class CorvaneListManager;
class CorvaneManager;
class UsbHidManager;
class UsbHidReceiverRepository;
class VersionFiles;

CorvaneManager& corvaneManager();
CorvaneListManager& corvaneListManager();
UsbHidReceiverRepository& receiverRepository();
// The poll timer of the run's HID handles that have no readiness descriptor.
HidPoller& hidPoller();
// Discovery over hidBackend() and hidPoller(): its sessions report to corvaneManager() and read
// corvaneListManager().
UsbHidManager& usbHidManager();
BleManager& bleManager();
// The run's version files: fetched by the start-up starter, product information's check and the firmware pages,
// read by the view-model, the firmware update and the pages.
VersionFiles& versionFiles();
