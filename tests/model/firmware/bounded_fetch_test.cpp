// Bounded network input, with the real HTTPS client against hostile loopback servers: a body announced far
// past the limit, a body without end, a body one byte at a time. Each request ends in its failure path
// within its deadline, resident memory stays far under what was offered, and the event loop keeps turning.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "model/firmware/firmware_download_info.h"
#include "model/firmware/firmware_file.h"
#include "model/firmware/version_files.h"
#include "model/product_identity.h"
#include "platform/http_client.h"
#include "platform/network_settings.h"
#include "support/firmware_fixtures.h"
#include "support/loopback_https_server.h"
#include "support/loopback_network_fixture.h"
#include "support/resident_memory.h"
#include "support/version_file_fixtures.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kOffered = 400 * kMiB;

// The longest pause between the turns of a 10-ms timer while it lives.
class TurnWatch {
public:
    TurnWatch() {
        _clock.start();
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            _longest = std::max(_longest, _clock.restart());
        });
        _timer.start(10);
    }
    qint64 longestMs() const { return _longest; }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _longest = 0;
};

class BoundedFetchTest : public LoopbackNetworkTest {
protected:
    struct Outcome {
        HttpResponse response;
        qint64 ms = -1;  // until the answer; -1 when none came
    };
    Outcome get(const QString& path, const RequestLimits& limits) {
        Outcome o;
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        client.get(server.url(path), limits, nullptr, [&](const HttpResponse& r) {
            finished = true;
            o.response = r;
            o.ms = clock.elapsed();
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000)) << path.toStdString();
        return o;
    }
};

TEST_F(BoundedFetchTest, EachRequestEndsAtItsSizeLimitOrDeadline) {
    // A deadline far off for the size cases (they must end by their size), a short one for the trickle.
    const RequestLimits sized{Millis(10000), Millis(10000), 1 * kMiB};
    const RequestLimits timed{Millis(3000), Millis(1000), 1 * kMiB};
    server.route("/announced", {.generated = kOffered, .fill = '['});
    server.route("/endless", {.endless = true, .fill = '['});
    server.route("/endless404", {.status = 404, .endless = true});
    server.route("/trickle", {.body = QByteArray(100, 'x'), .trickleMs = 100});
    server.route("/one-over", {.generated = sized.maxBodyBytes + 1});
    server.route("/at-limit", {.generated = sized.maxBodyBytes});

    struct Case {
        const char* path;
        RequestLimits limits;
        QString error;
    };
    const Case cases[] = {
        {"/announced", sized, HttpClient::errorTooLarge()},   // refused on its Content-Length
        {"/endless", sized, HttpClient::errorTooLarge()},     // refused while reading
        {"/endless404", sized, HttpClient::errorTooLarge()},  // an error page is held to the limit as well
        {"/one-over", sized, HttpClient::errorTooLarge()},
        {"/trickle", timed, HttpClient::errorDeadline()},  // never silent for the inactivity time-out
    };
    ASSERT_TRUE(residentmemory::resetPeak());
    const qint64 before = residentmemory::now();
    TurnWatch turns;
    for (const Case& c : cases) {
        server.streamedBytes = 0;
        const Outcome o = get(c.path, c.limits);
        EXPECT_TRUE(o.response.failed()) << c.path;
        EXPECT_EQ(o.response.error, c.error) << c.path;
        EXPECT_EQ(o.response.status, 0) << c.path;
        EXPECT_TRUE(o.response.body.isEmpty()) << c.path;
        EXPECT_LT(o.ms, c.limits.deadline.count() + 1500) << c.path;
        // The server was stopped long before it could hand over what it offered.
        EXPECT_LT(server.streamedBytes, 64 * kMiB) << c.path;
    }
    const qint64 peak = residentmemory::peak();
    EXPECT_LT(peak - before, 96 * kMiB) << "peak " << peak << " from " << before;
    EXPECT_LT(turns.longestMs(), 3000);  // generous: the server shares the thread, the machine may be loaded

    // Exactly the limit is taken.
    const Outcome at = get("/at-limit", sized);
    EXPECT_FALSE(at.response.failed()) << at.response.error.toStdString();
    EXPECT_EQ(at.response.body.size(), sized.maxBodyBytes);
}

