// hidapi's C functions over the virtual devices of HidSimulator, built as libcorvane_hidsim.so and loaded with
// LD_PRELOAD in front of the real hidapi, so the unchanged application talks to simulated transmitters.
//   CORVANE_HIDSIM          the devices, a comma list (default "tk-vrm20x"); see docs/hidsim.md
//   CORVANE_HIDSIM_CONTROL  a FIFO (created when missing) or file from which control commands are read
// The control channel is read by a thread of the shim that waits on it (and on the next timed step), and by
// every hidapi call, all under one lock. open() of a simulated device's path returns a readiness descriptor, as a
// second open of a hidraw node would, so a program can wait for input instead of polling.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#pragma GCC visibility push(default)
#include <hidapi.h>
#pragma GCC visibility pop

#include "hidsim/hid_simulator.h"

struct hid_device_ {
    int handle = 0;
    bool nonblocking = false;
    std::wstring error;
    hid_device_info* info = nullptr;
};

namespace {

struct Shim {
    std::mutex mutex;
    HidSimulator sim;
    std::wstring globalError;
    std::set<hid_device*> open;
    // The control thread's next planned wakeup (sim.now() scale, -1: only on control input) and its wake pipe.
    int64_t threadWakeAt = -1;
    int wake[2] = {-1, -1};

    Shim() {
        sim.onError = [](const QString& text) { std::fprintf(stderr, "hidsim: %s\n", text.toLocal8Bit().constData()); };
        sim.onInfo = sim.onError;
        const char* list = std::getenv("CORVANE_HIDSIM");
        QString error;
        if (!sim.addDevices(QString::fromLocal8Bit(list ? list : "tk-vrm20x"), &error))
            sim.onError(QStringLiteral("CORVANE_HIDSIM: %1; no devices are simulated").arg(error));
        if (const char* control = std::getenv("CORVANE_HIDSIM_CONTROL"); control && *control) {
            if (!sim.openControl(QString::fromLocal8Bit(control), &error)) sim.onError(error);
            else if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) std::thread([this] { watchControl(); }).detach();
        }
    }

    // Under the lock, after the simulator ran: wakes the control thread when a step now falls due before it
    // planned to look again (a command read on the application's thread may have added one).
    void nudge() {
        const int64_t due = sim.nextStepDue();
        if (wake[1] < 0 || due < 0 || (threadWakeAt >= 0 && threadWakeAt <= due)) return;
        [[maybe_unused]] const auto n = ::write(wake[1], "w", 1);
    }

    // Runs control commands as they arrive and timed steps when they fall due; sleeps otherwise.
    void watchControl() {
        char scratch[64];
        for (;;) {
            int timeoutMs = -1;
            pollfd fds[2] = {{wake[0], POLLIN, 0}, {-1, POLLIN, 0}};
            {
                std::lock_guard<std::mutex> lock(mutex);
                while (::read(wake[0], scratch, sizeof scratch) > 0) {
                }
                sim.poll();
                if (sim.controlIsFifo()) fds[1].fd = sim.controlDescriptor();
                else timeoutMs = 100;  // a plain file is followed as it grows
                const int64_t due = sim.nextStepDue();
                if (due >= 0) {
                    const int wait = static_cast<int>(std::clamp<int64_t>(due - sim.now(), 1, 1000));
                    timeoutMs = timeoutMs < 0 ? wait : std::min(timeoutMs, wait);
                }
                threadWakeAt = timeoutMs < 0 ? -1 : sim.now() + timeoutMs;
            }
            ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
        }
    }
};

// Never destroyed: the application may still call hidapi from its own static destructors.
Shim& shim() {
    static Shim* s = new Shim;
    return *s;
}

// Runs f under the lock after the control channel and the due steps were handled (the control thread does the
// same whenever a command arrives or a step falls due, so nothing waits for the application's next call).
template <typename F>
auto locked(F&& f) {
    Shim& s = shim();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sim.poll();
    s.nudge();
    return f(s);
}

wchar_t* wideCopy(const QString& text) {
    const std::wstring w = text.toStdWString();
    auto* out = static_cast<wchar_t*>(std::calloc(w.size() + 1, sizeof(wchar_t)));
    if (out) std::wmemcpy(out, w.c_str(), w.size());
    return out;
}

hid_device_info* makeInfo(const VirtualDevice::Identity& id) {
    auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    if (!info) return nullptr;
    info->path = strdup(id.path.toUtf8().constData());
    info->vendor_id = id.vendorId;
    info->product_id = id.productId;
    info->serial_number = wideCopy(id.serialNumber);
    info->release_number = 0x0100;
    info->manufacturer_string = wideCopy(id.manufacturer);
    info->product_string = wideCopy(id.productString);
    info->usage_page = 0xFF00;
    info->usage = 0x0001;
    info->interface_number = 0;
    info->next = nullptr;
    info->bus_type = HID_API_BUS_USB;
    return info;
}

