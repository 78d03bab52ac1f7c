/*
 * Keeps one replaceable callback in a function-local static, made on first use, and runs it
 * guarded; an empty one is skipped.
 */
#include "view/util/firmware_download_starter.h"

#include "platform/scheduler.h"

namespace {
std::function<void()>& firmwareDownloadStarter() {
    static std::function<void()> s;
    return s;
}
}  // namespace

void setFirmwareDownloadStarter(std::function<void()> starter) { firmwareDownloadStarter() = std::move(starter); }

void startFirmwareVersionDownload() {
    if (auto& s = firmwareDownloadStarter()) Scheduler::runGuarded(s, "firmware download");
}