TEST_F(BoundedFetchTest, AVersionFileRunEndsWhateverEveryServerSends) {
    NetworkSettings& s = networkSettings();
    s.setVersionFileDeadline(Millis(800));
    s.setVersionFileTimeout(Millis(2000));
    s.setConnectivityTimeout(Millis(800));
    const char* const files[] = {"tkvrm40", "tkvrm20", "tkvrm20x", "tkvrm20xlm", "tkvrm20xdk"};
    auto path = [](const char* n) { return QStringLiteral("/vovizoz/CORVANE/") + QLatin1String(n) + "_version.json"; };
    server.route(path(files[0]), {.generated = 50 * kMiB, .fill = '['});
    server.route(path(files[1]), {.endless = true, .fill = '['});
    server.route(path(files[2]), {.body = QByteArray(NetworkSettings::kMaxVersionFileBytes, '[')});  // at the limit: parsed, skipped
    server.route(path(files[3]), {.body = vfix::valid("tk-vrm20x-lm"), .trickleMs = 50});
    server.route(path(files[4]), {.generated = NetworkSettings::kMaxVersionFileBytes + 1, .fill = '{'});
    server.route("/support/software/qor/index.html", {.stall = true});

    ASSERT_TRUE(residentmemory::resetPeak());
    const qint64 before = residentmemory::now();
    TurnWatch turns;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    VersionFiles versions;
    versions.download(true, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    // Every product's file (those without a route answer 404) of at most 0.8 s each and the connectivity
    // check's 0.8 s.
    const qint64 requests = qint64(productIdentities().size()) + 1;
    EXPECT_LT(clock.elapsed(), requests * 800 + 3000);
    EXPECT_EQ(server.requests.size(), requests);
    for (Region r : {Region::common, Region::lumenfall, Region::duskmire})
        EXPECT_FALSE(versions.getFirmwareDownloadInfoForModel(Model::tkvrm20x, r));
    EXPECT_FALSE(versions.getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::common));
    EXPECT_FALSE(versions.isOnline());
    EXPECT_TRUE(versions.isDownloaded());
    EXPECT_LT(residentmemory::peak() - before, 64 * kMiB);
    EXPECT_LT(turns.longestMs(), 3000);  // generous: the server shares the thread, the machine may be loaded
}

TEST_F(BoundedFetchTest, ImageDownloadsEndAtTheirLimits) {
    NetworkSettings& s = networkSettings();
    s.setImageMaxBytes(1 * kMiB);
    s.setImageDeadline(Millis(10000));  // the size cases must end by their size
    s.setImageTimeout(Millis(3000));
    const QByteArray image = fwfix::validVrm40();
    ASSERT_LT(image.size(), 1 * kMiB);
    server.route("/fw/huge.bin", {.generated = kOffered});
    server.route("/fw/endless.bin", {.endless = true, .fill = 'P'});
    server.route("/fw/trickle.bin", {.body = image, .trickleMs = 50});
    server.route("/fw/ok.bin", {.body = image});

    auto download = [](const QUrl& url) {
        bool finished = false;
        QString error;
        bool parsed = false;
        FirmwareFile::download(url, nullptr, [&](const std::optional<FirmwareFile>& f, const QString& e) {
            finished = true;
            parsed = f.has_value();
            error = e;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
        return std::make_pair(parsed, error);
    };
    ASSERT_TRUE(residentmemory::resetPeak());
    const qint64 before = residentmemory::now();
    TurnWatch turns;
    EXPECT_EQ(download(server.url("/fw/huge.bin")), std::make_pair(false, HttpClient::errorTooLarge()));
    EXPECT_EQ(download(server.url("/fw/endless.bin")), std::make_pair(false, HttpClient::errorTooLarge()));
    s.setImageDeadline(Millis(1000));
    EXPECT_EQ(download(server.url("/fw/trickle.bin")), std::make_pair(false, HttpClient::errorDeadline()));
    EXPECT_LT(residentmemory::peak() - before, 96 * kMiB);
    EXPECT_LT(turns.longestMs(), 3000);  // generous: the server shares the thread, the machine may be loaded
    // Within its limits an image still comes.
    EXPECT_EQ(download(server.url("/fw/ok.bin")), std::make_pair(true, QString()));
}

// An image download that is alive but far too slow (never silent for the inactivity time-out, far from its
// deadline) ends at the low-speed limit with the download's failure, within about two windows; one that comes
// at full speed under the same limit is taken, and a version file (no low-speed limit) is not cut by it.
TEST_F(BoundedFetchTest, ASlowImageDownloadEndsAtTheLowSpeedLimitLongBeforeItsDeadline) {
    NetworkSettings& s = networkSettings();
    s.setImageDeadline(Millis(20000));
    s.setImageTimeout(Millis(5000));
    s.setImageLowSpeed(1024, Millis(1000));
    const QByteArray image = fwfix::validVrm40();
    server.route("/fw/trickle.bin", {.body = image, .trickleMs = 50});  // 20 bytes a second
    server.route("/fw/ok.bin", {.body = image});

    TurnWatch turns;
    struct Case {
        const char* path;
        bool parsed;
        QString error;
    };
    const Case cases[] = {
        {"/fw/trickle.bin", false, HttpClient::errorTooSlow()},
        {"/fw/ok.bin", true, QString()},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        bool parsed = false;
        QString error;
        FirmwareFile::download(server.url(c.path), nullptr, [&](const std::optional<FirmwareFile>& f, const QString& e) {
            finished = true;
            parsed = f.has_value();
            error = e;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000)) << c.path;
        EXPECT_EQ(parsed, c.parsed) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_LT(clock.elapsed(), 2 * 1000 + 1500) << c.path;
    }
    EXPECT_LT(turns.longestMs(), 3000);  // generous: the server shares the thread, the machine may be loaded

    // The same trickle as a version file (no low-speed limit) runs on to its own deadline.
    const Outcome version = get("/fw/trickle.bin", {Millis(5000), Millis(2500), 1 * kMiB});
    EXPECT_EQ(version.response.error, HttpClient::errorDeadline());
    EXPECT_GE(version.ms, 2500);
}

}  // namespace
