// The application's own version check: normalising and comparing versions, the digest, and the fetch with
// its silent failures, over the fake HTTP client; its deadline and size limit with the real client against
// loopback servers that trickle or flood.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "platform/network_settings.h"
#include "platform/scheduler.h"
#include "services/app_version_check.h"
#include "support/fake_http_client.h"
#include "support/loopback_https_server.h"
#include "support/version_file_fixtures.h"

namespace {

using C = AppVersionCheck;

// The local form pads the version to three segments and appends the build number, so "1.2" with
// build 7 gives 1.2.0.7. With four or more segments the first four are kept and the build number
// is ignored. The incoming form only pads with zeros, and leaves a segment such as "x" as it is.
TEST(AppVersionCheck, NormalisingAndComparing) {
    EXPECT_EQ(C::normalizeToFourSegments("1.2.3", "45"), "1.2.3.45");
    EXPECT_EQ(C::normalizeToFourSegments("1.2", "7"), "1.2.0.7");
    EXPECT_EQ(C::normalizeToFourSegments("1.2.3.4.5", "9"), "1.2.3.4");  // keeps its own fourth
    EXPECT_EQ(C::normalizeIncomingVersion("1.2.4"), "1.2.4.0");
    EXPECT_EQ(C::normalizeIncomingVersion("2.x"), "2.x.0.0");
    EXPECT_EQ(C::normalizeIncomingVersion("2"), "2.0.0.0");
    struct Case {
        const char* remote;
        const char* local;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.4", "1.2.3.45", true},    {"1.2.3", "1.2.3.45", false}, {"1.2.3.46", "1.2.3.45", true},
        {"1.2.3.45", "1.2.3.45", false}, {"1.3", "1.2.0.7", true},     {"1.2", "1.2.0.7", false},
        {"2.x", "1.9.9.9", true},       {"2.x", "2.0.0.1", false},    // a segment that is no number counts 0
        {"2", "1.2.3.45", true},        {"1.10", "1.9.0.0", true},    // numbers, not texts
        {"0.9.9.9.9", "1.0.0.0", false}, {"", "0.0.0.1", false},
        {"1.2.x.46", "1.2.0.45", true},  // the segments after one that is no number still count
        {"1.2.3.99999999999999999999", "1.2.3.45", true},  // a number of any length is a number
    };
    // Only the remote side is normalised here, since the local texts are already written with four
    // segments.
    for (const auto& c : cases)
        EXPECT_EQ(C::isNewerVersion(C::normalizeIncomingVersion(c.remote), c.local), c.newer) << c.remote << " vs " << c.local;
}

class AppVersionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        setScheduler(&fs);
        // The reset comes before the setters so that the salt and host given below are the ones in
        // force. The fixtures sign their files with the same salt, so the digests match.
        networkSettings().reset();
        networkSettings().setSalt(vfix::kSalt);
        networkSettings().setVersionHost("versions.test");
    }
    void TearDown() override {
        // The scheduler is a member of this fixture, so the global pointer is cleared before the
        // member is destroyed.
        setScheduler(nullptr);
        networkSettings().reset();
    }
    static QString fileUrl() { return QStringLiteral("https://versions.test/vovizoz/CORVANE/qor_windows_version.json"); }
    // The message the check announces for the answer, or none.
    std::optional<QString> check(const HttpResponse& answer, const QString& locale = "en") {
        // A test may call this helper several times. Clearing first makes the exact request,
        // timeout and limit lists below refer to this call alone.
        http.clear();
        http.answer(fileUrl(), answer);
        // The optional keeps an announced empty message apart from no announcement at all, which
        // the tests below rely on.
        std::optional<QString> shown;
        C::run("1.2.3", "45", locale, nullptr, [&](const QString& m) { shown = m; });
        // A pending step may schedule another one, so several rounds are run before the result is
        // read.
        for (int i = 0; i < 5; ++i) fs.runPending();
        // Checked for failing answers as well: each check makes exactly one GET, and a failure
        // leads to no second attempt.
        EXPECT_EQ(http.requests, QStringList{"GET " + fileUrl()});
        EXPECT_EQ(http.timeouts, std::vector<Millis>{Millis(5000)});
        EXPECT_EQ(http.limits, std::vector<RequestLimits>{networkSettings().appVersionLimits()});
        return shown;
    }
    FakeScheduler fs;
    FakeHttpClient http;
};

