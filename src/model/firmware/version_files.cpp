#include "model/firmware/version_files.h"

#include <array>

#include "platform/http_client.h"
#include "platform/logger.h"
#include "platform/network_settings.h"

namespace {

struct VersionFile {
    Model model;
    Region region;
    const char* path;
    const char* invalidLog;
};

// In the order they are fetched.
constexpr VersionFile kVersionFiles[] = {
    {Model::tkvrm40, Region::common, "/vovizoz/CORVANE/tkvrm40_version.json", "invalid tkvrm40FirmwareDownloadInfo"},
    {Model::tkvrm20, Region::common, "/vovizoz/CORVANE/tkvrm20_version.json", "invalid tkvrm20FirmwareDownloadInfo"},
    {Model::tkvrm20x, Region::common, "/vovizoz/CORVANE/tkvrm20x_version.json", "invalid tkvrm20xFirmwareDownloadInfo"},
    {Model::tkvrm20x, Region::lumenfall, "/vovizoz/CORVANE/tkvrm20xlm_version.json", "invalid tkvrm20xlmFirmwareDownloadInfo"},
    {Model::tkvrm20x, Region::duskmire, "/vovizoz/CORVANE/tkvrm20xdk_version.json", "invalid tkvrm20xdkFirmwareDownloadInfo"},
};
constexpr size_t kVersionFileCount = std::size(kVersionFiles);

constexpr char kSupportCheckPath[] = "/support/software/qor/index.html";

int slotOf(Model model, Region region) {
    for (size_t i = 0; i < kVersionFileCount; ++i)
        if (kVersionFiles[i].model == model && kVersionFiles[i].region == region) return int(i);
    return -1;
}

}  // namespace

// The five records of the latest runs, with the online and done flags.
struct VersionFileSlots {
    std::array<std::optional<FirmwareDownloadInfo>, kVersionFileCount> records;
    bool online = false;
    bool downloaded = false;
};

namespace {

struct FetchRun {
    std::shared_ptr<VersionFileSlots> slots;
    size_t next = 0;
    std::function<void()> done;
};

void finishRun(const std::shared_ptr<FetchRun>& run) {
    run->slots->downloaded = true;
    if (run->done) Scheduler::runGuarded(run->done, "version files done");
}

void checkConnection(const std::shared_ptr<FetchRun>& run) {
    const NetworkSettings& s = networkSettings();
    httpClient().head(s.supportSiteUrl(QString::fromLatin1(kSupportCheckPath)), s.connectivityLimits(), nullptr,
                      [run](const HttpResponse& r) {
                          if (!r.failed() && r.status == 200) run->slots->online = true;
                          finishRun(run);
                      });
}

void fetchNext(const std::shared_ptr<FetchRun>& run) {
    if (run->next >= kVersionFileCount) {
        if (run->slots->online)
            finishRun(run);
        else
            checkConnection(run);
        return;
    }
    const size_t index = run->next++;
    const VersionFile& file = kVersionFiles[index];
    const NetworkSettings& s = networkSettings();
    const QUrl url = s.versionServerUrl(QString::fromLatin1(file.path));
    httpClient().get(url, s.versionFileLimits(), nullptr, [run, index, url](const HttpResponse& r) {
        const VersionFile& f = kVersionFiles[index];
        auto& slots = *run->slots;
        if (r.failed() || r.status != 200) {
            logger().info(QStringLiteral("Version file %1 not fetched: %2")
                              .arg(HttpClient::loggable(url), r.failed() ? r.error : QString::number(r.status)));
        } else {
            try {
                const FirmwareDownloadInfo record = FirmwareDownloadInfo::fromJson(r.body);
                if (record.isDataValid(f.model, f.region)) {
                    slots.records[index] = record;
                } else {
                    logger().warning(QString::fromLatin1(f.invalidLog));
                    slots.records[index].reset();
                }
                slots.online = true;
            } catch (const CorvaneError& e) {
                logger().warning(QStringLiteral("Version file %1 skipped: %2").arg(HttpClient::loggable(url), e.text()));
            }
        }
        fetchNext(run);
    });
}

}  // namespace

VersionFiles::VersionFiles() : _slots(std::make_shared<VersionFileSlots>()) {}

VersionFiles::~VersionFiles() = default;

void VersionFiles::download(bool force, std::function<void()> done) {
    if (_slots->downloaded && !force) {
        if (done) Scheduler::runGuarded(done, "version files done");
        return;
    }
    _slots->online = false;
    auto run = std::make_shared<FetchRun>();
    run->slots = _slots;
    run->done = std::move(done);
    fetchNext(run);
}

bool VersionFiles::isOnline() const { return _slots->online; }

bool VersionFiles::isDownloaded() const { return _slots->downloaded; }

std::optional<FirmwareDownloadInfo> VersionFiles::forModel(Model model, Region region) const {
    const int i = slotOf(model, region);
    return i < 0 ? std::nullopt : _slots->records[size_t(i)];
}

bool VersionFiles::setUpdateForceFlag(Model model, Region region, TargetType target, bool value) {
    const int i = slotOf(model, fileRegion(model, region));
    if (i < 0) return false;
    auto& record = _slots->records[size_t(i)];
    if (!record) return false;
    record->target(target).forceUpdate = value;
    return true;
}
