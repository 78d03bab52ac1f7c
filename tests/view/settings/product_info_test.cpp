// Product information: model numbers, the address row, version texts, the Main badge, the firmware status in
// its order, the blink buttons, the re-check, "Update Firmware" from the pane and from the phone page, and the
// phone page leaving when the device goes.
#include <QLabel>
#include <QTest>

#include "model/firmware/version_files.h"
#include "platform/network_settings.h"
#include "platform/http_client.h"
#include "support/loopback_https_server.h"
#include "support/version_file_fixtures.h"
#include "view/settings/product_info.h"
#include "view/settings/settings_fixture.h"
#include "view/shell/services_with.h"
#include "view_model/firmware_update_service.h"
#include "services/device_objects.h"

namespace {

// Publishes newer neck-speaker firmware for every model.
class NewerNeckspeaker : public PublishedFirmwareSource {
public:
    // Model and region are ignored, so each registered device gets the same answer. Only the neck
    // speaker's MCU version is filled in; the other fields keep their defaults.
    std::optional<FirmwareDownloadInfo> forModel(Model, Region) const override {
        FirmwareDownloadInfo info;
        // Above the "100" and "700" that the re-check test gives its two devices, so the
        // comparison finds newer firmware for both.
        info.rxmcu.version = QStringLiteral("900");
        return info;
    }
};

// Version files whose fetches wait for the test to end them, with the online flag the test sets and the
// records of published (none without).
class ScriptedVersionFiles : public VersionFiles {
public:
    // Keeps the callback instead of running it, so a re-check stays under way until the test calls
    // pendingDone. A second download before that would replace the first callback.
    void download(bool, std::function<void()> done) override {
        ++fetches;
        pendingDone = std::move(done);
    }
    // Read at the moment of asking, so a test can change the flag between the click and the end of
    // the fetch.
    bool isOnline() const override { return online; }
    std::optional<FirmwareDownloadInfo> forModel(Model model, Region region) const override {
        return published ? published->forModel(model, region) : std::nullopt;
    }

    // Empty until the first download. Calling it earlier would throw std::bad_function_call, so
    // the tests click the re-check first.
    std::function<void()> pendingDone;
    int fetches = 0;
    bool online = true;
    // Not owned. The source has to live as long as forModel may still be asked.
    const PublishedFirmwareSource* published = nullptr;
};

// Builds panes whose version files are under the test's control; devices, navigation, message host
// and clock come from SettingsFixture.
class ProductInfoTest : public SettingsFixture {
protected:
    void TearDown() override {
        // "Update Firmware" leaves the download screen in a provider reached through a free
        // function. Going back to the top screen keeps that from reaching the next test.
        firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
        SettingsFixture::TearDown();
    }
    // The run's services with the test's version files.
    PageServices pageServices() override { return servicesWith(services(), {.versionFiles = pageFiles}); }
    // The services are put together on each call, so a test that wants other version files must
    // change pageFiles before it calls show().
    ProductInfo* show(QSize size = {1024, 1200}) { return host_(new ProductInfo(pageServices()), size); }
    static QString text(QWidget* w, const char* name) {
        flushDeletes();
        auto* l = w->findChild<QLabel*>(name);
        if (!l) {
            auto* box = w->findChild<QWidget*>(name);
            l = box ? box->findChild<QLabel*>(QStringLiteral("value")) : nullptr;
        }
        return l ? l->text() : QStringLiteral("<none>");
    }

