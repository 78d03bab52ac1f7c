#pragma once
// What discovery keeps: the open transmitters in the order they were opened, and the one slot of the neck
// speaker attached by USB. Devices are the same when their HID paths are equal.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/drivers/hid_backend.h"

class CorvaneDevice;

class UsbHidDeviceRepository {
public:
    struct Entry {
        HidDeviceInfo hidDevice;
        std::shared_ptr<CorvaneDevice> corvaneDevice;
    };

    void addDevice(const HidDeviceInfo& device, std::shared_ptr<CorvaneDevice> session);
    bool containsDevice(const HidDeviceInfo& device) const;
    // Removes every entry whose device is not in list or for which isGone(entry) holds, calling onRemoved for
    // each in entry order; the others keep their order.
    void removeMissingDevices(const std::vector<HidDeviceInfo>& list, const std::function<void(const Entry&)>& onRemoved,
                              const std::function<bool(const Entry&)>& isGone = {});
    const std::vector<Entry>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }

private:
    std::vector<Entry> _entries;
};

class UsbHidReceiverRepository {
public:
    std::optional<HidDeviceInfo> hidDevice;
    std::shared_ptr<CorvaneDevice> corvaneDevice;

    void clear() {
        hidDevice.reset();
        corvaneDevice.reset();
    }
};
