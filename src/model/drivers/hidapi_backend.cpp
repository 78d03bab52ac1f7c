/*
 * Wraps hidapi device pointers as opaque handles and keeps, beside each open one, an entry with
 * its path and a second descriptor of the same node. Enumerating and opening start the library on
 * first use. Opening records the entry, the first request for readiness fills in its descriptor,
 * and closing releases both. Handles are to be closed before exit(), which shuts the library down
 * without walking the entries.
 */
#include "model/drivers/hidapi_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <hidapi.h>

#include "platform/logger.h"

namespace {
QString fromWide(const wchar_t* s) { return s ? QString::fromWCharArray(s) : QString(); }
hid_device* dev(HidHandle h) { return reinterpret_cast<hid_device*>(h); }

HidBackend* g_backend = nullptr;
}  // namespace

HidBackend& hidBackend() {
    static HidapiBackend real;
    return g_backend ? *g_backend : real;
}

// Null brings the hidapi backend back. The pointer is not owned, so the object must outlive its
// use here.
void setHidBackend(HidBackend* b) { g_backend = b; }

// A failed hid_init is logged once and not retried until exit() clears the flag.
void HidapiBackend::ensureInit() {
    if (_initialized) return;
    if (hid_init() != 0) logger().error(QStringLiteral("hid_init failed: %1").arg(fromWide(hid_error(nullptr))));
    _initialized = true;
}

std::vector<HidDeviceInfo> HidapiBackend::enumerate(uint16_t vendorId, uint16_t productId) {
    ensureInit();
    std::vector<HidDeviceInfo> out;
    // An id of 0 matches any vendor or product. The strings belong to the list, so they are copied
    // before it is freed.
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (hid_device_info* d = list; d; d = d->next) {
        HidDeviceInfo info;
        info.path = d->path ? QString::fromUtf8(d->path) : QString();
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.serialNumber = fromWide(d->serial_number);
        info.manufacturer = fromWide(d->manufacturer_string);
        info.productString = fromWide(d->product_string);
        info.interfaceNumber = d->interface_number;
        info.usagePage = d->usage_page;
        info.usage = d->usage;
        out.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return out;
}

HidHandle HidapiBackend::open(const QString& path) {
    ensureInit();
    const QByteArray p = path.toUtf8();
    // Cleared first, so that a failure which sets no errno is not taken for an earlier EACCES.
    errno = 0;
    auto handle = reinterpret_cast<HidHandle>(hid_open_path(p.constData()));
    // hidapi keeps the errno of the node's open(); EACCES is a node this user may not open (no udev rule).
    _lastOpenFailure = handle ? HidOpenFailure::none
                              : (errno == EACCES || errno == EPERM ? HidOpenFailure::permissionDenied : HidOpenFailure::other);
    if (handle) {
        Opened o;
        o.path = p;
        _opened[handle] = std::move(o);
    }
    return handle;
}

int HidapiBackend::readinessDescriptor(HidHandle handle, QString* whyNot) {
    auto it = _opened.find(handle);
    if (it == _opened.end()) {
        if (whyNot) *whyNot = QStringLiteral("the handle is not open");
        return -1;
    }
    Opened& o = it->second;
    // One attempt per open handle: a failure is remembered with its text, and later calls return
    // the same -1 and reason.
    if (!o.tried) {
        o.tried = true;
        // Without O_NONBLOCK, a reader that drains this descriptor would block once it is empty
        // instead of getting EAGAIN.
        o.readiness = ::open(o.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (o.readiness < 0)
            o.whyNot = QStringLiteral("cannot open %1 for reading: %2")
                           .arg(QString::fromUtf8(o.path), QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (o.readiness < 0 && whyNot) *whyNot = o.whyNot;
    return o.readiness;
}

bool HidapiBackend::setNonblocking(HidHandle handle, bool nonblocking) {
    return handle && hid_set_nonblocking(dev(handle), nonblocking ? 1 : 0) == 0;
}

int HidapiBackend::read(HidHandle handle, uint8_t* buffer, size_t length, int timeoutMs) {
    if (!handle) return -1;
    // Zero and negative time-outs both go to hid_read, which waits or not as setNonblocking chose;
    // hid_read_timeout would take -1 as wait forever.
    return timeoutMs > 0 ? hid_read_timeout(dev(handle), buffer, length, timeoutMs) : hid_read(dev(handle), buffer, length);
}

int HidapiBackend::write(HidHandle handle, const uint8_t* data, size_t length) {
    if (!handle) return -1;
    return hid_write(dev(handle), data, length);
}

QString HidapiBackend::lastError(HidHandle handle) { return fromWide(hid_error(handle ? dev(handle) : nullptr)); }

void HidapiBackend::close(HidHandle handle) {
    if (!handle) return;
    // The entry goes before the handle, since hidapi may later return the same address for another
    // device.
    if (auto it = _opened.find(handle); it != _opened.end()) {
        if (it->second.readiness >= 0) ::close(it->second.readiness);
        _opened.erase(it);
    }
    hid_close(dev(handle));
}

void HidapiBackend::exit() {
    if (!_initialized) return;
    hid_exit();
    _initialized = false;
}
