#pragma once
// HidBackend over hidapi (hidraw).
#include <map>

#include <QByteArray>

#include "model/drivers/hid_backend.h"

// The readiness descriptor is a second, read-only, non-blocking open of the device's hidraw node: every open
// of a hidraw node receives every input report, so it turns readable exactly when the hidapi handle has input.
// hidapi itself stays on the GUI thread (its hidraw back end replaces the error text on every call).
class HidapiBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId = 0, uint16_t productId = 0) override;
    HidHandle open(const QString& path) override;
    HidOpenFailure lastOpenFailure() override { return _lastOpenFailure; }
    bool setNonblocking(HidHandle handle, bool nonblocking) override;
    int read(HidHandle handle, uint8_t* buffer, size_t length, int timeoutMs = 0) override;
    int write(HidHandle handle, const uint8_t* data, size_t length) override;
    QString lastError(HidHandle handle) override;
    int readinessDescriptor(HidHandle handle, QString* whyNot = nullptr) override;
    void close(HidHandle handle) override;
    void exit() override;

private:
    struct Opened {
        QByteArray path;
        int readiness = -1;
        bool tried = false;
        QString whyNot;
    };
    std::map<HidHandle, Opened> _opened;
    bool _initialized = false;
    HidOpenFailure _lastOpenFailure = HidOpenFailure::none;
    void ensureInit();
};
