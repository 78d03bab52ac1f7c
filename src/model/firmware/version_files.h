#pragma once
// The five published version files of a run: fetched one after the other into five slots (one per model and
// edition), whether the last run reached the server, and the force flags the diagnostic page sets on the
// fetched records. The application makes one and hands it to those who fetch or read the files; a test makes
// its own. Nothing is stored on disk.
#include <functional>
#include <memory>

#include "model/firmware/firmware_download_info.h"

struct VersionFileSlots;

class VersionFiles : public PublishedFirmwareSource {
public:
    VersionFiles();
    ~VersionFiles() override;
    VersionFiles(const VersionFiles&) = delete;
    VersionFiles& operator=(const VersionFiles&) = delete;

    // One fetch run of the five version files, one after the other, then the connectivity check when none
    // answered 200. Does nothing (done runs at once) when a run has completed and force is false. done runs
    // when the run completes. Every failure is absorbed. A run still going when the object is destroyed ends
    // without touching it.
    virtual void download(bool force = false, std::function<void()> done = {});
    // Some version file or the connectivity check answered 200 in the latest run.
    virtual bool isOnline() const;
    // A fetch run has completed.
    virtual bool isDownloaded() const;

    std::optional<FirmwareDownloadInfo> forModel(Model model, Region region) const override;
    // Sets the force flag of a target in the fetched record of a device of that model and edition (until a
    // later fetch replaces it); false when that record is absent.
    virtual bool setUpdateForceFlag(Model model, Region region, TargetType target, bool value);

private:
    // Shared with the fetch runs under way, so a run outliving the object writes only to its own copy.
    std::shared_ptr<VersionFileSlots> _slots;
};
