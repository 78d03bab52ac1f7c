#pragma once
// The process-wide connection callbacks that discovery calls; CorvaneManager::start installs them.
#include <functional>

#include <QString>

#include "model/model_enums.h"

class UsbHidCallbacks {
public:
    using Callback = std::function<void(QorDeviceType type, const QString& uuid)>;

    using OpenFailureCallback = std::function<void(QorDeviceType type, const QString& uuid, HidOpenFailure failure)>;

    static Callback onConnected;
    static Callback onDisconnected;
    // A listed device that cannot be opened, and why; HidOpenFailure::none once it opened or left the list.
    static OpenFailureCallback onOpenFailure;

    static void setOnConnectCallback(Callback callback) { onConnected = std::move(callback); }
    static void setOnDisconnectCallback(Callback callback) { onDisconnected = std::move(callback); }
    static void setOnOpenFailureCallback(OpenFailureCallback callback) { onOpenFailure = std::move(callback); }
};