TEST_F(AppVersionRunTest, ANewerSignedVersionIsAnnouncedInTheLocalesLanguage) {
    const QByteArray file = vfix::appVersionFile("1.2.4", "新版あり", "New version");
    EXPECT_EQ(check({200, file, {}}, "en"), std::optional<QString>("New version"));
    EXPECT_EQ(check({200, file, {}}, "ja"), std::optional<QString>("新版あり"));
    EXPECT_EQ(check({200, file, {}}, "ja_JP"), std::optional<QString>("新版あり"));
    // Not newer: nothing.
    EXPECT_FALSE(check({200, vfix::appVersionFile("1.2.3", "", "same"), {}}));
    // A missing message counts as "" in the digest and in the notice.
    const QString digest = vfix::appDigest("1.3", "", "");
    EXPECT_EQ(check({200, QStringLiteral("{\"version\":\"1.3\",\"checksum\":\"%1\"}").arg(digest).toUtf8(), {}}),
              std::optional<QString>(""));
    // A version given as the number 2 is the text 2.
    const QString two = vfix::appDigest("2", "", "go");
    EXPECT_EQ(check({200, QStringLiteral("{\"version\":2,\"message_en\":\"go\",\"checksum\":\"%1\"}").arg(two).toUtf8(), {}}),
              std::optional<QString>("go"));
}

TEST_F(AppVersionRunTest, EveryFailureShowsNothing) {
    const QByteArray good = vfix::appVersionFile("9.0", "", "x");
    QByteArray tampered = good;
    // Only the version text changes and the digest still belongs to 9.0, so the two no longer
    // agree.
    tampered.replace("9.0", "9.1");
    const QString lookAlikeDigest = vfix::appDigest("9.1", "", "");
    // U+0131 has the low 8 bits of '1': the digest would hold.
    const QByteArray lookAlike =
        QStringLiteral("{\"version\":\"9.\u0131\",\"checksum\":\"%1\"}").arg(lookAlikeDigest).toUtf8();
    // The digest value is right but written in capitals, and it must still be refused: the
    // comparison is on the exact text.
    const QByteArray upper = QStringLiteral("{\"version\":\"9.0\",\"message_en\":\"x\",\"checksum\":\"%1\"}")
                                 .arg(vfix::appDigest("9.0", "", "x").toUpper())
                                 .toUtf8();
    // The bodies cover a wrong digest, missing or empty fields, JSON that is no object, and text
    // that is no JSON. The last row puts blanks before a valid file, which JSON permits, so only
    // the size limit can reject it.
    const HttpResponse cases[] = {
        {200, tampered, {}},
        {200, lookAlike, {}},
        {200, upper, {}},
        {200, "{\"checksum\":\"00\"}", {}},
        {200, "{\"version\":\"\",\"checksum\":\"00\"}", {}},
        {200, "{\"version\":\"9.0\"}", {}},
        {200, "[1,2]", {}},
        {200, "<html>not json</html>", {}},
        {404, good, {}},
        {0, {}, "Request timed out"},
        {200, QByteArray(NetworkSettings::kMaxVersionFileBytes + 1, ' ') + good, {}},  // past the size limit
    };
    for (const auto& c : cases) EXPECT_FALSE(check(c)) << c.status << " " << c.body.toStdString();
    EXPECT_TRUE(check({200, good, {}}));  // the same file, unspoilt, is announced
}

TEST_F(AppVersionRunTest, NothingRunsForAContextThatIsGone) {
    http.answer(fileUrl(), {200, vfix::appVersionFile("9.0", "", "x"), {}});
    auto* context = new QObject;
    bool shown = false;
    C::run("1.0.0", "1", "en", context, [&](const QString&) { shown = true; });
    // The context dies after the request is started but before any pending work runs, so the
    // answer arrives with nobody left to receive it.
    delete context;
    for (int i = 0; i < 5; ++i) fs.runPending();
    EXPECT_FALSE(shown);
}

