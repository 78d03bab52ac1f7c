#pragma once
// The virtual USB bus behind the hidapi shim: the devices chosen at start-up, their open handles, and the
// control channel through which a person or a test script makes the devices act (volume turned on the device,
// link change, low battery, unplug, replug, bus reset, any raw notification).
//
// The simulator is not thread-safe: the shim calls it under one lock, from inside its hidapi functions and
// from its control thread, so control commands and timed steps take effect between the application's own
// reads and writes, never concurrently. Each open of a device's path for reading (openReadiness) gets a
// readiness descriptor, as a second open of a hidraw node would: it turns readable whenever the device queues
// input and hangs up when the device leaves the bus.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "model/product_identity.h"
#include "support/virtual_profiles.h"

class HidSimulator {
public:
    // Milliseconds of a monotonic clock (injectable so timed steps are testable).
    using Clock = std::function<int64_t()>;

    struct Device {
        QString name;  // the entry it was made from, e.g. "tk-vrm40"
        std::shared_ptr<VirtualDevice> device;
        VirtualTransmitter* transmitter = nullptr;  // null for the neck speaker attached by USB
        const ProductIdentity* product = nullptr;   // the transmitter's product (model and edition)
        FirmwareResponder* firmware = nullptr;      // the device's side of a firmware update
        // Counts the plug-ins; a handle opened before the latest unplug stays dead, as a vanished hidraw node.
        uint64_t generation = 0;
        bool listed = true;
        // Opens of its node are refused with EACCES, as a hidraw node without the udev rule refuses the user.
        bool openDenied = false;
        // Reports dropped because the input queue was full.
        uint64_t droppedReports = 0;
    };

    // A bus reset: the device leaves the bus this long after its 0x03 notification, so the host can read it.
    static constexpr int64_t busResetLeaveMs = 100;
    static constexpr int64_t busResetDefaultGoneMs = 2000;
    // The reports a device keeps for its reader, as a hidraw node does: a ring of 64 slots with one kept free,
    // so 63 reports; one that arrives while they wait is dropped (the newest goes, the queued ones stay).
    static constexpr size_t inputQueueReports = 63;

    explicit HidSimulator(Clock clock = {});
    ~HidSimulator();
    HidSimulator(const HidSimulator&) = delete;
    HidSimulator& operator=(const HidSimulator&) = delete;

    // Adds the devices of a comma list, e.g. "tk-vrm20x-lumenfall,tk-vrm40:SN-1,neck-usb". Entries: one per
    // product of the product table, "tk-<model>" and "tk-<model>-<edition>" (entryName; the "tk-" is optional),
    // each with an optional ":serial" (a TK-VRM40 without one gets SIM40-000n), and neck-usb. An edition that no
    // version reply names replies as its model's own. On an unknown entry nothing is added and false is
    // returned with the reason.
    bool addDevices(const QString& list, QString* error = nullptr);
    // The entry of a product ("tk-vrm20x-lumenfall"), the product an entry names (case and the "tk-" aside; null
    // for none) and every entry, as the usage text lists them.
    static QString entryName(const ProductIdentity& product);
    static const ProductIdentity* productOfEntry(const QString& entry);
    static QString entryNames();
    const std::vector<Device>& devices() const { return _devices; }
    Device* device(int index);

    // ---- the hidapi side
    // Indices of the listed devices matching the ids (0 matches every id), in bus order.
    std::vector<int> enumerate(uint16_t vendorId = 0, uint16_t productId = 0) const;
    // Index of the listed device at path, or -1.
    int findListed(const QString& path) const;
    // A handle id (> 0) for the listed device at path, or 0 with the reason.
    int open(const QString& path, QString* error = nullptr);
    // Index of the device of an open handle, or -1 for an unknown or closed handle.
    int deviceOf(int handle) const;
    // False once the device behind the handle was unplugged (even if it came back since).
    bool alive(int handle) const;
    // Bytes read (0 when nothing is queued), -1 when the handle is dead.
    int read(int handle, uint8_t* buffer, size_t length);
    // Bytes written, -1 when the handle is dead or the device refuses the write.
    int write(int handle, const uint8_t* data, size_t length);
    void close(int handle);
    int openHandles() const { return static_cast<int>(_handles.size()); }
    // A readiness descriptor for the listed device at path (the caller owns it; non-blocking, close-on-exec),
    // or -1 with the reason.
    int openReadiness(const QString& path, QString* error = nullptr);
    int readinessCount() const { return static_cast<int>(_readers.size()); }

    // ---- control
    // Reads commands from path (a FIFO, created when missing, or a file that is appended to). False with the
    // reason when it cannot be opened.
    bool openControl(const QString& path, QString* error = nullptr);
    // Runs the commands that arrived on the control channel and the timed steps that are due.
    void poll();
    // The control channel's descriptor (-1 when none) and whether it is a FIFO (a plain file is always readable
    // and must be looked at from time to time instead of waited on).
    int controlDescriptor() const { return _controlFd; }
    bool controlIsFifo() const { return _controlIsFifo; }
    // When the earliest timed step is due (now() scale), or -1 when none is waiting.
    int64_t nextStepDue() const;
    // Runs one command line (see docs/hidsim.md). Empty lines and "#" comments do nothing.
    bool execute(const QString& line, QString* error = nullptr);
    // Every command error goes here (the shim prints them on stderr).
    std::function<void(const QString&)> onError;
    // What the devices report of their own (a firmware image received); the shim prints it on stderr.
    std::function<void(const QString&)> onInfo;

    int64_t now() const { return _clock(); }

private:
    struct Handle {
        int device = -1;
        uint64_t generation = 0;
    };
    struct TimedStep {
        int64_t due = 0;
        std::function<void()> run;
    };
    struct Reader {
        int device = -1;
        uint64_t generation = 0;
        int fd = -1;  // the writing end; the reading end went to the caller
    };

    bool addOne(const QString& entry, QString* error);
    bool executeFirmware(Device& d, const QString& cmd, const QStringList& args, QString* error);
    void unplug(int index);
    void replug(int index);
    // From `due` on, takes the device off the bus as soon as its queued input was read (at the latest at
    // `deadline`), and brings it back goneMs later.
    void leaveBus(int index, uint64_t generation, int64_t due, int64_t deadline, int goneMs);
    void runDueSteps();
    void readControl();
    // Whether the device's input queue has room for one more report; counts the drop when not.
    bool room(ptrdiff_t index, const VirtualDevice& device);
    void signalReaders(int index);
    void hangUpReaders(int index);

    Clock _clock;
    std::vector<Device> _devices;
    std::map<int, Handle> _handles;
    int _nextHandle = 1;
    std::vector<TimedStep> _steps;
    int _controlFd = -1;
    bool _controlIsFifo = false;
    QByteArray _controlBuffer;
    std::vector<Reader> _readers;
};