    ScriptedVersionFiles files;
    // Read by pageServices() when a pane is made. Pointing it at a real VersionFiles swaps out the
    // scripted one.
    VersionFiles* pageFiles = &files;
};

TEST_F(ProductInfoTest, ModelNumbersByEdition) {
    struct Case {
        Model model;
        Region region;
        const char* text;
    };
    // The edition counts for the TK-VRM20X alone: a Lumenfall TK-VRM40 stays "TK-VRM40", while the
    // TK-VRM20X gets "-LM", "-DK" or, for the common region, no suffix.
    for (const Case& c : std::vector<Case>{{Model::tkvrm20, Region::common, "TK-VRM20"},
                                           {Model::tkvrm40, Region::lumenfall, "TK-VRM40"},
                                           {Model::tkvrm20x, Region::lumenfall, "TK-VRM20X-LM"},
                                           {Model::tkvrm20x, Region::duskmire, "TK-VRM20X-DK"},
                                           {Model::tkvrm20x, Region::common, "TK-VRM20X"}})
        EXPECT_EQ(ProductInfo::modelNumber(c.model, c.region), c.text);
    addDevice(QStringLiteral("LM"), Model::tkvrm20x, [](CorvaneModel& m) { m.region = Region::lumenfall; });
    EXPECT_EQ(text(show(), "modelNumber"), "TK-VRM20X-LM");
}

TEST_F(ProductInfoTest, AddressRowVersionTextsAndTheMainBadge) {
    addDevice(QStringLiteral("V20"), Model::tkvrm20, [](CorvaneModel& m) {
        m.txNxpVersion = "214";
        m.txDspVersion = "031";
        m.txSkyworksVersion = "105";
        m.txHdmiVersion = "0001";
        m.rxMcuVersion = "";
        m.rxIntelligoVersion = "";
        m.rxSkyworksVersion = "";
    });
    auto* p = show();
    EXPECT_FALSE(p->findChild<QWidget*>("bluetoothAddress")) << "no address reported";
    // The HDMI version "0001" is set on this TK-VRM20 but is not part of its text. The TK-VRM40
    // below does show it, followed by the Bluetooth version.
    EXPECT_EQ(text(p, "txVersion"), "TX-214-031-105");
    // The prefix "RX-" and three empty parts joined by two dashes give "RX---".
    EXPECT_EQ(text(p, "rxVersion1"), "RX---") << "unreported versions as stored";
    // A version text comes from the device and could look like markup. It has to appear letter for
    // letter.
    deviceChanges([](CorvaneModel& m) { m.rxMcuVersion = QStringLiteral("<i>1</i>"); });
    EXPECT_EQ(text(p, "rxVersion1"), "RX-<i>1</i>--");
    // text() returns the raw string even for a label that would render it as rich text, so the
    // format is checked as well. QLabel's default would detect the tags.
    EXPECT_EQ(p->findChild<QLabel*>("rxVersion1")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(p->findChild<QWidget*>("mainBadge1"));
    EXPECT_FALSE(p->findChild<QWidget*>("rxVersion2"));

    // No new show() here: the pane already on screen has to follow the newly added device.
    addDevice(QStringLiteral("V40"), Model::tkvrm40, [](CorvaneModel& m) {
        m.txBluetoothAddress = "00:1A:7D:DA:71:13";
        m.txNxpVersion = "214";
        m.txDspVersion = "031";
        m.txSkyworksVersion = "105";
        m.txHdmiVersion = "00010203";
        m.txBluetoothVersion = "007";
        m.secondNeckspeakerConnected = true;
        // Makes the second neck speaker the main one, which moves the badge from row 1 to row 2.
        m.isFirstNeckspeakerMain = false;
        m.rx2ndMcuVersion = "112";
        m.rx2ndIntelligoVersion = "01020304";
        m.rx2ndSkyworksVersion = "104";
    });
    EXPECT_EQ(text(p, "bluetoothAddress"), "00:1A:7D:DA:71:13");
    EXPECT_EQ(text(p, "txVersion"), "TX-214-031-105-00010203-007");
    EXPECT_EQ(text(p, "rxVersion2"), "RX-112-01020304-104");
    // The badge lookups below use findChild directly, so a badge removed by the change must be
    // really deleted before them.
    flushDeletes();
    EXPECT_FALSE(p->findChild<QWidget*>("mainBadge1"));
    EXPECT_TRUE(p->findChild<QWidget*>("mainBadge2")) << "the badge stands above the main one only";

    // The address on a line of its own when the window is not tablet-sized.
    SizeExtension::setWindowSize(QSizeF(414, 560));
    // The window size is set before this call, so the new pane is laid out for the narrow window
    // from the start.
    p = show(QSize(414, 1200));
    auto* row = p->findChild<QWidget*>("bluetoothAddress");
    ASSERT_TRUE(row);
    auto* value = row->findChild<QLabel*>("value");
    // y() is relative to the parent; with label and value side by side at the top it would be 0.
    EXPECT_GT(value->y(), 0) << "below the label";
    // The window size is static state, so it is put back for the tests that follow.
    SizeExtension::setWindowSize(QSizeF(1024, 768));
}

TEST_F(ProductInfoTest, FirmwareStatusInItsOrder) {
    struct Case {
        const char* what;
        bool agreed;
        bool online;
        bool newer;
        ProductInfo::Status status;
        const char* text;
    };
    // The privacy agreement outranks the connection, and the connection outranks the version. The
    // first two cases have newer firmware as well, so a wrong order would give newFirmware there.
    const std::vector<Case> cases{
        {"not agreed, even with newer firmware", false, true, true, ProductInfo::Status::privacyNotAgreed,
         "Obtain information by agreeing to the privacy policy"},
        {"offline", true, false, true, ProductInfo::Status::offline, "Unable to connect to the internet"},
        {"newer firmware", true, true, true, ProductInfo::Status::newFirmware, "New firmware is available."},
        {"up to date", true, true, false, ProductInfo::Status::upToDate, "Firmware is up to date."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The agreement and the online flag are set before show(), so the pane is built with them.
        AppSettingsRepository::instance().setPrivacyPolicyAgreement(c.agreed);
        files.online = c.online;
        addDevice(QStringLiteral("V40"), Model::tkvrm40, [&](CorvaneModel& m) { m.isNewFirmwareAvailable = c.newer; });
        auto* p = show();
        EXPECT_EQ(p->status(), c.status);
        EXPECT_EQ(text(p, "status"), c.text);
        // Both buttons are checked in every case, for absence as well as presence. text() above
        // has already flushed the pending deletions.
        EXPECT_EQ(bool(p->findChild<QWidget*>("checkLatest")), c.status == ProductInfo::Status::offline);
        EXPECT_EQ(bool(p->findChild<QWidget*>("updateFirmware")), c.status == ProductInfo::Status::newFirmware);
    }
}

TEST_F(ProductInfoTest, TheReCheckOfflineShowsTheBarOnlineComparesTheNeckSpeakersAgain) {
    files.online = false;
    // The last argument false registers the device without selecting it. It is there to show that
    // the re-check covers more than the device on screen.
    addDevice(QStringLiteral("OTHER"), Model::tkvrm20, [](CorvaneModel& m) { m.rxMcuVersion = "100"; }, false);
    addDevice(QStringLiteral("V40"), Model::tkvrm40, [](CorvaneModel& m) { m.rxMcuVersion = "700"; });
    auto* p = show();
    click(p->findChild<QWidget*>("checkLatest"));
    // The click has started one fetch, which now waits in pendingDone; without it the call below
    // would have nothing to run.
    ASSERT_EQ(files.fetches, 1);
    // Drops earlier messages, so the list compared below holds just what the end of the fetch
    // shows.
    host.clear();
    files.pendingDone();
    EXPECT_EQ(host.texts(), QStringList{"Unable to obtain latest version information. Please check your internet connection "
                                        "and try again."});
    EXPECT_EQ(p->status(), ProductInfo::Status::offline);

    // Online now, with newer neck-speaker firmware published: every registered device is compared again.
    NewerNeckspeaker source;
    files.published = &source;
    // The button exists only in the offline status, so the click comes while the flag is still
    // false. Going online during the fetch shows that the result depends on the connection at its
    // end, not at the click.
    click(p->findChild<QWidget*>("checkLatest"));
    files.online = true;
    host.clear();
    files.pendingDone();
    EXPECT_TRUE(host.texts().isEmpty());
    // Not the selected device, yet its "100" was compared with the published "900" too.
    EXPECT_TRUE(corvaneListManager().get("OTHER")->isNewFirmwareAvailable);
    EXPECT_TRUE(vm().state()->isNewFirmwareAvailable);
    EXPECT_EQ(p->status(), ProductInfo::Status::newFirmware);
}

// The real re-check against a loopback version host: a file that never answers ends the check on its
// time-out (offline, with its bar); a published newer neck-speaker MCU then gives new firmware.
TEST_F(ProductInfoTest, TheReCheckFetchesTheVersionFilesAgainAndAlwaysEnds) {
    VersionFiles real;
    // Must come before show(), which hands the version files to the pane.
    pageFiles = &real;
    LoopbackHttpsServer server;
    ASSERT_TRUE(server.isListening());
    QtHttpClient client;
    // The server speaks HTTPS on loopback, so the client takes the SSL configuration that goes
    // with it.
    client.setSslConfiguration(LoopbackHttpsServer::clientSslConfiguration());
    setHttpClient(&client);
    NetworkSettings& s = networkSettings();
    // The salt comes from the same fixtures as the file served in the second half.
    s.setSalt(vfix::kSalt);
    s.setVersionHost(server.host());
    s.setSupportHost(server.host());
    // One second for each time-out keeps the stalled check far inside the 20 seconds the waits
    // below allow.
    s.setVersionFileTimeout(Millis(1000));
    s.setConnectivityTimeout(Millis(1000));
    const QString vrm40 = QStringLiteral("/vovizoz/CORVANE/tkvrm40_version.json");
    addDevice(QStringLiteral("V40"), Model::tkvrm40, [](CorvaneModel& m) { m.rxMcuVersion = "100"; });
    auto* p = show();

    LoopbackHttpsServer::Route stall;
    stall.stall = true;
    // The server takes the request for this path but gives no answer, so the check can end through
    // its time-out alone.
    server.route(vrm40, stall);
    host.clear();
    click(p->findChild<QWidget*>("checkLatest"));
    // qWaitFor runs the event loop, which the real network traffic needs. On failure the message
    // lists the requests that reached the server.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.texts().isEmpty(); }, 20000)) << server.requests.join(' ').toStdString();
    EXPECT_EQ(host.texts(), QStringList{"Unable to obtain latest version information. Please check your internet connection "
                                        "and try again."});
    EXPECT_EQ(p->status(), ProductInfo::Status::offline);
    // Shows that the offline result followed a real request for this model's file.
    EXPECT_TRUE(server.requests.contains("GET " + vrm40));

    // The same path now answers with a valid file, so the second check differs from the first by
    // the server's answer alone.
    server.route(vrm40, {200, vfix::valid("tk-vrm40")});
    // Cleared so that the first entry read below belongs to the second check.
    server.requests.clear();
    host.clear();
    click(p->findChild<QWidget*>("checkLatest"));
    // Waits on the record because a successful check shows no message to wait for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return corvaneListManager().get("V40")->isNewFirmwareAvailable; }, 20000));
    flushDeletes();
    EXPECT_EQ(p->status(), ProductInfo::Status::newFirmware);
    EXPECT_TRUE(host.texts().isEmpty());
    // value(0) gives an empty string when the list is empty, so a missing request fails the
    // comparison and does not abort the run.
    EXPECT_EQ(server.requests.value(0), "GET " + vrm40);
    // The client is a local of this test, so the global pointer to it is taken back before it goes
    // out of scope.
    setHttpClient(nullptr);
    // Undoes the salt, hosts and time-outs set above, which other tests would otherwise share.
    networkSettings().reset();
}

TEST_F(ProductInfoTest, AReCheckEndingAfterThePaneWentDoesNothing) {
    files.online = false;
    addDevice(QStringLiteral("V40"), Model::tkvrm40);
    auto* p = show();
    click(p->findChild<QWidget*>("checkLatest"));
    nav.reset();  // the pane is gone
    host.clear();
    // The callback outlives the pane that passed it in. A living pane would show the offline
    // message here, as the re-check test proves, so an empty list means that the callback left the
    // deleted pane alone.
    files.pendingDone();
    EXPECT_TRUE(host.texts().isEmpty());
}

TEST_F(ProductInfoTest, BlinkButtonsSendTheirIndexAndNameTheNeckSpeaker) {
    // The second neck speaker has to be connected for the pane to offer its blink button.
    auto d = addDevice(QStringLiteral("V40"), Model::tkvrm40, [](CorvaneModel& m) { m.secondNeckspeakerConnected = true; });
    auto* p = show();
    click(p->findChild<QWidget*>("blink2"));
    ASSERT_EQ(d.count(EnmCommand::blinkLedRequest), 1);
    // The request counts from 0 while names and texts count from 1: "blink2" sends 1 and the
    // message says "Wireless neck speaker 2".
    EXPECT_EQ(d.last(EnmCommand::blinkLedRequest), std::vector<uint8_t>{1});
    EXPECT_EQ(host.texts(), QStringList{"The wireless neck speaker whose light is blinking is Wireless neck speaker 2."});
    EXPECT_EQ(host.shown.back().durationS, 5);
    // The test does not rebuild the pane, so the message has to follow the language in force at
    // the click.
    localeProvider().update(QStringLiteral("ja"));
    host.clear();
    click(p->findChild<QWidget*>("blink1"));
    EXPECT_EQ(host.texts(), QStringList{QStringLiteral("ランプが点滅しているワイヤレスネックスピーカーがワイヤレスネックスピーカー1です。")});
}

TEST_F(ProductInfoTest, UpdateFirmwareFromThePaneAndFromThePhonePage) {
    addDevice(QStringLiteral("V40"), Model::tkvrm40, [](CorvaneModel& m) { m.isNewFirmwareAvailable = true; });
    auto* p = show();
    click(p->findChild<QWidget*>("updateFirmware"));
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::download);
    EXPECT_EQ(nav->depth(), 1) << "the pane stays on the home route";
    // Stops the test here when no device was handed over, since the next line dereferences it.
    ASSERT_TRUE(firmwareUpdateServiceProvider().value().corvaneModel);
    EXPECT_EQ(firmwareUpdateServiceProvider().value().corvaneModel->uuid, "V40") << "the shown device is the one to update";

    // Both providers go back to other values, so the checks after the phone page's click cannot
    // pass on what the pane's click left.
    navigationProvider().set(NavigationSection::settings);
    firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
    // An empty widget stands in as the home page; the phone page is then pushed on top of it.
    host_(new QWidget);
    nav->pushNamed(QStringLiteral("/home/product_info"));
    ASSERT_EQ(topPage(), "ProductInfoScreen");
    // The page's name was asserted just above, which makes the static cast valid.
    auto* page = static_cast<ProductInfoScreen*>(nav->currentRoute()->page());
    click(page->pane()->findChild<QWidget*>("updateFirmware"));
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::download);
    EXPECT_EQ(nav->depth(), 1) << "back to the home page";
}

TEST_F(ProductInfoTest, ThePhonePageLeavesWhenTheDeviceGoesThePaneShowsTheHint) {
    addDevice(QStringLiteral("V40"), Model::tkvrm40);
    auto* p = show();
    EXPECT_TRUE(p->showsInformation());
    host_(new QWidget);
    nav->pushNamed(QStringLiteral("/home/product_info"));
    ASSERT_EQ(topPage(), "ProductInfoScreen");
    // The pane now sits on the home route with the phone page pushed over it, so one device change
    // tests both.
    auto* pane = host_(new ProductInfo(pageServices()));
    nav->pushNamed(QStringLiteral("/home/product_info"));
    deviceChanges([](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::disconnected; });
    // Runs the work queued on the test clock before the route depth is read.
    clock->runPending();
    // The phone page is gone, while the pane beneath it stays and changes from the information to
    // the hint.
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_FALSE(pane->showsInformation());
    EXPECT_EQ(text(pane, "hint"), "Please select from the menu on the left");
}

}  // namespace
