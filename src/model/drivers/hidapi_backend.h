#pragma once
// HidBackend over hidapi (hidraw).
#include "model/drivers/hid_backend.h"

class HidapiBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId = 0, uint16_t productId = 0) override;
    HidHandle open(const QString& path) override;
    bool setNonblocking(HidHandle handle, bool nonblocking) override;
    int read(HidHandle handle, uint8_t* buffer, size_t length, int timeoutMs = 0) override;
    int write(HidHandle handle, const uint8_t* data, size_t length) override;
    QString lastError(HidHandle handle) override;
    void close(HidHandle handle) override;
    void exit() override;

private:
    bool _initialized = false;
    void ensureInit();
};
