// The real HTTPS client against a loopback server with the test CA: version-file runs (404, bad digest,
// non-object, stall, connectivity check) and image downloads (200, 404, cut short, http, redirect to http,
// untrusted certificate).
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "model/firmware/firmware_download_info.h"
#include "model/firmware/version_files.h"
#include "model/firmware/firmware_file.h"
#include "model/product_identity.h"
#include "platform/http_client.h"
#include "platform/network_settings.h"
#include "support/firmware_fixtures.h"
#include "support/loopback_https_server.h"
#include "support/loopback_network_fixture.h"
#include "support/test_tls.h"
#include "support/version_file_fixtures.h"

namespace {

// Runs the version-file run, the image download and the bare HTTPS client against servers inside
// the test process. Each case sets up routes, starts a request with a completion callback, and
// spins the Qt event loop until the callback sets a flag. It then checks what the callback got
// and, in most cases, the server's request log, which shows whether anything was asked at all. The
// fixture's cases share one server and the global network settings; the two certificate cases
// build their own servers and clients, because trust is what they vary.
QString filePath(QAnyStringView name) { return QStringLiteral("/vovizoz/CORVANE/") + name.toString() + "_version.json"; }
const QString kSupportPage = QStringLiteral("/support/software/qor/index.html");
// Both times are shorter than the 10000 ms waits below, so a request that hits a limit still
// reports before the wait gives up.
const RequestLimits kSmallRequest{Millis(2000), Millis(5000), 1 << 20};

class LoopbackTest : public LoopbackNetworkTest {
protected:
    void SetUp() override {
        LoopbackNetworkTest::SetUp();
        NetworkSettings& s = networkSettings();
        // 1500 ms lies well below the 5000 ms delay of slow.bin and the 10000 ms waits, so a
        // stalled or slow answer ends by its time-out and not by the wait's.
        s.setVersionFileTimeout(Millis(1500));
        s.setConnectivityTimeout(Millis(1500));
        s.setImageTimeout(Millis(1500));
    }
    // True means only that the run ended: a run in which no file was found also returns true.
    bool fetch(bool force) {
        bool done = false;
        files.download(force, [&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, 10000);
    }
    VersionFiles files;
    struct Download {
        // Tells a callback that reported no file from one that never came.
        bool finished = false;
        std::optional<FirmwareFile> file;
        QString error;
    };
    Download download(const QUrl& url) {
        Download d;
        FirmwareFile::download(url, nullptr, [&](const std::optional<FirmwareFile>& f, const QString& e) {
            d.finished = true;
            d.file = f;
            d.error = e;
        });
        // EXPECT, since a gtest ASSERT cannot be used in a function that returns a value. After a
        // missed callback the caller gets no file and an empty error.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.finished; }, 10000));
        return d;
    }
};

TEST_F(LoopbackTest, VersionFileRun) {
    for (const char* n : {"tkvrm40", "tkvrm20", "tkvrm20x"})
        server.route(filePath(n), {.body = vfix::valid(n == QLatin1String("tkvrm40")    ? "tk-vrm40"
                                                       : n == QLatin1String("tkvrm20") ? "tk-vrm20"
                                                                                        : "tk-vrm20x")});
    server.route(filePath("tkvrm20xlm"), {.body = vfix::valid("tk-vrm20x-lm")});
    server.route(filePath("tkvrm20xdk"), {.body = vfix::valid("tk-vrm20x-dk")});
    ASSERT_TRUE(fetch(false));
    EXPECT_TRUE(files.isOnline());
    // Each region has its own file: common comes from tkvrm20x, lumenfall from tkvrm20xlm,
    // duskmire from tkvrm20xdk. The second run below damages them separately.
    for (Region r : {Region::common, Region::lumenfall, Region::duskmire})
        EXPECT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20x, r));

    // Forced again: 404 keeps a slot, a bad digest empties one, a non-object is skipped (keeps its slot),
    // a stalled file times out and the run still ends.
    server.requests.clear();
    server.route(filePath("tkvrm40"), {.status = 404});
    server.route(filePath("tkvrm20"), {.body = vfix::tampered("tk-vrm20")});
    server.route(filePath("tkvrm20x"), {.body = vfix::notAnObject()});
    server.route(filePath("tkvrm20xlm"), {.stall = true});
    // The duskmire slot was filled by the first run, so finding it empty afterwards shows that
    // this body is rejected like the bad digest, not passed over like the 404.
    server.route(filePath("tkvrm20xdk"), {.body = vfix::lookAlike("tk-vrm20x-dk")});
    ASSERT_TRUE(fetch(true));
    QStringList expected;
    for (const ProductIdentity& p : productIdentities()) expected << "GET " + filePath(p.versionFile);
    // One GET per product in table order: the stalled file does not stop those after it, and no
    // HEAD follows, because some files did answer.
    EXPECT_EQ(server.requests.join("\n").toStdString(), expected.join("\n").toStdString());
    EXPECT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::common));
    EXPECT_FALSE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20, Region::common));
    EXPECT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20x, Region::common));
    EXPECT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20x, Region::lumenfall));
    EXPECT_FALSE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20x, Region::duskmire));
    EXPECT_TRUE(files.isOnline());
}

