// Published versions: digest and validity, JSON reading, the newer and forced questions, the texts for the
// diagnostic page, and fetch runs over a fake HTTP client.
#include <gtest/gtest.h>

#include "model/firmware/firmware_download_info.h"
#include "model/firmware/version_files.h"
#include "model/product_identity.h"
#include "platform/network_settings.h"
#include "platform/scheduler.h"
#include "support/fake_http_client.h"
#include "support/version_file_fixtures.h"

namespace {

using T = TargetType;

class VersionFileTest : public ::testing::Test {
protected:
    // The network settings are shared by the whole process, so each test starts from the defaults.
    // The salt must then be the one the fixtures are signed with, or valid files would fail their
    // digest.
    void SetUp() override {
        networkSettings().reset();
        networkSettings().setSalt(vfix::kSalt);
    }
    // Keeps this test's salt and hosts from leaking into tests that run later in the same process.
    void TearDown() override { networkSettings().reset(); }
};

TEST(FirmwareDigest, KnownVectorAndLow8Bits) {
    // The HDMI and Bluetooth versions stay empty on purpose: the expected digest covers a record
    // in which some members have no text.
    FirmwareDownloadInfo r;
    r.model = "tk-vrm20";
    r.txnxp.version = "201";
    r.txdsp.version = "102";
    r.txskyworks.version = "110";
    r.rxmcu.version = "462";
    r.rxintelligo.version = "0000002A";
    r.rxskyworks.version = "110";
    r.firmware = "https://fw.example.test/vovizoz/CORVANE/tkvrm20.bin";
    EXPECT_EQ(r.expectedChecksum(QStringLiteral("TESTSALT")), QLatin1String("0e4094e4f936e96fc33732aeedc4df7f"));
    // Each UTF-16 unit is reduced to its low byte, not encoded as UTF-8: U+65B0 gives B0, U+7248
    // gives 48, U+3042 gives 42 and U+308A gives 8A.
    EXPECT_EQ(FirmwareDownloadInfo::low8Bits(QStringLiteral("新版あり")), QByteArray("\xb0\x48\x42\x8a"));
}

TEST_F(VersionFileTest, ValidityTable) {
    auto fields = vfix::sampleFields("tk-vrm20x-lm");
    vfix::Fields noHdmi = vfix::sampleFields("tk-vrm20");  // no "txhdmi" and "txbluetooth" keys at all
    vfix::Fields upper = fields;
    struct Case {
        const char* name;
        QByteArray json;
        Model model;
        Region region;
        bool valid;
    };
    // The digest itself is right and differs from a good file in letter case alone, so the row
    // shows that checksums are compared case-sensitively.
    QByteArray upperCase = vfix::toJson([&] {
        auto f = fields;
        f["checksum"] = vfix::firmwareDigest(fields).toUpper();
        return f;
    }());
    const Case cases[] = {
        {"good", vfix::valid("tk-vrm20x-lm"), Model::tkvrm20x, Region::lumenfall, true},
        {"good TK-VRM40", vfix::valid("tk-vrm40"), Model::tkvrm40, Region::common, true},
        {"missing keys digest as empty", vfix::sign(noHdmi), Model::tkvrm20, Region::common, true},
        {"tampered", vfix::tampered("tk-vrm20x-lm"), Model::tkvrm20x, Region::lumenfall, false},
        {"Lumenfall file naming the common model", vfix::valid("tk-vrm20x"), Model::tkvrm20x, Region::lumenfall, false},
        {"Duskmire file for Lumenfall", vfix::valid("tk-vrm20x-dk"), Model::tkvrm20x, Region::lumenfall, false},
        {"upper-case checksum", upperCase, Model::tkvrm20x, Region::lumenfall, false},
        {"look-alike character", vfix::lookAlike("tk-vrm20x-lm"), Model::tkvrm20x, Region::lumenfall, false},
        {"other salt", vfix::sign(fields, "OTHERSLT"), Model::tkvrm20x, Region::lumenfall, false},
    };
    for (const auto& c : cases) {
        // Each row must parse without an exception. A wrong model text or digest is not a reading
        // error; it comes to light when isDataValid() is asked for a given model and region.
        const auto r = FirmwareDownloadInfo::fromJson(c.json);
        // Model and region say which slot the record is meant for. A correctly signed "tk-vrm20x"
        // file is still refused for Lumenfall, because the text expected there is "tk-vrm20x-lm".
        EXPECT_EQ(r.isDataValid(c.model, c.region), c.valid) << c.name;
    }
}

TEST(FirmwareDownloadInfoJson, MembersTextOrNullElseRefused) {
    // A null member, like an absent one, reads as an empty version without force. The number under
    // "extra" does no harm because the key is unknown, while a number under a known key is refused
    // below.
    const auto r = FirmwareDownloadInfo::fromJson(R"({"model":"tk-vrm40","txnxp":null,"txdsp":"102","extra":5})");
    EXPECT_EQ(r.model, QLatin1String("tk-vrm40"));
    EXPECT_EQ(r.txnxp, (UpdateTarget{"", false}));
    EXPECT_EQ(r.txdsp, (UpdateTarget{"102", false}));
    EXPECT_EQ(r.firmware, QString());
    // Refused are documents that are not objects, known members holding a number or a list, broken
    // JSON and empty input. Each must throw, so a caller never gets a half-read record.
    for (const char* bad : {"[1,2]", "\"text\"", "42", "{\"txnxp\":205}", "{\"txnxp\":[\"205\"]}", "{not json", ""})
        EXPECT_THROW(FirmwareDownloadInfo::fromJson(bad), CorvaneError) << bad;
}

TEST(FirmwareDownloadInfoRules, NxpVersionRule) {
    for (const char* ok : {"205", "512", "600", "999"}) EXPECT_TRUE(FirmwareDownloadInfo::isValidNxpVersion(ok)) << ok;
    // Three digits alone are not enough: 105, 350, 400 and 020 are refused for their value. The
    // text " 25" shows that a leading blank is neither trimmed nor counted as a digit.
    for (const char* bad : {"105", "350", "400", "020", "20", "2a5", "2051", "", " 25"})
        EXPECT_FALSE(FirmwareDownloadInfo::isValidNxpVersion(bad)) << bad;
}

TEST(FirmwareDownloadInfoRules, NewerTable) {
    struct Case {
        T target;
        const char* published;
        // Outranks the versions: with it set, a target counts as newer even when the texts are
        // empty or cannot be read as numbers.
        bool force;
        const char* current;
        bool newer;
    };
    // The base of the number depends on the target. "10" beats "9" although it sorts before it as
    // text, and "00000010" is 16 for Intelligo, one more than "0000000F". A text that cannot be
    // read, on either side, gives false unless the update is forced.
    const Case cases[] = {
        {T::txnxp, "206", false, "205", true},
        {T::txnxp, "205", false, "205", false},
        {T::txnxp, "204", false, "205", false},
        {T::rxmcu, "10", false, "9", true},  // numbers, not texts
        {T::txdsp, "", false, "205", false},
        {T::txdsp, "206", false, "", false},
        {T::txdsp, "", true, "", true},  // forced whatever the versions
        // HDMI and Intelligo versions are hexadecimal.
        {T::txhdmi, "0001A2B4", false, "0001A2B3", true},
        {T::txhdmi, "0000000A", false, "00000009", true},
        {T::rxintelligo, "00000010", false, "0000000F", true},
        {T::rxintelligo, "0000002a", false, "0000002A", false},
        {T::rxintelligo, "000000G1", false, "00000001", false},  // unparsable: not newer
        // The others are decimal: letters make a text unparsable.
        {T::txskyworks, "11A", false, "110", false},
        {T::txskyworks, "2x", false, "1", false},
        {T::txbluetooth, "99999999999999999999999", false, "1", false},  // too long to read
        {T::txbluetooth, "+5", false, "1", false},
        {T::txbluetooth, " 5", false, "1", false},
        {T::txbluetooth, "xx", true, "1", true},  // forced still counts
    };
    for (const auto& c : cases) {
        const UpdateTarget t{QLatin1String(c.published), c.force};
        EXPECT_EQ(FirmwareDownloadInfo::isNewer(c.target, t, QLatin1String(c.current)), c.newer)
            << toString(c.target).toStdString() << " " << c.published << " vs " << c.current;
    }
}

// The current versions are passed by position. For the transmitter NXP comes first, HDMI fourth
// and Bluetooth fifth; for the neck speaker Intelligo comes third.
TEST(FirmwareDownloadInfoRules, TransmitterAndNeckspeakerQuestions) {
    FirmwareDownloadInfo info;
    info.txnxp = {"299", false};
    EXPECT_TRUE(info.isTransmitterNewFirmwareAvailable({"205", "", "", "", ""}));
    // 299 is greater than 105, so the plain comparison would say yes. The answer is no because the
    // current NXP version must pass isValidNxpVersion() first.
    EXPECT_FALSE(info.isTransmitterNewFirmwareAvailable({"105", "", "", "", ""}));  // current NXP fails the rule
    info.txnxp.forceUpdate = true;
    // A forced target with empty versions counts as newer in isNewer(), but the rule on the
    // current NXP version is applied before that and holds back even a forced update.
    EXPECT_FALSE(info.isTransmitterNewFirmwareAvailable({"", "", "", "", ""}));  // forced, but an empty NXP
    info.txbluetooth = {"120", false};
    // The NXP target is still forced and still refused here. The yes comes from Bluetooth, 120
    // over 119, so a refused NXP must not end the check early.
    EXPECT_TRUE(info.isTransmitterNewFirmwareAvailable({"", "", "", "", "119"}));  // later targets still tested
    // A fresh record, so that neither the NXP force flag nor the Bluetooth version set above can
    // influence the HDMI answers.
    FirmwareDownloadInfo hdmi;
    hdmi.txhdmi = {"0000000B", false};
    EXPECT_TRUE(hdmi.isTransmitterNewFirmwareAvailable({"", "", "", "0000000A", ""}));
    EXPECT_FALSE(hdmi.isTransmitterNewFirmwareAvailable({"", "", "", "0000000C", ""}));

    FirmwareDownloadInfo rx;
    rx.rxintelligo = {"000000FF", false};
    EXPECT_TRUE(rx.isNeckspeakerNewFirmwareAvailable({"", "", "000000FE"}));
    EXPECT_FALSE(rx.isNeckspeakerNewFirmwareAvailable({"", "", "000000FF"}));
    rx.rxskyworks.forceUpdate = true;
    // One forced target is enough, even with no current version known. The neck speaker has no
    // counterpart to the NXP rule that would hold it back.
    EXPECT_TRUE(rx.isNeckspeakerNewFirmwareAvailable({"", "", ""}));
}

TEST(FirmwareDownloadInfoText, DiagnosticTexts) {
    FirmwareDownloadInfo r;
    r.txnxp.version = "201";
    r.txdsp.version = "102";
    r.txskyworks.version = "110";
    // The parts are NXP, DSP, SkyWorks, HDMI and Bluetooth. An empty part is filled with as many x
    // as its version is wide: eight for HDMI, three for Bluetooth.
    EXPECT_EQ(r.transmitterVersion(), QLatin1String("201-102-110-xxxxxxxx-xxx"));
    EXPECT_EQ(r.neckspeakerVersion(), QLatin1String("xxx-xxxxxxxx-xxx"));
    r.rxmcu.version = "462";
    r.rxintelligo.version = "0000002A";
    r.firmware = "https://fw.example.test/a.bin";
    // The order is MCU, Intelligo, SkyWorks, so the part still filled with x at the end is
    // SkyWorks.
    EXPECT_EQ(r.neckspeakerVersion(), QLatin1String("462-0000002A-xxx"));
    // Unlike the short forms, this text leaves an unknown version blank, and it lists SkyWorks
    // before DSP.
    EXPECT_EQ(r.toString(), QLatin1String("TX NXP Version: 201\nTX SkyWorks Version: 110\nTX DSP Version: 102\n"
                                          "TX HDMI Version: \nTX Bluetooth Version: \nRX MCU Version: 462\n"
                                          "RX SkyWorks Version: \nRX Intelligo Version: 0000002A\n"
                                          "Download URL: https://fw.example.test/a.bin"));
}

// Fetch runs over the fake client; answers come on the fake scheduler's next turns.
class FetchRunTest : public VersionFileTest {
protected:
    void SetUp() override {
        // Has to come first: it resets the settings and would wipe out the two hosts set below.
        VersionFileTest::SetUp();
        setScheduler(&fs);
        networkSettings().setVersionHost("versions.test");
        networkSettings().setSupportHost("support.test");
    }
    void TearDown() override {
        // The fake scheduler is a member of the fixture and dies with it, so the global pointer
        // must be taken off it before that.
        setScheduler(nullptr);
        VersionFileTest::TearDown();
    }
    static QString file(const char* name) {
        return QStringLiteral("https://versions.test/vovizoz/CORVANE/") + QLatin1String(name) + "_version.json";
    }
    // The version files a run asks for: every product's, in the table's order.
    static QStringList everyFile() {
        // Built from the product table, so a product added there is expected in the runs without a
        // change to these tests.
        QStringList files;
        for (const ProductIdentity& p : productIdentities()) files << file(p.versionFile.toLatin1().constData());
        return files;
    }
    static QStringList fileRequests() {
        QStringList requests;
        for (const QString& f : everyFile()) requests << "GET " + f;
        return requests;
    }
    static QString supportPage() { return QStringLiteral("https://support.test/support/software/qor/index.html"); }
    // Runs a fetch to its end.
    void run(bool force) {
        bool done = false;
        files.download(force, [&] { done = true; });
        // Answers arrive over several scheduler turns, so the loop keeps turning until the
        // callback comes. The bound of 50 makes a run that never ends fail the assertion and not
        // hang.
        for (int i = 0; i < 50 && !done; ++i) fs.runPending();
        ASSERT_TRUE(done);
    }
    FakeScheduler fs;
    FakeHttpClient http;
    VersionFiles files;
};

TEST_F(FetchRunTest, EveryFileInOrderIntoItsSlot) {
    http.answer(file("tkvrm40"), {200, vfix::valid("tk-vrm40"), {}});
    http.answer(file("tkvrm20"), {200, vfix::valid("tk-vrm20"), {}});
    http.answer(file("tkvrm20x"), {200, vfix::valid("tk-vrm20x"), {}});
    // The file is correctly signed, but its model text belongs to the common region. It is read
    // and then refused for the Lumenfall slot, without stopping the run.
    http.answer(file("tkvrm20xlm"), {200, vfix::valid("tk-vrm20x"), {}});  // wrong model text: slot empty
    http.answer(file("tkvrm20xdk"), {200, vfix::notAnObject(), {}});        // skipped
    run(false);
    // Being equal to the plain list of files also proves that no connectivity check was sent,
    // since files had already answered with 200.
    EXPECT_EQ(http.requests, fileRequests());
    EXPECT_TRUE(files.isOnline());
    EXPECT_TRUE(files.isDownloaded());
    // Asked with a region other than common, the TK-VRM40 still gets its one record, so the region
    // makes no difference for this model.
    const auto vrm40 = files.getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::lumenfall);
    ASSERT_TRUE(vrm40);
    EXPECT_EQ(vrm40->txhdmi.version, QLatin1String("0001A2B4"));
    EXPECT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20, Region::common));
    EXPECT_EQ(files.getFirmwareDownloadInfoForModel(Model::tkvrm20x, Region::common)->model,
              QLatin1String("tk-vrm20x"));
    EXPECT_FALSE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20x, Region::lumenfall));
    EXPECT_FALSE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20x, Region::duskmire));
    // Every request carries the version-file time-out.
    for (Millis t : http.timeouts) EXPECT_EQ(t, networkSettings().versionFileTimeout());

    // A second unforced run fetches nothing; a forced one fetches again and first clears the online flag.
    http.requests.clear();
    // Although nothing is fetched, run() asserts that the callback came, so a caller waiting for
    // it is not left hanging.
    run(false);
    EXPECT_TRUE(http.requests.isEmpty());
    http.clear();
    bool onlineDuringRun = true;
    files.download(true);
    // Read before any scheduler turn has run, so it shows the flag as download() itself leaves it
    // and not the result of an answer.
    onlineDuringRun = files.isOnline();
    for (int i = 0; i < 50; ++i) fs.runPending();
    EXPECT_FALSE(onlineDuringRun);
    EXPECT_EQ(http.requests.size(), fileRequests().size() + 1);  // a 404 for each file, then the connectivity check
    EXPECT_EQ(http.requests.last(), "HEAD " + supportPage());
    EXPECT_FALSE(files.isOnline());
    // 404 keeps what an earlier run stored.
    EXPECT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::common));
}

