/*
 * Tracks the open transmitters by HID path. A discovery pass asks containsDevice before it opens
 * and adds a device, because addDevice itself does not reject duplicates, and then sweeps the
 * list. Closing a session is left to the removal callback.
 */
#include "model/monitors/usb_hid_device_repository.h"

#include <algorithm>

void UsbHidDeviceRepository::addDevice(const HidDeviceInfo& device, std::shared_ptr<CorvaneDevice> session) {
    _entries.push_back(Entry{device, std::move(session)});
}

bool UsbHidDeviceRepository::containsDevice(const HidDeviceInfo& device) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.hidDevice.path == device.path; });
}

void UsbHidDeviceRepository::removeMissingDevices(const std::vector<HidDeviceInfo>& list,
                                                  const std::function<void(const Entry&)>& onRemoved,
                                                  const std::function<bool(const Entry&)>& isGone) {
    // The copy keeps the loop valid while entries are erased, and its shared pointers hold each
    // session until onRemoved has run.
    const std::vector<Entry> snapshot = _entries;
    for (const auto& e : snapshot) {
        const bool listed = std::any_of(list.begin(), list.end(), [&](const HidDeviceInfo& d) { return d.path == e.hidDevice.path; });
        // Without isGone, being listed is enough to stay.
        if (listed && !(isGone && isGone(e))) continue;
        // Each entry leaves the list before its callback; when a callback fails, the entries after it stay
        // and are removed by the next pass.
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& x) { return x.corvaneDevice == e.corvaneDevice && x.hidDevice.path == e.hidDevice.path; });
        if (it != _entries.end()) _entries.erase(it);
        if (onRemoved) onRemoved(e);
    }
}
