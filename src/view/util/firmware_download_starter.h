#pragma once
// Who starts the download of the firmware version files: installed by main (the firmware side), run by the
// start-up steps and by the privacy-policy page once the agreement is given.
#include <functional>

// Installs the starter (null: nothing is started).
void setFirmwareDownloadStarter(std::function<void()> starter);
// Starts that download without waiting; nothing when none is installed.
void startFirmwareVersionDownload();
