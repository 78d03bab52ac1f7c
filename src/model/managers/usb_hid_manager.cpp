#include "model/managers/usb_hid_manager.h"

#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_callbacks.h"

UsbHidCallbacks::Callback UsbHidCallbacks::onConnected;
UsbHidCallbacks::Callback UsbHidCallbacks::onDisconnected;

UsbHidManager& UsbHidManager::instance() {
    // Never destroyed: its sessions would otherwise close their handles after the HID backend is gone.
    static UsbHidManager* manager = new UsbHidManager;
    return *manager;
}

UsbHidManager& usbHidManager() { return UsbHidManager::instance(); }

void CorvaneManager::start() {
    // Discovery reports through the callbacks; each event reaches every listener of the process-wide manager.
    UsbHidCallbacks::setOnConnectCallback([](QorDeviceType type, const QString& uuid) {
        corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(type, uuid); });
    });
    UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType type, const QString& uuid) {
        corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(type, uuid); });
    });
    usbHidManager().start();
}
