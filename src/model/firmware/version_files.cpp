/*
 * Fetches the version files over HTTP as a chain of callbacks: fetchNext sends one request, and
 * its reply handler stores the record and calls fetchNext again until the index passes the end of
 * the product table. The run and the VersionFiles object share one VersionFileSlots block, so
 * readers see records as they arrive. When no file raised the online flag, a HEAD request to the
 * support site decides it. finishRun then marks the run complete and calls done. Fetching and
 * lookup both use the product's index in the table as the slot number.
 */
#include "model/firmware/version_files.h"

#include <vector>

#include "model/product_identity.h"

#include "platform/http_client.h"
#include "platform/logger.h"
#include "platform/network_settings.h"

namespace {

constexpr char kSupportCheckPath[] = "/support/software/qor/index.html";

// Every product's version file, in the product table's order (the order they are fetched).
size_t versionFileCount() { return productIdentities().size(); }
const ProductIdentity& versionFile(size_t i) { return productIdentities()[i]; }
QString versionFilePath(const ProductIdentity& p) {
    return QStringLiteral("/vovizoz/CORVANE/") + p.versionFile.toString() + QStringLiteral("_version.json");
}

// The distance from the start of the table is the slot number, so findProductIdentity has to
// return a pointer into productIdentities() itself and not to a copy; -1 stands for an unknown
// product.
int slotOf(Model model, Region region) {
    const ProductIdentity* p = findProductIdentity(model, region);
    return p ? int(p - productIdentities().data()) : -1;
}

}  // namespace

// The records of the latest runs, one per product, with the online and done flags.
struct VersionFileSlots {
    std::vector<std::optional<FirmwareDownloadInfo>> records = std::vector<std::optional<FirmwareDownloadInfo>>(versionFileCount());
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
    // Set before done runs, so a callback that asks isDownloaded() already gets true.
    run->slots->downloaded = true;
    if (run->done) Scheduler::runGuarded(run->done, "version files done");
}

void checkConnection(const std::shared_ptr<FetchRun>& run) {
    const NetworkSettings& s = networkSettings();
    httpClient().head(s.supportSiteUrl(QString::fromLatin1(kSupportCheckPath)), s.connectivityLimits(), nullptr,
                      [run](const HttpResponse& r) {
                          // Raises the flag but never lowers it; download() cleared it when the
                          // run began.
                          if (!r.failed() && r.status == 200) run->slots->online = true;
                          finishRun(run);
                      });
}

void fetchNext(const std::shared_ptr<FetchRun>& run) {
    if (run->next >= versionFileCount()) {
        if (run->slots->online)
            finishRun(run);
        else
            checkConnection(run);
        return;
    }
    // The index advances before the request goes out, so a file that fails is passed over and the
    // chain still reaches its end.
    const size_t index = run->next++;
    const NetworkSettings& s = networkSettings();
    const QUrl url = s.versionServerUrl(versionFilePath(versionFile(index)));
    httpClient().get(url, s.versionFileLimits(), nullptr, [run, index, url](const HttpResponse& r) {
        const ProductIdentity& f = versionFile(index);
        auto& slots = *run->slots;
        // A failed fetch leaves the record of an earlier run in its slot, whereas a parsed but
        // invalid record empties it below.
        if (r.failed() || r.status != 200) {
            logger().info(QStringLiteral("Version file %1 not fetched: %2")
                              .arg(HttpClient::loggable(url), r.failed() ? r.error : QString::number(r.status)));
        } else {
            try {
                const FirmwareDownloadInfo record = FirmwareDownloadInfo::fromJson(r.body);
                if (record.isDataValid(f.model, f.region)) {
                    slots.records[index] = record;
                } else {
                    logger().warning(QStringLiteral("invalid ") + f.versionFile.toString() + QStringLiteral("FirmwareDownloadInfo"));
                    slots.records[index].reset();
                }
                // Reached for valid and invalid records alike, but not when fromJson throws.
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
    // The downloaded flag is left as it is, so during a forced rerun isDownloaded() goes on
    // answering true.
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
    // Written to the shared slot: copies handed out by forModel before this call keep their old
    // flag.
    record->target(target).forceUpdate = value;
    return true;
}