void freeInfo(hid_device_info* d) {
    while (d) {
        hid_device_info* next = d->next;
        std::free(d->path);
        std::free(d->serial_number);
        std::free(d->manufacturer_string);
        std::free(d->product_string);
        std::free(d);
        d = next;
    }
}

bool known(Shim& s, hid_device* dev) { return dev && s.open.count(dev) != 0; }

// The handle's error text after a failed read or write.
void setIoError(Shim& s, hid_device* dev, const wchar_t* what) {
    dev->error = what;
    dev->error += s.sim.alive(dev->handle) ? L": the device refused the transfer" : L": No such device";
}

int copyString(Shim& s, hid_device* dev, wchar_t* out, size_t maxlen, QString VirtualDevice::Identity::*field) {
    if (!known(s, dev)) return -1;
    if (!out || maxlen == 0) {
        dev->error = L"Zero buffer/length";
        return -1;
    }
    const int index = s.sim.deviceOf(dev->handle);
    const std::wstring w = (s.sim.devices()[static_cast<size_t>(index)].device->identity().*field).toStdWString();
    std::wcsncpy(out, w.c_str(), maxlen);
    out[maxlen - 1] = L'\0';
    dev->error.clear();
    return 0;
}

int unsupported(Shim& s, hid_device* dev, const wchar_t* what) {
    if (known(s, dev)) dev->error = std::wstring(what) + L": not supported by the simulated device";
    return -1;
}

bool simulatedPath(const char* path) { return path && std::strncmp(path, "/dev/hidsim", 11) == 0; }

// A readiness descriptor for a simulated device's path; -1 with errno for a path that is not listed.
int openReadiness(const char* path) {
    return locked([&](Shim& s) { return s.sim.openReadiness(QString::fromUtf8(path)); });
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);

template <typename Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

int forwardOpen(const char* name, const char* path, int flags, mode_t mode) {
    const auto real = next<OpenFn>(name);
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(path, flags, mode);
}

mode_t modeArg(int flags, va_list ap) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

}  // namespace

extern "C" {

// open() of /dev/hidsim<n> gives the device's readiness descriptor; every other path goes to the C library.
__attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    if (simulatedPath(path)) return openReadiness(path);
    return forwardOpen("open", path, flags, mode);
}

__attribute__((visibility("default"))) int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    if (simulatedPath(path)) return openReadiness(path);
    return forwardOpen("open64", path, flags, mode);
}

__attribute__((visibility("default"))) int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    if (simulatedPath(path)) return openReadiness(path);
    const auto real = next<OpenAtFn>("openat");
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(dirfd, path, flags, mode);
}

// Lets a process find out that the simulator answers its hidapi calls (dlsym).
__attribute__((visibility("default"))) const char* corvane_hidsim_active(void) { return "corvane hidsim"; }

int HID_API_EXPORT hid_init(void) {
    return locked([](Shim& s) {
        s.globalError.clear();
        return 0;
    });
}

int HID_API_EXPORT hid_exit(void) {
    return locked([](Shim& s) {
        s.globalError.clear();
        return 0;
    });
}

struct hid_device_info HID_API_EXPORT* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    return locked([&](Shim& s) {
        hid_device_info* head = nullptr;
        hid_device_info** tail = &head;
        for (int index : s.sim.enumerate(vendor_id, product_id)) {
            hid_device_info* info = makeInfo(s.sim.devices()[static_cast<size_t>(index)].device->identity());
            if (!info) break;
            *tail = info;
            tail = &info->next;
        }
        if (head) s.globalError.clear();
        else if (vendor_id == 0 && product_id == 0) s.globalError = L"No HID devices found in the system.";
        else s.globalError = L"No HID devices with requested VID/PID found in the system.";
        return head;
    });
}

void HID_API_EXPORT hid_free_enumeration(struct hid_device_info* devs) { freeInfo(devs); }

HID_API_EXPORT hid_device* hid_open_path(const char* path) {
    return locked([&](Shim& s) -> hid_device* {
        if (!path) {
            s.globalError = L"hid_open_path: no path given";
            return nullptr;
        }
        QString error;
        const int handle = s.sim.open(QString::fromUtf8(path), &error);
        if (handle == 0) {
            const int why = errno;  // as hidapi leaves the errno of the node's open()
            s.globalError = (QStringLiteral("Failed to open a device with path '%1': ").arg(QString::fromUtf8(path)) + error)
                                .toStdWString();
            errno = why;
            return nullptr;
        }
        auto* dev = new hid_device_;
        dev->handle = handle;
        s.open.insert(dev);
        s.globalError.clear();
        return dev;
    });
}