TEST_F(FetchRunTest, BadDigestEmptiesAFilledSlotAndTheConnectivityCheckDecidesOnline) {
    http.answer(file("tkvrm20"), {200, vfix::valid("tk-vrm20"), {}});
    run(false);
    ASSERT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20, Region::common));
    // The other files answered 404. A single 200 is enough to count as online and makes the
    // support page unnecessary.
    EXPECT_FALSE(http.requests.join(' ').contains("HEAD"));
    http.answer(file("tkvrm20"), {200, vfix::tampered("tk-vrm20"), {}});
    run(true);
    // A file that arrives with a bad digest empties its slot, whereas a 404 leaves the earlier
    // record in place.
    EXPECT_FALSE(files.getFirmwareDownloadInfoForModel(Model::tkvrm20, Region::common));
    EXPECT_TRUE(files.isOnline());  // it answered 200

    // Nothing answers 200: the support page's HEAD decides.
    struct Case {
        HttpResponse head;
        bool online;
    };
    // The page has to answer 200. A 404 counts as offline although a server replied, and status 0
    // stands for a request that got no answer.
    for (const Case& c : {Case{{200, {}, {}}, true}, Case{{404, {}, {}}, false}, Case{{0, {}, "Request timed out"}, false}}) {
        http.clear();
        for (const QString& f : everyFile()) http.answer(f, {0, {}, "Request failed: HostNotFoundError"});
        http.answer(supportPage(), c.head);
        run(true);
        EXPECT_EQ(files.isOnline(), c.online) << c.head.status;
        // The one request beyond the files is the HEAD to the support page.
        EXPECT_EQ(http.requests.size(), fileRequests().size() + 1);
    }
}

