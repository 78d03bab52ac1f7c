/*
 * Storage for the static callbacks, which are empty until a setter fills them.
 */
#include "model/managers/usb_hid_callbacks.h"

UsbHidCallbacks::Callback UsbHidCallbacks::onConnected;
UsbHidCallbacks::OpenFailureCallback UsbHidCallbacks::onOpenFailure;
UsbHidCallbacks::Callback UsbHidCallbacks::onDisconnected;
