/*
 * Connects discovery's static callbacks to one manager's listeners, then starts discovery.
 */
#include "model/managers/usb_hid_manager.h"

#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_callbacks.h"

UsbHidCallbacks::Callback UsbHidCallbacks::onConnected;
UsbHidCallbacks::Callback UsbHidCallbacks::onDisconnected;

void CorvaneManager::start(UsbHidManager& discovery) {
    // Discovery reports through the callbacks; each event reaches every listener of this manager.
    UsbHidCallbacks::setOnConnectCallback([this](QorDeviceType type, const QString& uuid) {
        // The callback keeps a bare pointer to this manager, which must therefore outlive its use.
        fanOut([&](CorvaneProtocolListener& l) { l.onConnected(type, uuid); });
    });
    UsbHidCallbacks::setOnDisconnectCallback([this](QorDeviceType type, const QString& uuid) {
        fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(type, uuid); });
    });
    // Started last, so that a device found during start() already reaches the listeners.
    discovery.start();
}