TEST_F(FetchRunTest, ForceFlags) {
    http.answer(file("tkvrm40"), {200, vfix::valid("tk-vrm40"), {}});
    http.answer(file("tkvrm20x"), {200, vfix::valid("tk-vrm20x"), {}});
    run(false);
    EXPECT_FALSE(files.getUpdateForceFlag(Model::tkvrm20x, Region::common, T::rxmcu));
    // A neck-speaker flag on the TK-VRM40 record counts for every model.
    ASSERT_TRUE(files.setUpdateForceFlag(Model::tkvrm40, Region::common, T::rxmcu, true));
    EXPECT_TRUE(files.getUpdateForceFlag(Model::tkvrm20x, Region::common, T::rxmcu));
    // No file was answered for the TK-VRM20, so it has no record of its own; the flag is found on
    // the TK-VRM40 record.
    EXPECT_TRUE(files.getUpdateForceFlag(Model::tkvrm20, Region::common, T::rxmcu));
    // A transmitter flag counts only on its own record; an absent record gives false.
    ASSERT_TRUE(files.setUpdateForceFlag(Model::tkvrm40, Region::common, T::txdsp, true));
    EXPECT_TRUE(files.getUpdateForceFlag(Model::tkvrm40, Region::common, T::txdsp));
    EXPECT_FALSE(files.getUpdateForceFlag(Model::tkvrm20x, Region::common, T::txdsp));
    // The return value says whether there was a record to set the flag on. Without one nothing is
    // stored, and the next query still gives false.
    EXPECT_FALSE(files.setUpdateForceFlag(Model::tkvrm20, Region::common, T::txdsp, true));
    EXPECT_FALSE(files.getUpdateForceFlag(Model::tkvrm20, Region::common, T::txdsp));
    // The record the TK-VRM40 asks about carries the flag.
    EXPECT_TRUE(files.getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::common)->rxmcu.forceUpdate);
    // A later fetch replaces the record and its flags.
    run(true);
    // The same file is fetched again, but the flag was set in memory and is not part of it, so the
    // newly read record starts without force.
    EXPECT_FALSE(files.getUpdateForceFlag(Model::tkvrm20x, Region::common, T::rxmcu));
}

