#include "view_model/firmware_update_service.h"

#include "model/managers/corvane_manager.h"

FirmwareUpdateService::FirmwareUpdateService(CorvaneManager* manager) : _state([] { return FirmwareUpdateState{}; }) {
    (manager ? *manager : corvaneManager()).addListener(this);
}

FirmwareUpdateService& firmwareUpdateServiceProvider() {
    static FirmwareUpdateService service;
    return service;
}
