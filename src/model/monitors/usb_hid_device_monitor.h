#pragma once
// USB discovery: lists the HID devices at once and then every second, opens each transmitter of the maker
// (and the neck speaker attached by USB), gives it a session and starts its authentication, and reports
// devices that appear, cannot be opened or are gone through UsbHidCallbacks. A transmitter is reported connected
// once it is open; one that cannot be opened is reported through onOpenFailure instead, with the reason, when it
// first fails, when the reason changes, and with HidOpenFailure::none once it opened or left the list.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QObject>

#include "model/drivers/hid_backend.h"

class HidPoller;
#include "model/managers/session_targets.h"
#include "model/model_enums.h"
#include "model/monitors/usb_hid_device_repository.h"
#include "platform/scheduler.h"

class UsbHidDeviceMonitor {
public:
    static constexpr Millis enumerationInterval{1000};

    // Lists and opens devices through backend; poller reads the handles that have no readiness descriptor.
    // receivers holds the USB neck speaker's slot; every session opened reports to targets.
    UsbHidDeviceMonitor(HidBackend& backend, HidPoller& poller, UsbHidReceiverRepository& receivers,
                        SessionTargets targets);
    ~UsbHidDeviceMonitor();
    UsbHidDeviceMonitor(const UsbHidDeviceMonitor&) = delete;
    UsbHidDeviceMonitor& operator=(const UsbHidDeviceMonitor&) = delete;

    // Starts the endless enumeration (the first call only); the first pass runs before start returns.
    void start();
    bool started() const { return _started; }

    // One enumeration: every HID device; a failed enumeration throws (and ends discovery when run by start).
    std::vector<HidDeviceInfo> getHidDevices();
    // One pass over a list.
    void _handleDevices(const std::vector<HidDeviceInfo>& list);

    UsbHidDeviceRepository repository;
    UsbHidReceiverRepository& receivers() { return *_receivers; }

    // Classification by vendor id, product id and exact product string.
    static bool isTransmitter(const HidDeviceInfo& device);
    static bool isNeckspeakerCandidate(const HidDeviceInfo& device);

private:
    HidBackend& backend() const;
    void _tick();
    // Opens by path in non-blocking mode; null (logged) on failure, with its reason in failure when given.
    HidHandle _open(const HidDeviceInfo& device, HidOpenFailure* failure = nullptr);
    // The transmitter at path fails to open for this reason now (none: it opened, or is gone); told when it changed.
    void _noteOpenFailure(const QString& path, const QString& uuid, HidOpenFailure failure);
    void _handleReceiverSlot(const std::vector<HidDeviceInfo>& list, const HidDeviceInfo* candidate);
    bool _anyDeviceOpen() const;

    HidBackend* _backend;
    HidPoller* _poller;
    UsbHidReceiverRepository* _receivers;
    SessionTargets _targets;
    bool _started = false;
    // The listed transmitters that could not be opened: path -> (uuid, reason).
    std::map<QString, std::pair<QString, HidOpenFailure>> _openFailures;
    TimerHandle _timer;
    QObject _context;
};
