#include "view_model/firmware_update_service.h"

#include "model/managers/corvane_manager.h"

FirmwareUpdateService::FirmwareUpdateService(CorvaneManager* manager) : _state([] { return FirmwareUpdateState{}; }) {
    (manager ? *manager : corvaneManager()).addListener(this);
}

FirmwareUpdateService& firmwareUpdateServiceProvider() {
    static FirmwareUpdateService service;
    return service;
}

void FirmwareUpdateService::setScreen(FirmwareUpdateScreenType screen) {
    if (screen == FirmwareUpdateScreenType::updating || screen == FirmwareUpdateScreenType::error) {
        auto locked = _state.value();
        locked.navigationLocked = true;
        _state.set(locked);
    }
    auto next = _state.value();
    next.updateScreen = screen;
    _state.set(next);
}
