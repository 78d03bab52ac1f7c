#include "platform/storage_report.h"

#include <algorithm>

void StorageReport::set(File file, Trouble trouble) {
    Trouble& slot = _trouble[int(file)];
    if (slot == trouble && trouble == Trouble::none) return;
    slot = trouble;
    Q_EMIT changed();  // also for a trouble that stays: a bar another message replaced is shown again
}

void StorageReport::saveFailed(File file) {
    if (trouble(file) != Trouble::readFailed) set(file, Trouble::saveFailed);
}

void StorageReport::saveHeldForKeyring(File file) {
    if (trouble(file) != Trouble::readFailed) set(file, Trouble::saveHeldForKeyring);
}

void StorageReport::saveSucceeded(File file) { set(file, Trouble::none); }

void StorageReport::readFailed(File file) { set(file, Trouble::readFailed); }

void StorageReport::reset() {
    const bool had = trouble() != Trouble::none;
    _trouble[0] = _trouble[1] = Trouble::none;
    if (had) Q_EMIT changed();
}

StorageReport::Trouble StorageReport::trouble() const { return std::max(_trouble[0], _trouble[1]); }

StorageReport& storageReport() {
    static StorageReport report;
    return report;
}
