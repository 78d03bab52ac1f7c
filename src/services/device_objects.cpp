#include "services/device_objects.h"

#include "model/drivers/hid_backend.h"
#include "model/drivers/hid_poller.h"
#include "model/firmware/version_files.h"
#include "model/managers/ble_manager.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_manager.h"
#include "model/monitors/usb_hid_device_repository.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"

namespace {

// The run's registry and discovery are handed these: each call goes to the process-wide store and HID backend
// of that moment (a test or tool may install its own), which the layers below never look up themselves.
class ProcessEncryptedStore final : public EncryptedStore {
public:
    std::optional<QString> read(const QString& key) override { return encryptedStore().read(key); }
    void write(const QString& key, const QString& value) override { encryptedStore().write(key, value); }
    void deleteAll() override { encryptedStore().deleteAll(); }
};

class ProcessHidBackend final : public HidBackend {
public:
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override {
        return hidBackend().enumerate(vendorId, productId);
    }
    HidHandle open(const QString& path) override { return hidBackend().open(path); }
    HidOpenFailure lastOpenFailure() override { return hidBackend().lastOpenFailure(); }
    bool setNonblocking(HidHandle handle, bool nonblocking) override {
        return hidBackend().setNonblocking(handle, nonblocking);
    }
    int read(HidHandle handle, uint8_t* buffer, size_t length, int timeoutMs) override {
        return hidBackend().read(handle, buffer, length, timeoutMs);
    }
    int write(HidHandle handle, const uint8_t* data, size_t length) override {
        return hidBackend().write(handle, data, length);
    }
    QString lastError(HidHandle handle) override { return hidBackend().lastError(handle); }
    int readinessDescriptor(HidHandle handle, QString* whyNot) override {
        return hidBackend().readinessDescriptor(handle, whyNot);
    }
    void close(HidHandle handle) override { hidBackend().close(handle); }
    void exit() override { hidBackend().exit(); }
};

}  // namespace

CorvaneManager& corvaneManager() {
    static CorvaneManager manager;
    return manager;
}

CorvaneListManager& corvaneListManager() {
    static ProcessEncryptedStore store;
    static CorvaneListManager registry{store};
    return registry;
}

UsbHidReceiverRepository& receiverRepository() {
    // Never destroyed, for the same reason as discovery: it may hold an open session at exit.
    static UsbHidReceiverRepository* receivers = new UsbHidReceiverRepository;
    return *receivers;
}

HidPoller& hidPoller() {
    // Never destroyed, as discovery: the sessions it polls may outlive the statics.
    static HidPoller* poller = new HidPoller;
    return *poller;
}

UsbHidManager& usbHidManager() {
    // Never destroyed: its sessions would otherwise close their handles after the HID backend is gone.
    static ProcessHidBackend* backend = new ProcessHidBackend;
    static UsbHidManager* discovery = new UsbHidManager(
        *backend, hidPoller(), SessionTargets{corvaneManager(), corvaneListManager()}, receiverRepository());
    return *discovery;
}

BleManager& bleManager() {
    static BleManager manager;
    return manager;
}

VersionFiles& versionFiles() {
    static VersionFiles files;
    return files;
}
