#include "model/managers/usb_hid_callbacks.h"

UsbHidCallbacks::Callback UsbHidCallbacks::onConnected;
UsbHidCallbacks::Callback UsbHidCallbacks::onDisconnected;
