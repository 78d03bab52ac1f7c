#include "model/monitors/usb_hid_device_monitor.h"

#include "model/corvane_device.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/protocol/protocol_constants.h"
#include "platform/logger.h"

namespace {

QString describe(const HidDeviceInfo& d) {
    return QStringLiteral("HidDevice(path: %1, vendorId: 0x%2, productId: 0x%3, serialNumber: %4, product: %5)")
        .arg(d.path)
        .arg(d.vendorId, 4, 16, QLatin1Char('0'))
        .arg(d.productId, 4, 16, QLatin1Char('0'))
        .arg(d.serialNumber, d.productString);
}

void report(const UsbHidCallbacks::Callback& callback, QorDeviceType type, const QString& uuid) {
    if (callback) callback(type, uuid);
}

// A session whose receive stream ended (its device vanished, perhaps replugged under the same path).
bool sessionGone(const std::shared_ptr<CorvaneDevice>& session) {
    if (!session) return false;
    const QorHidDriver* driver = session->hidDriver();
    return !driver || driver->receiveFailed();
}

}  // namespace

UsbHidDeviceMonitor::UsbHidDeviceMonitor(HidBackend& backend, HidPoller& poller, UsbHidReceiverRepository& receivers,
                                         SessionTargets targets)
    : _backend(&backend), _poller(&poller), _receivers(&receivers), _targets(targets) {}

UsbHidDeviceMonitor::~UsbHidDeviceMonitor() { _timer.cancel(); }

HidBackend& UsbHidDeviceMonitor::backend() const { return *_backend; }

bool UsbHidDeviceMonitor::isTransmitter(const HidDeviceInfo& d) {
    if (d.vendorId != kCorvaneVendorId) return false;
    if (d.productId == kTransmitterLegacyProductId) return true;
    if (d.productId == kTransmitterSharedProductId || d.productId == kTransmitterVrm40ProductId)
        return d.productString == QLatin1String(kProductNameVrm40) || d.productString == QLatin1String(kProductNameVrm20x);
    return false;
}

bool UsbHidDeviceMonitor::isNeckspeakerCandidate(const HidDeviceInfo& d) {
    return d.vendorId == kCorvaneVendorId && d.productId == kNeckspeakerProductId;
}

void UsbHidDeviceMonitor::start() {
    if (_started) return;
    _started = true;
    _tick();
}

void UsbHidDeviceMonitor::_tick() {
    std::vector<HidDeviceInfo> list;
    try {
        list = getHidDevices();
    } catch (const std::exception& e) {
        // A failed enumeration ends discovery for the rest of the run; nothing is reported as gone.
        logger().error(QStringLiteral("HID enumeration failed, discovery stopped: %1").arg(QString::fromUtf8(e.what())));
        return;
    } catch (...) {
        logger().error(QStringLiteral("HID enumeration failed, discovery stopped"));
        return;
    }
    Scheduler::runGuarded([&] { _handleDevices(list); }, "USB discovery pass");
    // The next enumeration begins one second after this list was handled.
    _timer = scheduler().singleShot(enumerationInterval, &_context, [this] { _tick(); });
}

std::vector<HidDeviceInfo> UsbHidDeviceMonitor::getHidDevices() {
    std::vector<HidDeviceInfo> list = backend().enumerate(0, 0);
    // hidapi is shut down between enumerations while nothing is open; it starts again by itself.
    if (!_anyDeviceOpen()) backend().exit();
    return list;
}

bool UsbHidDeviceMonitor::_anyDeviceOpen() const { return !repository.empty() || _receivers->corvaneDevice; }

HidHandle UsbHidDeviceMonitor::_open(const HidDeviceInfo& device, HidOpenFailure* failure) {
    HidBackend& b = backend();
    HidHandle handle = b.open(device.path);
    if (!handle) {
        if (failure) *failure = b.lastOpenFailure();
        logger().error(QStringLiteral("Failed to open HID device %1: %2").arg(device.path, b.lastError(nullptr)));
        return nullptr;
    }
    if (failure) *failure = HidOpenFailure::other;  // until it is non-blocking
    if (!b.setNonblocking(handle, true)) {
        logger().error(QStringLiteral("Failed to set non-blocking mode on %1: %2").arg(device.path, b.lastError(handle)));
        b.close(handle);
        return nullptr;
    }
    if (failure) *failure = HidOpenFailure::none;
    return handle;
}

void UsbHidDeviceMonitor::_noteOpenFailure(const QString& path, const QString& uuid, HidOpenFailure failure) {
    const auto it = _openFailures.find(path);
    const HidOpenFailure was = it == _openFailures.end() ? HidOpenFailure::none : it->second.second;
    if (was == failure) return;
    if (failure == HidOpenFailure::none) _openFailures.erase(it);
    else _openFailures[path] = {uuid, failure};
    if (UsbHidCallbacks::onOpenFailure) UsbHidCallbacks::onOpenFailure(QorDeviceType::transmitter, uuid, failure);
}