// Passes requests to the real client and keeps the answers.
class RecordingClient : public HttpClient {
public:
    explicit RecordingClient(HttpClient& real) : _real(real) {}
    void get(const QUrl& url, const RequestLimits& l, QObject* context, Callback done) override {
        // The answer is stored before it is passed on, both within one callback. A test that waits
        // for an entry in answers therefore finds that the caller has been given it too. The
        // lambda holds this object by pointer, so the recorder must outlive its requests.
        _real.get(url, l, context, [this, done](const HttpResponse& r) {
            answers.push_back(r);
            done(r);
        });
    }
    void head(const QUrl& url, const RequestLimits& l, QObject* context, Callback done) override {
        _real.head(url, l, context, std::move(done));
    }
    std::vector<HttpResponse> answers;

private:
    // Held by reference and not owned, so the real client must outlive this wrapper.
    HttpClient& _real;
};

TEST(AppVersionLoopback, EndsAtItsDeadlineOrSizeLimitShowingNothing) {
    LoopbackHttpsServer server;
    ASSERT_TRUE(server.isListening());
    QtHttpClient real;
    real.setSslConfiguration(LoopbackHttpsServer::clientSslConfiguration());
    RecordingClient client(real);
    setHttpClient(&client);
    NetworkSettings& s = networkSettings();
    s.reset();
    s.setSalt(vfix::kSalt);
    s.setVersionHost(server.host());
    // The shorter deadline keeps the trickling case quick, and the elapsed time check below is
    // built on the same 800 ms.
    s.setAppVersionDeadline(Millis(800));  // 5 s by default
    const QString path = C::versionFilePath();
    const QByteArray good = vfix::appVersionFile("9.0", "", "x");
    struct Case {
        LoopbackHttpsServer::Route route;
        QString error;
    };
    // The first file is valid but arrives too slowly, so the deadline ends it. The next two send
    // more than the limit allows, one without end and one with 50 MB. The last row shows that
    // server, digest and version are in order, so the earlier silence comes from the limits.
    const Case cases[] = {
        {{.body = good, .trickleMs = 50}, HttpClient::errorDeadline()},
        {{.endless = true, .fill = '['}, HttpClient::errorTooLarge()},
        {{.generated = 50 * 1024 * 1024, .fill = '['}, HttpClient::errorTooLarge()},
        {{.body = good}, QString()},  // the same file, served whole, is announced
    };
    for (const Case& c : cases) {
        server.route(path, c.route);
        client.answers.clear();
        bool shown = false;
        QElapsedTimer clock;
        clock.start();
        C::run("1.2.3", "45", "en", nullptr, [&](const QString&) { shown = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !client.answers.empty(); }, 10000));
        EXPECT_EQ(client.answers.front().error, c.error);
        EXPECT_EQ(shown, c.error.isEmpty());
        // The bound is the 800 ms deadline plus 1500 ms of slack for a slow machine, 2300 ms in
        // total. A download that ran on until the 10 s wait gave up would fail.
        EXPECT_LT(clock.elapsed(), 800 + 1500);
    }
    // The recording client is a local, so the global pointer to it is cleared before it is
    // destroyed.
    setHttpClient(nullptr);
    s.reset();
}

TEST(AppVersionCheck, DownloadPagesOnTheSupportSite) {
    networkSettings().reset();
    // The host text carries a port, which has to appear unchanged in both addresses. The flag only
    // selects the path below it.
    networkSettings().setSupportHost("support.test:8443");
    EXPECT_EQ(C::downloadPageUrl(true).toString(), "https://support.test:8443/support/software/qor/download/index.html");
    EXPECT_EQ(C::downloadPageUrl(false).toString(),
              "https://support.test:8443/support/global/cs/audio/download/qor/download/index.html");
    networkSettings().reset();
}

}  // namespace