HID_API_EXPORT hid_device* hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number) {
    QString path;
    {
        Shim& s = shim();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.sim.poll();
        s.nudge();
        const QString serial = serial_number ? QString::fromWCharArray(serial_number) : QString();
        for (int index : s.sim.enumerate(vendor_id, product_id)) {
            const auto& id = s.sim.devices()[static_cast<size_t>(index)].device->identity();
            if (!serial_number || id.serialNumber == serial) {
                path = id.path;
                break;
            }
        }
        if (path.isEmpty()) {
            s.globalError = L"No HID devices with requested VID/PID/serial found in the system.";
            return nullptr;
        }
    }
    return hid_open_path(path.toUtf8().constData());
}

int HID_API_EXPORT hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    return locked([&](Shim& s) {
        if (!known(s, dev)) return -1;
        if (!data || length == 0) {
            dev->error = L"Zero buffer/length";
            return -1;
        }
        const int n = s.sim.write(dev->handle, data, length);
        if (n < 0) setIoError(s, dev, L"hid_write");
        else dev->error.clear();
        return n;
    });
}

int HID_API_EXPORT hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    for (;;) {
        const int n = locked([&](Shim& s) {
            if (!known(s, dev)) return -1;
            if (!data || length == 0) {
                dev->error = L"Zero buffer/length";
                return -1;
            }
            const int r = s.sim.read(dev->handle, data, length);
            if (r < 0) setIoError(s, dev, L"hid_read_timeout: error reading from device");
            else dev->error.clear();
            return r;
        });
        if (n != 0 || milliseconds == 0) return n;
        if (milliseconds > 0 && std::chrono::steady_clock::now() >= deadline) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int HID_API_EXPORT hid_read(hid_device* dev, unsigned char* data, size_t length) {
    bool nonblocking = true;
    {
        Shim& s = shim();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!known(s, dev)) return -1;
        nonblocking = dev->nonblocking;
    }
    return hid_read_timeout(dev, data, length, nonblocking ? 0 : -1);
}

int HID_API_EXPORT hid_set_nonblocking(hid_device* dev, int nonblock) {
    return locked([&](Shim& s) {
        if (!known(s, dev)) return -1;
        dev->nonblocking = nonblock != 0;
        return 0;
    });
}

int HID_API_EXPORT hid_send_feature_report(hid_device* dev, const unsigned char*, size_t) {
    return locked([&](Shim& s) { return unsupported(s, dev, L"hid_send_feature_report"); });
}

int HID_API_EXPORT hid_get_feature_report(hid_device* dev, unsigned char*, size_t) {
    return locked([&](Shim& s) { return unsupported(s, dev, L"hid_get_feature_report"); });
}

int HID_API_EXPORT hid_get_input_report(hid_device* dev, unsigned char*, size_t) {
    return locked([&](Shim& s) { return unsupported(s, dev, L"hid_get_input_report"); });
}

void HID_API_EXPORT hid_close(hid_device* dev) {
    Shim& s = shim();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!known(s, dev)) return;
    s.sim.close(dev->handle);
    s.open.erase(dev);
    freeInfo(dev->info);
    delete dev;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return locked([&](Shim& s) { return copyString(s, dev, string, maxlen, &VirtualDevice::Identity::manufacturer); });
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return locked([&](Shim& s) { return copyString(s, dev, string, maxlen, &VirtualDevice::Identity::productString); });
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    return locked([&](Shim& s) { return copyString(s, dev, string, maxlen, &VirtualDevice::Identity::serialNumber); });
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device* dev, int, wchar_t*, size_t) {
    return locked([&](Shim& s) { return unsupported(s, dev, L"hid_get_indexed_string"); });
}

struct hid_device_info HID_API_EXPORT* hid_get_device_info(hid_device* dev) {
    return locked([&](Shim& s) -> hid_device_info* {
        if (!known(s, dev)) return nullptr;
        if (!dev->info)
            dev->info = makeInfo(s.sim.devices()[static_cast<size_t>(s.sim.deviceOf(dev->handle))].device->identity());
        return dev->info;
    });
}

HID_API_EXPORT const wchar_t* hid_error(hid_device* dev) {
    Shim& s = shim();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::wstring& text = known(s, dev) ? dev->error : s.globalError;
    return text.empty() ? L"Success" : text.c_str();
}

HID_API_EXPORT const struct hid_api_version* hid_version(void) {
    static const hid_api_version version{HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH};
    return &version;
}

HID_API_EXPORT const char* hid_version_str(void) { return HID_API_VERSION_STR; }

}  // extern "C"
