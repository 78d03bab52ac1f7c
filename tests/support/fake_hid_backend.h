#pragma once
// A HidBackend over virtual devices: lists the plugged ones, opens them by path, and counts open handles so
// tests can see that nothing leaks. Every open handle has a readiness descriptor (a pipe written whenever its
// device queues input, its writing end closed when the device is unplugged), so sessions read on readiness;
// with offerReadiness false (or CORVANE_FAKE_HID_INPUT=poll in the environment) there is none and they poll.
#include <map>
#include <memory>
#include <set>

#include "model/drivers/hid_backend.h"
#include "model/drivers/hid_poller.h"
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
    // open() of this path fails while set, for the reason why.
    void setOpenFails(const QString& path, bool fails, HidOpenFailure why = HidOpenFailure::other);

    // Opens the device at path in non-blocking mode, as discovery would, for creating a session.
    QorHidDevice openDevice(const QString& path);

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId = 0, uint16_t productId = 0) override;
    HidHandle open(const QString& path) override;
    HidOpenFailure lastOpenFailure() override { return _lastOpenFailure; }
    bool setNonblocking(HidHandle handle, bool nonblocking) override;
    int read(HidHandle handle, uint8_t* buffer, size_t length, int timeoutMs = 0) override;
    int write(HidHandle handle, const uint8_t* data, size_t length) override;
    QString lastError(HidHandle handle) override;
    int readinessDescriptor(HidHandle handle, QString* whyNot = nullptr) override;
    void close(HidHandle handle) override;
    void exit() override { ++exitCalls; }

    int openHandles() const { return static_cast<int>(_open.size()); }
    // Reads the handles opened here that have no readiness descriptor.
    HidPoller& poller() { return _poller; }
    // Whether handles opened from now on get a readiness descriptor.
    bool offerReadiness = defaultOfferReadiness();
    static bool defaultOfferReadiness();
    // The readiness descriptor of every open handle of path hangs up (writing end closed) or, with error, fails
    // every read from now on.
    void breakReadiness(const QString& path, bool error);
    int openCalls = 0;
    int closeCalls = 0;
    int exitCalls = 0;
    int readCalls = 0;

private:
    struct Handle {
        std::weak_ptr<VirtualDevice> device;
        QString path;
        QString lastError;
        bool nonblocking = false;
        int readFd = -1;
        int writeFd = -1;
        int observer = 0;
        void closeWriter();
        ~Handle();
    };
    Handle* find(HidHandle h);

    std::map<QString, std::shared_ptr<VirtualDevice>> _devices;
    HidPoller _poller;
    std::map<QString, HidOpenFailure> _openFails;
    HidOpenFailure _lastOpenFailure = HidOpenFailure::none;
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
