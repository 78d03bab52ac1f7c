#include "services/device_objects.h"

#include "model/managers/ble_manager.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_manager.h"
#include "model/monitors/usb_hid_device_repository.h"
#include "model/repositories/corvane_list_manager.h"

CorvaneManager& corvaneManager() {
    static CorvaneManager manager;
    return manager;
}

CorvaneListManager& corvaneListManager() {
    static CorvaneListManager registry;
    return registry;
}

UsbHidReceiverRepository& receiverRepository() {
    // Never destroyed, for the same reason as discovery: it may hold an open session at exit.
    static UsbHidReceiverRepository* receivers = new UsbHidReceiverRepository;
    return *receivers;
}

UsbHidManager& usbHidManager() {
    // Never destroyed: its sessions would otherwise close their handles after the HID backend is gone.
    static UsbHidManager* discovery =
        new UsbHidManager(SessionTargets{corvaneManager(), corvaneListManager()}, receiverRepository());
    return *discovery;
}

BleManager& bleManager() {
    static BleManager manager;
    return manager;
}
