#pragma once
// Transport of one open HID device (transmitter or USB-attached neck speaker): writes frames as output
// reports behind the report id 0x81 and delivers every 64-byte input frame to its handler. Reads are driven
// by the shared HidPoller; a failed read ends the receive stream for good.
#include <functional>
#include <memory>

#include <QString>

#include "model/drivers/frame_assembler.h"
#include "model/drivers/hid_backend.h"
#include "model/drivers/qor_driver.h"
#include "model/protocol/frame.h"

// The HID device as discovery listed and opened it.
struct QorHidDevice {
    HidDeviceInfo info;
    HidHandle handle = nullptr;   // opened in non-blocking mode; null when not open
    HidBackend* backend = nullptr;  // null means the process-wide hidBackend()
};

// Uuid of a device by product id and product string (first matching rule wins).
QString getUuidForDevice(const HidDeviceInfo& device);
// Product string for transmitters, product string + "(RX)" for the neck speaker, else "Demo".
QString getProductName(const HidDeviceInfo& device);

class QorHidDriver : public QorDriver {
public:
    using FrameHandler = std::function<void(const Frame&)>;

    QorHidDriver(QorHidDevice device, bool isTransmitter);
    ~QorHidDriver() override;
    QorHidDriver(const QorHidDriver&) = delete;
    QorHidDriver& operator=(const QorHidDriver&) = delete;

    const bool isTransmitter;
    const QorHidDevice& device() const { return _device; }

    // Writes 0x81 + frame as one output report; false (logged) when not open or the write failed.
    bool send(const Frame& frame);
    // Starts delivering frames to handler; the owner registers the driver with the poller, which drives the reads.
    void startSequence(FrameHandler handler);
    // Drains the handle: reads until nothing is waiting (0) or a read fails. Returns the number of frames
    // delivered. Called by the poller.
    int pollOnce();
    // Stops delivery and closes the handle (idempotent).
    void close();

    bool isOpen() const { return _device.handle != nullptr; }
    // True once a read failed: the stream has ended (normally the device was unplugged).
    bool receiveFailed() const { return _receiveFailed; }
    // Asked by the poller: a reply is awaited or a transfer runs, so poll fast.
    std::function<bool()> busy;

    QString getUuid() const;
    QString getProductName() const;

private:
    HidBackend& backend() const;
    void endReceive(const QString& why);

    QorHidDevice _device;
    FrameAssembler _assembler;
    FrameHandler _handler;
    bool _receiving = false;
    bool _receiveFailed = false;
};
