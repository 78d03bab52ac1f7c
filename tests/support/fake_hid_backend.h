#pragma once
// A HidBackend over virtual devices: lists the plugged ones, opens them by path, and counts open handles so
// tests can see that nothing leaks.
#include <map>
#include <memory>
#include <set>

#include "model/drivers/hid_backend.h"
#include "model/drivers/qor_hid_driver.h"
#include "support/virtual_device.h"

class FakeHidBackend : public HidBackend {
public:
    FakeHidBackend() = default;
    ~FakeHidBackend() override;

    std::shared_ptr<VirtualDevice> addDevice(std::shared_ptr<VirtualDevice> device);
    std::shared_ptr<VirtualDevice> addDevice(VirtualDevice::Identity identity);
    void removeDevice(const QString& path);
    std::shared_ptr<VirtualDevice> device(const QString& path) const;
    // open() of this path fails while set.
    void setOpenFails(const QString& path, bool fails);

    // Opens the device at path in non-blocking mode, as discovery would, for creating a session.
    QorHidDevice openDevice(const QString& path);

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId = 0, uint16_t productId = 0) override;
    HidHandle open(const QString& path) override;
    bool setNonblocking(HidHandle handle, bool nonblocking) override;
    int read(HidHandle handle, uint8_t* buffer, size_t length, int timeoutMs = 0) override;
    int write(HidHandle handle, const uint8_t* data, size_t length) override;
    QString lastError(HidHandle handle) override;
    void close(HidHandle handle) override;
    void exit() override { ++exitCalls; }

    int openHandles() const { return static_cast<int>(_open.size()); }
    int openCalls = 0;
    int closeCalls = 0;
    int exitCalls = 0;
    int readCalls = 0;

private:
    struct Handle {
        std::weak_ptr<VirtualDevice> device;
        QString lastError;
        bool nonblocking = false;
    };
    Handle* find(HidHandle h);

    std::map<QString, std::shared_ptr<VirtualDevice>> _devices;
    std::set<QString> _openFails;
    std::map<HidHandle, std::unique_ptr<Handle>> _open;
};

// Installs a FakeHidBackend as the process-wide backend for the lifetime of the object.
class ScopedFakeHidBackend {
public:
    ScopedFakeHidBackend() { setHidBackend(&fake); }
    ~ScopedFakeHidBackend() { setHidBackend(nullptr); }
    FakeHidBackend fake;
    FakeHidBackend* operator->() { return &fake; }
};
