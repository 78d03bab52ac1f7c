#pragma once
// The two process-wide connection callbacks that discovery calls; CorvaneManager::start installs them.
#include <functional>

#include <QString>

#include "model/model_enums.h"

class UsbHidCallbacks {
public:
    using Callback = std::function<void(QorDeviceType type, const QString& uuid)>;

    static Callback onConnected;
    static Callback onDisconnected;

    static void setOnConnectCallback(Callback callback) { onConnected = std::move(callback); }
    static void setOnDisconnectCallback(Callback callback) { onDisconnected = std::move(callback); }
};