TEST_F(LoopbackTest, NoFileAnsweredSoTheSupportPageIsAsked) {
    server.route(kSupportPage, {.status = 200});
    ASSERT_TRUE(fetch(false));
    // One GET per product plus the single HEAD; ASSERT also keeps last() off an empty list.
    ASSERT_EQ(server.requests.size(), qsizetype(productIdentities().size()) + 1);
    EXPECT_EQ(server.requests.last(), "HEAD " + kSupportPage);
    EXPECT_TRUE(files.isOnline());
    server.route(kSupportPage, {.status = 500});
    ASSERT_TRUE(fetch(true));
    EXPECT_FALSE(files.isOnline());
    // Still true although neither run brought a file: it tells that a run took place, not that
    // data arrived.
    EXPECT_TRUE(files.isDownloaded());
}

TEST_F(LoopbackTest, ImageDownloads) {
    const QByteArray image = fwfix::validVrm40();
    server.route("/fw/ok.bin", {.body = image});
    server.route("/fw/cut.bin", {.body = image, .cutAfter = image.size() / 2});
    server.route("/fw/slow.bin", {.body = image, .delayMs = 5000});
    server.route("/fw/down.bin", {.status = 302, .location = "http://127.0.0.1:1/fw/ok.bin"});
    server.route("/fw/moved.bin", {.status = 302, .location = server.url("/fw/ok.bin").toString()});

    const Download ok = download(server.url("/fw/ok.bin"));
    // ASSERT, because the next line dereferences the file.
    ASSERT_TRUE(ok.file) << ok.error.toStdString();
    EXPECT_EQ(ok.file->images().size(), 8u);

    const Download moved = download(server.url("/fw/moved.bin"));  // https to https is followed
    EXPECT_TRUE(moved.file) << moved.error.toStdString();

    EXPECT_EQ(download(server.url("/fw/missing.bin")).error, QLatin1String("Download Fail"));
    for (const char* path : {"/fw/cut.bin", "/fw/slow.bin", "/fw/down.bin"}) {
        const Download d = download(server.url(path));
        EXPECT_FALSE(d.file) << path;
        EXPECT_FALSE(d.error.isEmpty()) << path;
        // The text must not carry the server's address, including the one in the redirect target.
        EXPECT_FALSE(d.error.contains("127.0.0.1")) << d.error.toStdString();
    }
    EXPECT_EQ(download(server.url("/fw/slow.bin")).error, QLatin1String("Request timed out"));

    // Only https addresses are requested at all.
    const int before = server.requests.size();
    // Qt's network classes can open file addresses too, so the scheme has to be checked before the
    // request is made.
    for (const QString& u : {QStringLiteral("http://%1/fw/ok.bin").arg(server.host()), QStringLiteral("file:///etc/hostname"),
                             QStringLiteral("ftp://%1/fw/ok.bin").arg(server.host())}) {
        const Download d = download(QUrl(u));
        EXPECT_FALSE(d.file) << u.toStdString();
        EXPECT_EQ(d.error, QLatin1String("Only https addresses are fetched"));
    }
    EXPECT_EQ(server.requests.size(), before);
}

TEST(LoopbackTls, UntrustedCertificateRefused) {
    LoopbackHttpsServer untrusted(false);
    // Rules out a server that never started as the reason for the failure expected below.
    ASSERT_TRUE(untrusted.isListening());
    untrusted.route("/fw/ok.bin", {.body = fwfix::validVrm40()});
    // The client trusts the test CA (and the system's), not the self-signed certificate.
    QtHttpClient client;
    client.setSslConfiguration(LoopbackHttpsServer::clientSslConfiguration());
    bool finished = false;
    HttpResponse got;
    client.get(untrusted.url("/fw/ok.bin"), kSmallRequest, nullptr, [&](const HttpResponse& r) {
        finished = true;
        got = r;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    EXPECT_TRUE(got.failed());
    // Status 0 and an empty log: the handshake failed, so no HTTP request was sent and no reply
    // came.
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(untrusted.requests.isEmpty());

    // The default client (system CAs only) refuses the test CA's server as well.
    LoopbackHttpsServer trusted;
    QtHttpClient plain;
    // Left true from the first request, the flag would end the next wait at once, with the old
    // response still in got.
    finished = false;
    plain.get(trusted.url("/x"), kSmallRequest, nullptr, [&](const HttpResponse& r) {
        finished = true;
        got = r;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    EXPECT_TRUE(got.failed());
    EXPECT_TRUE(trusted.requests.isEmpty());
}

TEST(LoopbackTls, ExtraCaFileOfTheSettingsIsTrusted) {
    LoopbackHttpsServer server;
    server.route("/ok", {.body = "fine"});
    QTemporaryDir dir;
    QFile ca(dir.filePath("ca.pem"));
    ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
    ca.write(testtls::caCert);
    // Closing flushes the buffered bytes, so the client finds the whole certificate.
    ca.close();
    networkSettings().setExtraCaFile(ca.fileName());
    QtHttpClient client;  // reads the extra CA file when made
    // Reset right after the client is made, so a failing ASSERT below cannot leave the extra CA
    // set for later tests.
    networkSettings().reset();
    bool finished = false;
    HttpResponse got;
    client.get(server.url("/ok"), kSmallRequest, nullptr, [&](const HttpResponse& r) {
        finished = true;
        got = r;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    // No SSL configuration is set on this client, so its trust in the server can only come from
    // the file.
    EXPECT_FALSE(got.failed()) << got.error.toStdString();
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "fine");
}

}  // namespace
