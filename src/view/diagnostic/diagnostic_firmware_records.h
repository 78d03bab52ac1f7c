#pragma once
// The published-version records as the diagnostic page's firmware panel sees them: read one by model and
// edition, and change one in memory (its force flags; never stored).
#include <functional>
#include <optional>

#include "model/firmware/firmware_download_info.h"

class VersionFiles;

namespace diagnosticFirmware {
std::optional<FirmwareDownloadInfo> record(const VersionFiles& files, Model model, Region region);
// Applies edit to the record held in files; false when that record is absent.
bool change(VersionFiles& files, Model model, Region region, const std::function<void(FirmwareDownloadInfo&)>& edit);
}  // namespace diagnosticFirmware
