/*
 * Reads a firmware record by model and region, and writes edited force flags back into the files
 * object.
 */
#include "view/diagnostic/diagnostic_firmware_records.h"

#include "model/firmware/version_files.h"

namespace diagnosticFirmware {

std::optional<FirmwareDownloadInfo> record(const VersionFiles& files, Model model, Region region) {
    return files.getFirmwareDownloadInfoForModel(model, region);
}

// The edit works on a copy, and only flags that differ are written back; edits to other fields are
// dropped.
bool change(VersionFiles& files, Model model, Region region, const std::function<void(FirmwareDownloadInfo&)>& edit) {
    // The fetched record itself: only its force flags can change, each through the files' own setter.
    const auto before = files.getFirmwareDownloadInfoForModel(model, region);
    if (!before) return false;
    FirmwareDownloadInfo after = *before;
    edit(after);
    // Starts true, so an edit that changes no flag succeeds. One failed setter makes the result
    // false, but the remaining flags are still tried.
    bool changed = true;
    for (int i = 0; i < kTargetTypeCount; ++i) {
        const TargetType t = *targetTypeFromIndex(i);
        const bool flag = after.target(t).forceUpdate;
        if (flag != before->target(t).forceUpdate)
            changed = files.setUpdateForceFlag(model, region, t, flag) && changed;
    }
    return changed;
}

}  // namespace diagnosticFirmware
