#include "view/diagnostic/diagnostic_firmware_records.h"

namespace diagnosticFirmware {
namespace {
Editor& editor() {
    static Editor e;
    return e;
}
}  // namespace

std::optional<FirmwareDownloadInfo> record(Model model, Region region) {
    return FirmwareDownloadInfo::getFirmwareDownloadInfoForModel(model, region);
}

bool change(Model model, Region region, const std::function<void(FirmwareDownloadInfo&)>& edit) {
    if (auto& e = editor()) return e(model, region, edit);
    return false;
}

void setEditor(Editor e) { editor() = std::move(e); }
}  // namespace diagnosticFirmware
