#pragma once
// The seam to USB HID: enumerate, open by path, non-blocking switch, read, write, last error, close, exit, and
// per open handle an optional readiness descriptor. HidapiBackend calls hidapi; tests plug virtual devices in
// through the same interface. All calls are made on the GUI thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QString>

#include "model/model_enums.h"

// One entry of the HID device list (strings that hidapi leaves NULL are empty).
struct HidDeviceInfo {
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString serialNumber{};
    QString manufacturer{};
    QString productString{};
    int interfaceNumber = -1;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
};

// An open device as the backend hands it out; opaque to everyone else.
struct HidHandleTag;
using HidHandle = HidHandleTag*;

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every HID device (vendorId/productId 0 match all).
    virtual std::vector<HidDeviceInfo> enumerate(uint16_t vendorId = 0, uint16_t productId = 0) = 0;
    // Null when the device cannot be opened.
    virtual HidHandle open(const QString& path) = 0;
    // Why the last open() that gave null failed: permissionDenied when the node refused this user (EACCES).
    virtual HidOpenFailure lastOpenFailure() { return HidOpenFailure::other; }
    virtual bool setNonblocking(HidHandle handle, bool nonblocking) = 0;
    // Bytes read (0 = nothing has arrived), -1 on failure. timeoutMs 0 never blocks.
    virtual int read(HidHandle handle, uint8_t* buffer, size_t length, int timeoutMs = 0) = 0;
    // Bytes written, -1 on failure. data[0] is the report id.
    virtual int write(HidHandle handle, const uint8_t* data, size_t length) = 0;
    // The last error text of the handle (or of the library when handle is null); may be empty.
    virtual QString lastError(HidHandle handle) = 0;
    // A non-blocking descriptor that turns readable whenever input is waiting on the handle (and on hang-up or
    // error); its own bytes are only a signal, to be drained and dropped. Owned by the backend, valid until
    // close(handle). -1 when there is none (whyNot, if given, says why): the handle must then be polled.
    virtual int readinessDescriptor(HidHandle handle, QString* whyNot = nullptr) {
        (void)handle;
        if (whyNot) *whyNot = QStringLiteral("not offered by this HID back end");
        return -1;
    }
    virtual void close(HidHandle handle) = 0;
    virtual void exit() = 0;
};

// The process-wide backend (HidapiBackend unless a test installs another).
HidBackend& hidBackend();
// Installs b as the process-wide backend (null restores hidapi). Tests and tools only.
void setHidBackend(HidBackend* b);