void UsbHidDeviceMonitor::_handleDevices(const std::vector<HidDeviceInfo>& list) {
    const HidDeviceInfo* candidate = nullptr;
    for (const auto& device : list) {
        if (device.vendorId != kCorvaneVendorId) continue;
        if (isTransmitter(device)) {
            if (repository.containsDevice(device)) continue;
            const QString uuid = getUuidForDevice(device);
            // Opened before it is reported: one that cannot be opened (a hidraw node this user may not open,
            // with no udev rule yet) is told as such and never reported connected, so no record is made for a
            // device that never answered. Nothing is recorded, so the next pass tries again.
            HidOpenFailure failure = HidOpenFailure::none;
            HidHandle handle = _open(device, &failure);
            _noteOpenFailure(device.path, uuid, failure);
            if (!handle) continue;
            logger().info(QStringLiteral("Transmitter connected: %1").arg(describe(device)));
            try {
                report(UsbHidCallbacks::onConnected, QorDeviceType::transmitter, uuid);
            } catch (...) {
                backend().close(handle);  // found again, and opened again, by the next pass
                throw;
            }
            auto session = createCorvaneDeviceFromHid(QorHidDevice{device, handle, _backend, _poller}, true, _targets);
            repository.addDevice(device, session);
            session->authenticationRequest();
        } else if (isNeckspeakerCandidate(device)) {
            candidate = &device;  // the last one listed wins
        }
    }

    repository.removeMissingDevices(
        list,
        [](const UsbHidDeviceRepository::Entry& entry) {
            const QString uuid = getUuidForDevice(entry.hidDevice);
            try {
                report(UsbHidCallbacks::onDisconnected, QorDeviceType::transmitter, uuid);
            } catch (...) {
                if (entry.corvaneDevice) entry.corvaneDevice->close();
                throw;
            }
            if (entry.corvaneDevice) entry.corvaneDevice->close();
            logger().info(QStringLiteral("Transmitter removed: %1").arg(describe(entry.hidDevice)));
        },
        [](const UsbHidDeviceRepository::Entry& entry) { return sessionGone(entry.corvaneDevice); });

    // A device that could not be opened and is no longer listed is no longer told.
    for (auto it = _openFailures.begin(); it != _openFailures.end();) {
        const QString path = it->first;
        const QString uuid = it->second.first;
        ++it;  // the entry goes below
        bool listed = false;
        for (const auto& d : list)
            if (d.path == path && isTransmitter(d)) listed = true;
        if (!listed) _noteOpenFailure(path, uuid, HidOpenFailure::none);
    }

    _handleReceiverSlot(list, candidate);
}

void UsbHidDeviceMonitor::_handleReceiverSlot(const std::vector<HidDeviceInfo>& list, const HidDeviceInfo* candidate) {
    UsbHidReceiverRepository& slot = *_receivers;
    if (slot.hidDevice) {
        bool listed = false;
        for (const auto& d : list)
            if (d.path == slot.hidDevice->path && isNeckspeakerCandidate(d)) listed = true;
        if (!listed || sessionGone(slot.corvaneDevice)) {
            const HidDeviceInfo gone = *slot.hidDevice;
            auto session = slot.corvaneDevice;
            slot.clear();
            try {
                report(UsbHidCallbacks::onDisconnected, QorDeviceType::neckspeaker, getUuidForDevice(gone));
            } catch (...) {
                if (session) session->close();
                throw;
            }
            if (session) session->close();
            logger().info(QStringLiteral("Neck speaker removed: %1").arg(describe(gone)));
            // A session that failed under a path still listed is reopened by the next pass.
            if (listed) return;
        }
    }
    if (slot.hidDevice || !candidate) return;

    const HidDeviceInfo device = *candidate;
    slot.hidDevice = device;
    logger().info(QStringLiteral("Neck speaker connected: %1").arg(describe(device)));
    const QString uuid = getUuidForDevice(device);
    try {
        report(UsbHidCallbacks::onConnected, QorDeviceType::neckspeaker, uuid);
    } catch (...) {
        // As for a transmitter: neither opened nor kept, so the next pass finds it again.
        slot.clear();
        throw;
    }
    HidHandle handle = _open(device);
    if (!handle) {
        // Handled like a transmitter: reported gone, nothing kept, tried again by the next pass.
        slot.clear();
        report(UsbHidCallbacks::onDisconnected, QorDeviceType::neckspeaker, uuid);
        return;
    }
    auto session = createCorvaneDeviceFromHid(QorHidDevice{device, handle, _backend, _poller}, false, _targets);
    slot.corvaneDevice = session;
    session->authenticationRequest();
}
