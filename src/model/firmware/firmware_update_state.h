#pragma once
// The state of the firmware-update screens that the rest of the application reads: the page being shown and
// the navigation lock that an update in progress sets for the rest of the run.
#include <QString>

enum class FirmwareUpdateScreenType { top, transmitter, neckspeaker, updating, upToDate, error, download, transmitterSelect };

QString toString(FirmwareUpdateScreenType type);

struct FirmwareUpdateState {
    FirmwareUpdateScreenType updateScreen = FirmwareUpdateScreenType::top;
    bool navigationLocked = false;

    // Copy showing another page; reaching the updating or error page locks navigation for good.
    FirmwareUpdateState withScreen(FirmwareUpdateScreenType screen) const;

    bool operator==(const FirmwareUpdateState&) const = default;
};
