#pragma once
// The published-version records as the diagnostic page's firmware panel sees them: read one by model and
// edition, and change one in memory (its force flags; never stored).
#include <functional>
#include <optional>

#include "model/firmware/firmware_download_info.h"

namespace diagnosticFirmware {
std::optional<FirmwareDownloadInfo> record(Model model, Region region);
// Applies edit to the record held in memory; false when that record is absent.
bool change(Model model, Region region, const std::function<void(FirmwareDownloadInfo&)>& edit);
// Who changes a record in memory (tests install an editor over their own records).
using Editor = std::function<bool(Model, Region, const std::function<void(FirmwareDownloadInfo&)>&)>;
void setEditor(Editor editor);
}  // namespace diagnosticFirmware
