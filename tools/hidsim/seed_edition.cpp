// corvane_hidsim_seed: marks a simulated TK-VRM20X as the Duskmire edition in the application's stored device
// list. The edition is never reported by a device (its version reply knows only Lumenfall or common); the
// application holds it only when its stored record says so, and keeps it on every connection. So the hidsim
// entry tk-vrm20x-duskmire is a common-replying TK-VRM20X, and run-hidsim.sh runs this first, against the
// same user folders and keyring as the application.
//   corvane_hidsim_seed duskmire UUID
#include <cstdio>

#include <QCoreApplication>

#include "model/corvane_model.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/app_info.h"
#include "platform/encrypted_store.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(AppInfo::organizationName());
    QCoreApplication::setApplicationName(AppInfo::applicationName());
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args[1] != QLatin1String("duskmire") || args[2].isEmpty()) {
        std::fprintf(stderr, "usage: corvane_hidsim_seed duskmire UUID\n");
        return 2;
    }
    const QString uuid = args[2];
    CorvaneListManager registry{encryptedStore()};  // the application's encrypted store
    registry.load();
    // A known record keeps everything but its edition; an unknown one starts as discovery would make it.
    auto record = registry.has(uuid) ? std::make_shared<CorvaneModel>(*registry.get(uuid)) : std::make_shared<CorvaneModel>();
    record->uuid = uuid;
    record->model = Model::tkvrm20x;
    record->region = Region::duskmire;
    record->name = QStringLiteral("TK-VRM20X-DK(USB)");
    registry.registerModel(record, true);
    registry.save();
    return 0;
}
