#pragma once
// Transport of one open HID device (transmitter or USB-attached neck speaker): writes frames as output
// reports behind the report id 0x81 and delivers every 64-byte input frame to its handler. Input is read when
// the backend's readiness descriptor turns readable (a readiness watch on the scheduler); without one the
// session hands the driver to the device's HidPoller. A failed read, or an error or hang-up on the readiness
// descriptor, ends the receive stream for good.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "model/drivers/frame_assembler.h"
#include "model/drivers/hid_backend.h"
#include "model/drivers/qor_driver.h"
#include "model/protocol/frame.h"
#include "platform/scheduler.h"

class HidPoller;

// The HID device as discovery listed and opened it.
struct QorHidDevice {
    HidDeviceInfo info;
    HidHandle handle = nullptr;   // opened in non-blocking mode; null when not open
    HidBackend* backend = nullptr;  // the backend that opened it; required
    HidPoller* poller = nullptr;    // reads the handle when it has no readiness descriptor; required
};

// Uuid of a device by product id and product string (first matching rule wins).
QString getUuidForDevice(const HidDeviceInfo& device);
// Product string for transmitters, product string + "(RX)" for the neck speaker, else "Demo".
QString getProductName(const HidDeviceInfo& device);

class QorHidDriver : public QorDriver, public std::enable_shared_from_this<QorHidDriver> {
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
    // Starts delivering frames to handler: on the readiness descriptor when the backend offers one, else the
    // owner registers the driver with the poller (see eventDriven). The choice is logged at info level.
    void startSequence(FrameHandler handler);
    // True while input is read on readiness; false means the poller must drive the reads.
    bool eventDriven() const { return _watch.isActive(); }
    // Drains the handle: reads until nothing is waiting (0) or a read fails (at most a bounded number of reads).
    // Returns the number of frames delivered. Called by the poller, and on readiness.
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
    // The poller that reads this handle when eventDriven() is false.
    HidPoller& poller() const;

private:
    HidBackend& backend() const;
    void endReceive(const QString& why);
    void stopWatching();
    // The readiness descriptor turned readable: drain it, then the handle.
    void onReadable();
    // Reads the readiness descriptor until it is empty; false (with why) on end of file, error or hang-up.
    bool drainReadiness(QString* why);
    // Drains the handle; when the read bound was reached, continues on the next turn (nothing else would wake
    // the driver for input that is already waiting).
    void drainHandle();

    QorHidDevice _device;
    FrameAssembler _assembler;
    FrameHandler _handler;
    bool _receiving = false;
    bool _receiveFailed = false;
    bool _readBoundReached = false;
    int _readinessFd = -1;
    TimerHandle _watch;
    TimerHandle _again;
    QObject _context;
};
