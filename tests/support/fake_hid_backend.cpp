/*
 * Two maps carry the state: devices by path, and open handles by the address of their heap object.
 * A call that takes a handle looks it up first, so an unknown or closed one is simply not found. A
 * handle refers to its device weakly and listens to it through an observer that drives the pipe.
 * Reads and writes go straight to the device and leave the pipe alone, so draining it is up to
 * whoever waits on it.
 */
#include "support/fake_hid_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Members are destroyed in reverse order of declaration, so open handles go first, while the map
// still holds the devices they unregister from.
FakeHidBackend::~FakeHidBackend() = default;

namespace {
// One byte on the readiness pipe; a full pipe is readable already, and the byte itself carries nothing.
void signalInput(int fd) {
    if (fd < 0) return;
    [[maybe_unused]] const auto n = ::write(fd, "i", 1);
}
}  // namespace

bool FakeHidBackend::defaultOfferReadiness() {
    const char* mode = std::getenv("CORVANE_FAKE_HID_INPUT");
    return !(mode && std::strcmp(mode, "poll") == 0);
}

void FakeHidBackend::Handle::closeWriter() {
    if (writeFd >= 0) ::close(writeFd);
    writeFd = -1;
}

FakeHidBackend::Handle::~Handle() {
    // The observer's callbacks hold a raw pointer to this handle, so they must come off the device
    // before the handle's memory goes. An observer of 0 means none was added.
    if (auto d = device.lock(); d && observer) d->removeObserver(observer);
    closeWriter();
    if (readFd >= 0) ::close(readFd);
}

std::shared_ptr<VirtualDevice> FakeHidBackend::addDevice(std::shared_ptr<VirtualDevice> device) {
    _devices[device->identity().path] = device;
    return device;
}

std::shared_ptr<VirtualDevice> FakeHidBackend::addDevice(VirtualDevice::Identity identity) {
    return addDevice(std::make_shared<VirtualDevice>(std::move(identity)));
}

void FakeHidBackend::removeDevice(const QString& path) {
    if (auto it = _devices.find(path); it != _devices.end()) {
        // A test may still own the device after it leaves the map, so it is unplugged explicitly.
        it->second->unplug();
        _devices.erase(it);
    }
}

std::shared_ptr<VirtualDevice> FakeHidBackend::device(const QString& path) const {
    auto it = _devices.find(path);
    return it == _devices.end() ? nullptr : it->second;
}

void FakeHidBackend::setOpenFails(const QString& path, bool fails, HidOpenFailure why) {
    if (fails) _openFails[path] = why;
    else _openFails.erase(path);
}

QorHidDevice FakeHidBackend::openDevice(const QString& path) {
    QorHidDevice d;
    if (auto dev = device(path)) {
        const auto& id = dev->identity();
        d.info.path = id.path;
        d.info.vendorId = id.vendorId;
        d.info.productId = id.productId;
        d.info.serialNumber = id.serialNumber;
        d.info.manufacturer = id.manufacturer;
        d.info.productString = id.productString;
    }
    d.handle = open(path);
    if (d.handle) setNonblocking(d.handle, true);
    d.backend = this;
    d.poller = &_poller;
    return d;
}

std::vector<HidDeviceInfo> FakeHidBackend::enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<HidDeviceInfo> out;
    for (const auto& [path, dev] : _devices) {
        if (!dev->plugged()) continue;
        const auto& id = dev->identity();
        // An id of 0 matches anything: enumerate(0, 0) lists every plugged device.
        if (vendorId && id.vendorId != vendorId) continue;
        if (productId && id.productId != productId) continue;
        HidDeviceInfo info;
        info.path = id.path;
        info.vendorId = id.vendorId;
        info.productId = id.productId;
        info.serialNumber = id.serialNumber;
        info.manufacturer = id.manufacturer;
        info.productString = id.productString;
        out.push_back(info);
    }
    return out;
}