// Each object holds its own records and flags; a run still going when its object is destroyed ends without
// touching anything.
TEST_F(FetchRunTest, ObjectsKeepTheirOwnRecordsAndARunMayOutliveItsObject) {
    http.answer(file("tkvrm40"), {200, vfix::valid("tk-vrm40"), {}});
    run(false);
    VersionFiles other;
    EXPECT_FALSE(other.isDownloaded());
    EXPECT_FALSE(other.isOnline());
    EXPECT_FALSE(other.getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::common));
    // The same call succeeds on files just below, which shows that the record is looked up in the
    // object and not in shared storage.
    EXPECT_FALSE(other.setUpdateForceFlag(Model::tkvrm40, Region::common, T::txdsp, true));
    ASSERT_TRUE(files.setUpdateForceFlag(Model::tkvrm40, Region::common, T::txdsp, true));
    EXPECT_TRUE(files.getUpdateForceFlag(Model::tkvrm40, Region::common, T::txdsp));

    // Declared outside the inner block because the callback writes to it after the object that
    // started the run is gone.
    bool done = false;
    {
        VersionFiles gone;
        // Starts the run without turning the scheduler, so the object is destroyed at the end of
        // the block while its requests are still open.
        gone.download(true, [&] { done = true; });
    }
    for (int i = 0; i < 50 && !done; ++i) fs.runPending();
    // The callback comes even though the object is gone, so whoever waits for the end of the run
    // is still told.
    EXPECT_TRUE(done);
    // The forced run fetched the TK-VRM40 file again. Had it written to a shared record, the flag
    // set above would have been lost.
    EXPECT_TRUE(files.getUpdateForceFlag(Model::tkvrm40, Region::common, T::txdsp));
    EXPECT_FALSE(other.isDownloaded());
}

}  // namespace
