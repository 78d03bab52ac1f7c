// corvane_hidsim_seed: marks each simulated transmitter of an edition that no version reply names (Duskmire) as
// that edition in the application's stored device list. Such an edition is never reported by a device (its
// version reply knows only the editions with a code in the product table, else common); the application holds
// it only when its stored record says so, and keeps it on every connection. So the shim's entry of such an
// edition is a transmitter replying as its model's own, and run-hidsim.sh runs this first, with the same device
// list and against the same user folders and keyring as the application.
//   corvane_hidsim_seed LIST      (LIST as CORVANE_HIDSIM, e.g. "tk-vrm20x-duskmire,tk-vrm40")
#include <cstdio>

#include <QCoreApplication>

#include "hidsim/hid_simulator.h"
#include "model/corvane_model.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/app_info.h"
#include "platform/encrypted_store.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(AppInfo::organizationName());
    QCoreApplication::setApplicationName(AppInfo::applicationName());
    const QStringList args = QCoreApplication::arguments();
    HidSimulator sim;
    QString error;
    if (args.size() != 2 || !sim.addDevices(args[1], &error)) {
        std::fprintf(stderr, "usage: corvane_hidsim_seed LIST (the CORVANE_HIDSIM device list)%s%s\n",
                     error.isEmpty() ? "" : ": ", error.toLocal8Bit().constData());
        return 2;
    }
    std::vector<const HidSimulator::Device*> marked;
    for (const HidSimulator::Device& d : sim.devices())
        if (d.product && d.product->isEdition() && d.product->versionReplyCode < 0) marked.push_back(&d);
    if (marked.empty()) return 0;
    CorvaneListManager registry{encryptedStore()};  // the application's encrypted store
    registry.load();
    for (const HidSimulator::Device* d : marked) {
        const VirtualDevice::Identity& id = d->device->identity();
        HidDeviceInfo info;
        info.path = id.path;
        info.vendorId = id.vendorId;
        info.productId = id.productId;
        info.serialNumber = id.serialNumber;
        info.productString = id.productString;
        const QString uuid = getUuidForDevice(info);
        // A known record keeps everything but its edition; an unknown one starts as discovery would make it.
        auto record = registry.has(uuid) ? std::make_shared<CorvaneModel>(*registry.get(uuid))
                                         : std::make_shared<CorvaneModel>();
        record->uuid = uuid;
        record->model = d->product->model;
        record->region = d->product->region;
        record->name = d->product->usbName.toString();
        registry.registerModel(record, true);
    }
    registry.save();
    return 0;
}