HidHandle FakeHidBackend::open(const QString& path) {
    ++openCalls;
    auto dev = device(path);
    const auto refused = _openFails.find(path);
    // A missing or unplugged device reports other; a path in _openFails reports its own reason
    // even when no device is there.
    _lastOpenFailure = refused != _openFails.end() ? refused->second : HidOpenFailure::other;
    if (!dev || !dev->plugged() || refused != _openFails.end()) return nullptr;
    _lastOpenFailure = HidOpenFailure::none;
    auto h = std::make_unique<Handle>();
    h->device = dev;
    h->path = path;
    int fds[2];
    // If the pipe can't be made, the open still succeeds with readFd at -1, as if readiness were
    // not offered.
    if (offerReadiness && ::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        h->readFd = fds[0];
        h->writeFd = fds[1];
        Handle* raw = h.get();
        h->observer = dev->addObserver({[raw] { signalInput(raw->writeFd); }, [raw] { raw->closeWriter(); }});
        // Input queued before this open wrote nothing to the new pipe, so it is signalled now;
        // otherwise a reader waiting on the descriptor would not wake for it.
        if (dev->pendingReads() > 0) signalInput(h->writeFd);
    }
    // The address serves only as a map key. Moving the unique_ptr leaves the object where it is,
    // so the raw pointer in the observer stays valid.
    auto* key = reinterpret_cast<HidHandle>(h.get());
    _open[key] = std::move(h);
    return key;
}

int FakeHidBackend::readinessDescriptor(HidHandle handle, QString* whyNot) {
    auto* h = find(handle);
    if ((!h || h->readFd < 0) && whyNot)
        *whyNot = h ? QStringLiteral("the fake back end offers none") : QStringLiteral("invalid handle");
    return h ? h->readFd : -1;
}

void FakeHidBackend::breakReadiness(const QString& path, bool error) {
    for (auto& [key, h] : _open) {
        if (h->path != path || h->readFd < 0) continue;
        h->closeWriter();
        if (!error) continue;
        // Put a descriptor in its place that polls readable and fails every read (a directory).
        const int dir = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // dup3 keeps the descriptor number, so code that already holds the number meets the
        // failing reads without asking again.
        if (dir >= 0) {
            ::dup3(dir, h->readFd, O_CLOEXEC);
            ::close(dir);
        }
    }
}

FakeHidBackend::Handle* FakeHidBackend::find(HidHandle h) {
    auto it = _open.find(h);
    return it == _open.end() ? nullptr : it->second.get();
}

bool FakeHidBackend::setNonblocking(HidHandle handle, bool nonblocking) {
    auto* h = find(handle);
    if (!h) return false;
    h->nonblocking = nonblocking;
    return true;
}

int FakeHidBackend::read(HidHandle handle, uint8_t* buffer, size_t length, int) {
    ++readCalls;
    // The time-out is ignored. An unknown handle gives -1 with nowhere to keep an error text; a
    // destroyed device counts as disconnected.
    auto* h = find(handle);
    if (!h) return -1;
    auto dev = h->device.lock();
    const int n = dev ? dev->hostRead(buffer, length) : -1;
    if (n < 0) h->lastError = QStringLiteral("device disconnected");
    return n;
}

int FakeHidBackend::write(HidHandle handle, const uint8_t* data, size_t length) {
    auto* h = find(handle);
    if (!h) return -1;
    auto dev = h->device.lock();
    const int n = dev ? dev->hostWrite(data, length) : -1;
    if (n < 0) h->lastError = QStringLiteral("write failed");
    return n;
}

QString FakeHidBackend::lastError(HidHandle handle) {
    auto* h = find(handle);
    return h ? h->lastError : QStringLiteral("invalid handle");
}

void FakeHidBackend::close(HidHandle handle) {
    ++closeCalls;
    // Erasing runs the handle's destructor, which unregisters the observer and closes both pipe
    // ends.
    _open.erase(handle);
}
