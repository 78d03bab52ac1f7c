#include "model/firmware/firmware_update_state.h"

QString toString(FirmwareUpdateScreenType type) {
    static const char* const names[] = {"top",      "transmitter", "neckspeaker", "updating",
                                        "upToDate", "error",       "download",    "transmitterSelect"};
    const auto i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(std::size(names))) return QStringLiteral("FirmwareUpdateScreenType.unknown");
    return QStringLiteral("FirmwareUpdateScreenType.") + QLatin1String(names[i]);
}

FirmwareUpdateState FirmwareUpdateState::withScreen(FirmwareUpdateScreenType screen) const {
    FirmwareUpdateState next = *this;
    next.updateScreen = screen;
    if (screen == FirmwareUpdateScreenType::updating || screen == FirmwareUpdateScreenType::error)
        next.navigationLocked = true;
    return next;
}
