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
    // The fetched record itself: only its force flags can change, each through the record's own setter.
    const auto before = FirmwareDownloadInfo::getFirmwareDownloadInfoForModel(model, region);
    if (!before) return false;
    FirmwareDownloadInfo after = *before;
    edit(after);
    bool changed = true;
    for (int i = 0; i < kTargetTypeCount; ++i) {
        const TargetType t = *targetTypeFromIndex(i);
        const bool flag = after.target(t).forceUpdate;
        if (flag != before->target(t).forceUpdate)
            changed = FirmwareDownloadInfo::setUpdateForceFlag(model, region, t, flag) && changed;
    }
    return changed;
}

void setEditor(Editor e) { editor() = std::move(e); }
}  // namespace diagnosticFirmware
