// The new-firmware banner on the control page (when it shows, its press, its cross) and the whole road from
// it to the last page: a loopback HTTPS server publishes a version file that makes a virtual TK-VRM40 out of
// date, and the image; the banner leads to the download page, Update Start downloads and transfers the image
// to the virtual transmitter, the updating page reaches done and Close ends with exit code 0.
#include <QTest>
#include <QToolButton>

#include "l10n/app_localizations.h"
#include "platform/http_client.h"
#include "platform/network_settings.h"
#include "support/loopback_https_server.h"
#include "support/loopback_network_fixture.h"
#include "support/version_file_fixtures.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_app_bar.h"
#include "view/control/control_screen.h"
#include "view/firmware/firmware_fixture.h"
#include "view/shared/new_firmware_update_available_button.h"
#include "services/device_objects.h"

namespace {

class BannerTest : public FirmwareFixture {
protected:
    // The control page's banner (the settings list has one of its own).
    NewFirmwareUpdateAvailableButton* banner() {
        auto* control = home->findChild<tablet::ControlScreen*>();
        return control ? control->findChild<NewFirmwareUpdateAvailableButton*>(QStringLiteral("NewFirmwareUpdateAvailableButton"))
                       : nullptr;
    }
};

TEST_F(BannerTest, ShownOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        std::function<void(CorvaneModel&)> change;
        bool privacy;
        bool shown;
    } cases[] = {
        {"all", {}, true, true},
        {"no newer firmware", [](CorvaneModel& m) { m.isNewFirmwareAvailable = false; }, true, false},
        {"closed", [](CorvaneModel& m) { m.isNewFirmwareAvailableButtonVisible = false; }, true, false},
        {"no neck speaker", [](CorvaneModel& m) { m.neckspeakerConnected = false; }, true, false},
        {"transmitter not ready", [](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::connected; }, true, false},
        {"privacy not agreed", {}, false, false},
    };
    for (const auto& c : cases) {
        CorvaneModel m;
        m.isNewFirmwareAvailable = m.isNewFirmwareAvailableButtonVisible = m.neckspeakerConnected = true;
        m.transmitterConnectionState = QorConnectionState::ready;
        if (c.change) c.change(m);
        EXPECT_EQ(NewFirmwareUpdateAvailableButton::isShownFor(&m, c.privacy), c.shown) << c.name;
    }
    EXPECT_FALSE(NewFirmwareUpdateAvailableButton::isShownFor(nullptr, true));

    // On the control page it follows the record and the agreement.
    privacyPolicyAgreementNotifier().update(true);
    home = openHome();
    putRecord(QStringLiteral("banner"), [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.isNewFirmwareAvailable = m.isNewFirmwareAvailableButtonVisible = true;
    });
    ASSERT_NE(banner(), nullptr);
    EXPECT_TRUE(banner()->isVisible());
    EXPECT_EQ(banner()->button()->height(), int(std::lround(SizeExtension::wMax(32))));
    EXPECT_EQ(banner()->button()->text(), AppLocalizations::of().firmwareNewAvailable());
    privacyPolicyAgreementNotifier().update(false);
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_EQ(banner()->height() * banner()->isVisible(), 0);
    privacyPolicyAgreementNotifier().update(true);
    EXPECT_TRUE(banner()->isVisible());
}

TEST_F(BannerTest, PressOpensTheDownloadPageAndTheCrossHidesIt) {
    privacyPolicyAgreementNotifier().update(true);
    home = openHome();
    const auto record = putRecord(QStringLiteral("banner"), [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.isNewFirmwareAvailable = m.isNewFirmwareAvailableButtonVisible = true;
    });
    click(banner()->button());
    clock->runPending();
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    EXPECT_EQ(svc().value().updateScreen, FirmwareUpdateScreenType::download);
    EXPECT_EQ(svc().value().corvaneModel, record);
    EXPECT_EQ(svc().value().transmitterConnectionState, QorConnectionState::ready);
    auto* section = qobject_cast<FirmwareUpdateScreen*>(home->currentSectionPage());
    ASSERT_NE(section, nullptr);
    EXPECT_NE(qobject_cast<FirmwareUpdateDownloadScreen*>(section->page()), nullptr);

    navigationProvider().set(NavigationSection::control);
    clock->runPending();
    click(banner()->closeButton());
    EXPECT_FALSE(vm().state()->isNewFirmwareAvailableButtonVisible);
    EXPECT_TRUE(vm().state()->isNewFirmwareAvailable);
    EXPECT_FALSE(banner()->isVisible());
    ASSERT_TRUE(home->messageBars()->hasBar());
    EXPECT_EQ(home->messageBars()->currentText(), AppLocalizations::of().firmwareBannerClosedHint());
    clock->advance(Millis(4900));
    EXPECT_TRUE(home->messageBars()->hasBar());
    clock->advance(Millis(200));
    EXPECT_FALSE(home->messageBars()->hasBar());
}

TEST_F(BannerTest, WithoutATransferTheWindowCloses) {
    openSection();
    closeGuard().setPreventClose(false);
    const int before = int(app->navigator()->routes().size());
    EXPECT_TRUE(app->close());
    EXPECT_FALSE(FirmwareUpdateScreen::isWindowCloseDialogShown);
    EXPECT_EQ(int(app->navigator()->routes().size()), before);
}

// ---------------------------------------------------------------- the whole road

class RoadTest : public FirmwareFixture {
protected:
    void SetUp() override {
        FirmwareFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        installLoopbackNetwork(client, server);
        // The run's version files, which the run's view-model compares the devices with, fetched for real (the
        // record stays there for the rest of this program; no later test here reads it); a service that really
        // downloads, following them; exits recorded.
        pageFiles = &versionFiles();
        FirmwareUpdateService::Dependencies deps{corvaneManager(), corvaneListManager(), receiverRepository(),
                                                 versionFiles()};
        deps.exitProcess = [this](int code) { exits.push_back(code); };
        service = std::make_unique<FirmwareUpdateService>(deps);
    }
    void TearDown() override {
        FirmwareFixture::TearDown();
        removeLoopbackNetwork();
    }
    // Runs the fake clock and the real event loop (the HTTPS exchange) until done or the time is up.
    bool until(const std::function<bool()>& done, int fakeMs = 60000) {
        for (int t = 0; t < fakeMs && !done(); t += 10) {
            clock->advance(Millis(10));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done();
    }

    LoopbackHttpsServer server;
    QtHttpClient client;
};

TEST_F(RoadTest, FromTheBannerToCloseAgainstTheVirtualTransmitter) {
    // The published TK-VRM40 versions are newer than the virtual transmitter's (NXP 214, SkyWorks 105, DSP
    // 031, HDMI 00010203, Bluetooth 007); nothing newer for its neck speaker.
    vfix::Fields f = vfix::sampleFields(QStringLiteral("tk-vrm40"));
    f[QStringLiteral("rxmcu")] = QStringLiteral("100");
    f[QStringLiteral("rxskyworks")] = QStringLiteral("100");
    f[QStringLiteral("rxintelligo")] = QStringLiteral("00000001");
    f[QStringLiteral("firmware")] = server.url(QStringLiteral("/vovizoz/CORVANE/tk-vrm40.bin")).toString();
    server.route(QStringLiteral("/vovizoz/CORVANE/tkvrm40_version.json"), {.body = vfix::sign(f)});
    server.route(QStringLiteral("/vovizoz/CORVANE/tk-vrm40.bin"), {.body = fwtx::vrm40File(false)});
    bool fetched = false;
    versionFiles().download(true, [&] { fetched = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, 15000));
    ASSERT_TRUE(versionFiles().getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::common).has_value());

    privacyPolicyAgreementNotifier().update(true);
    home = openHome();
    auto tx = connect(VirtualTransmitter::Profile::vrm40, QStringLiteral("SN-ROAD40"));
    ASSERT_TRUE(until([&] { return vm().state()->isNewFirmwareAvailable; }, 5000));
    auto* control = home->findChild<tablet::ControlScreen*>();
    ASSERT_NE(control, nullptr);
    auto* banner = control->findChild<NewFirmwareUpdateAvailableButton*>(QStringLiteral("NewFirmwareUpdateAvailableButton"));
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->isVisible());

    click(banner->button());
    clock->runPending();
    auto* section = qobject_cast<FirmwareUpdateScreen*>(home->currentSectionPage());
    ASSERT_NE(section, nullptr);
    auto* download = qobject_cast<FirmwareUpdateDownloadScreen*>(section->page());
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(download->updateStartButton()->isEnabled());
    click(download->updateStartButton());
    EXPECT_TRUE(loadingDialogUp());

    ASSERT_TRUE(until([&] { return svc().value().updateScreen == FirmwareUpdateScreenType::updating; }, 10000))
        << toString(svc().value().updateScreen).toStdString();
    EXPECT_FALSE(loadingDialogUp());
    EXPECT_TRUE(server.requests.contains(QStringLiteral("GET /vovizoz/CORVANE/tk-vrm40.bin")));
    EXPECT_TRUE(closeGuard().isPreventClose());
    ASSERT_TRUE(until([&] { return svc().value().transmitterUpdateCompleted ||
                                   svc().value().updateScreen != FirmwareUpdateScreenType::updating; }, 120000));
    EXPECT_EQ(svc().value().updateScreen, FirmwareUpdateScreenType::updating);
    EXPECT_GT(svc().value().totalUpdateNumber, 0);
    EXPECT_FALSE(tx->firmware.images().empty());

    auto* updating = qobject_cast<FirmwareUpdateScreenUpdating*>(section->page());
    ASSERT_NE(updating, nullptr);
    EXPECT_EQ(updating->heading()->text(), AppLocalizations::of().firmwareUpdatedTransmitter());
    ASSERT_FALSE(updating->forwardButton()->isHidden());
    EXPECT_EQ(updating->forwardLabel()->text(), AppLocalizations::of().firmwareCloseApplication());
    click(updating->forwardButton());
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0], 0);
    closeGuard().setPreventClose(false);
}

// ---------------------------------------------------------------- two devices, one file

// A virtual TK-VRM40 and a USB neck speaker, both on the bus from the start, and one file with both parts,
// through the pages as a user goes: the transmitter gets only its images and reboot [0], then the neck-speaker
// page finds the USB neck speaker (not the transmitter whose version reply came last), and it gets only the
// images its own versions need and reboot [1].
TEST_F(FirmwareFixture, TwoDevicesFromTheStartEachGetOnlyTheirOwnImagesAndReboot) {
    // Only this test's devices are registered (earlier tests leave records of theirs).
    corvaneListManager().clear();
    corvaneListManager().load();
    auto ns = VirtualUsbNeckspeaker::create(QStringLiteral("/dev/hidraw-road-ns"));
    backend().addDevice(ns);
    paths << QStringLiteral("/dev/hidraw-road-ns");
    openSection();
    auto tx = connect(VirtualTransmitter::Profile::vrm40, QStringLiteral("SN-ROAD2"));
    ASSERT_TRUE(receivers.corvaneDevice);
    tx->clearRecord();
    ns->clearRecord();
    auto targets = [](const FirmwareResponder& fw) {
        std::vector<int> out;
        for (const auto& i : fw.images()) out.push_back(i.target);
        return out;
    };

    auto* top = page<FirmwareUpdateScreenPortal>();
    ASSERT_NE(top, nullptr);
    offerFile(fwtx::twoDeviceFile());
    click(top->selectFilesButton());
    ASSERT_TRUE(top->nextButton()->isEnabled());
    click(top->nextButton());
    auto* txPage = page<FirmwareUpdateScreenTransmitter>();
    ASSERT_NE(txPage, nullptr);
    ASSERT_TRUE(txPage->updateStartButton()->isEnabled());
    click(txPage->updateStartButton());
    run(2000);
    ASSERT_TRUE(svc().value().transmitterUpdateCompleted)
        << svc().value().toString().toStdString() << " images " << tx->firmware.images().size();
    EXPECT_FALSE(svc().value().neckspeakerUpdateCompleted);
    EXPECT_EQ(targets(tx->firmware), (std::vector<int>{5, 1, 0, 6, 7}));  // DSP, SkyWorks, NXP, HDMI, Bluetooth
    EXPECT_EQ(tx->firmware.reboots(), std::vector<int>{0});
    EXPECT_TRUE(ns->firmware.images().empty());
    EXPECT_EQ(ns->count(0x60), 0);

    auto* updating = page<FirmwareUpdateScreenUpdating>();
    ASSERT_NE(updating, nullptr);
    ASSERT_FALSE(updating->forwardButton()->isHidden());
    EXPECT_EQ(updating->forwardLabel()->text(), AppLocalizations::of().firmwareNext());
    click(updating->forwardButton());
    auto* nsPage = page<FirmwareUpdateScreenNeckspeaker>();
    ASSERT_NE(nsPage, nullptr);
    EXPECT_TRUE(nsPage->card()->isFront());  // detected: the USB neck speaker answered with its versions
    EXPECT_TRUE(nsPage->cancelButton()->isHidden());
    ASSERT_TRUE(nsPage->updateStartButton()->isEnabled());
    ASSERT_TRUE(svc().value().corvaneModel);
    EXPECT_EQ(svc().value().corvaneModel->corvaneDevice, receivers.corvaneDevice);
    // Unplugged while the page shows, it waits; plugged in again, it takes the new session once it answers.
    const auto firstSession = receivers.corvaneDevice;
    ns->unplug();
    run(1500);
    EXPECT_FALSE(nsPage->updateStartButton()->isEnabled());
    EXPECT_FALSE(nsPage->card()->isFront());
    ns->replug();
    run(3000);
    ASSERT_TRUE(receivers.corvaneDevice);
    EXPECT_NE(receivers.corvaneDevice, firstSession);
    ASSERT_TRUE(nsPage->updateStartButton()->isEnabled());
    EXPECT_TRUE(nsPage->card()->isFront());
    EXPECT_EQ(svc().value().corvaneModel->corvaneDevice, receivers.corvaneDevice);
    click(nsPage->updateStartButton());
    run(2000);
    EXPECT_TRUE(svc().value().neckspeakerUpdateCompleted);
    // SkyWorks 107 and Intelligo 02030406 for its 106 and 02030405; MCU 115 is older than its 118.
    EXPECT_EQ(targets(ns->firmware), (std::vector<int>{3, 4}));
    EXPECT_EQ(ns->firmware.reboots(), std::vector<int>{1});
    for (const auto& image : ns->firmware.images()) EXPECT_TRUE(image.md5Matches()) << image.target;
    EXPECT_EQ(targets(tx->firmware), (std::vector<int>{5, 1, 0, 6, 7}));
    EXPECT_EQ(tx->firmware.reboots(), std::vector<int>{0});
    updating = page<FirmwareUpdateScreenUpdating>();
    ASSERT_NE(updating, nullptr);
    EXPECT_EQ(updating->heading()->text(), AppLocalizations::of().firmwareUpdatedNeckspeaker());
    EXPECT_EQ(updating->forwardLabel()->text(), AppLocalizations::of().firmwareCloseApplication());
    closeGuard().setPreventClose(false);
}

// ---------------------------------------------------------------- what the device asks for, what fails

// Through the pages with a forced TK-VRM40 file: a device asking for more than a frame carries (254 streamed, 255
// one block at a time) still gets every image whole and in order and the run completes; a write that fails in
// the middle of the transfer ends it at once on the error page, nothing more sent.
struct RequestCase {
    const char* name;
    bool streaming;
    int length;
    int failWriteAfter;  // blocks; -1: no write fails
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class DeviceRequestRoad : public FirmwareFixture, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(DeviceRequestRoad, CompletesWholeOrEndsOnTheErrorPage) {
    const RequestCase& c = GetParam();
    corvaneListManager().clear();
    corvaneListManager().load();
    openSection();
    auto tx = connect(VirtualTransmitter::Profile::vrm40, QStringLiteral("SN-REQ"));
    tx->clearRecord();
    auto& script = tx->firmware.script;
    script.streaming = c.streaming;
    script.requestLength = c.length;
    script.failWriteAfterBlocks = c.failWriteAfter;
    script.totals = {{5, 1300}};  // the DSP image's padding is 300 bytes, over what the start command carries

    auto* top = page<FirmwareUpdateScreenPortal>();
    ASSERT_NE(top, nullptr);
    offerFile(fwtx::vrm40File(true));
    click(top->selectFilesButton());
    click(top->nextButton());
    auto* txPage = page<FirmwareUpdateScreenTransmitter>();
    ASSERT_NE(txPage, nullptr);
    ASSERT_TRUE(txPage->updateStartButton()->isEnabled());
    click(txPage->updateStartButton());
    if (c.failWriteAfter >= 0) {
        run(100);
        EXPECT_EQ(svc().value().updateScreen, S::error);
        ASSERT_NE(page<FirmwareUpdateScreenError>(), nullptr);
        EXPECT_EQ(tx->firmware.blockCount(), c.failWriteAfter);
        run(1000);
        EXPECT_EQ(tx->firmware.blockCount(), c.failWriteAfter) << "nothing more is sent";
        EXPECT_EQ(tx->count(0x60), 1);
        EXPECT_TRUE(tx->firmware.reboots().empty());
        EXPECT_TRUE(closeGuard().isPreventClose());
    } else {
        run(3000);
        ASSERT_TRUE(svc().value().transmitterUpdateCompleted) << svc().value().toString().toStdString();
        ASSERT_EQ(tx->firmware.images().size(), 5u);
        for (const auto& image : tx->firmware.images()) {
            SCOPED_TRACE(image.target);
            EXPECT_EQ(static_cast<int64_t>(image.data.size()), image.expectedTotal);
            EXPECT_TRUE(image.md5Matches());
            EXPECT_EQ(image.blocksAfterEnd, 0);
            for (const auto& block : image.blocks) {
                EXPECT_LE(block.bytes.size(), 253u);
                EXPECT_EQ(block.declaredLength, static_cast<int>(block.bytes.size()));
            }
        }
        EXPECT_EQ(tx->firmware.reboots(), std::vector<int>{0});
        EXPECT_NE(page<FirmwareUpdateScreenUpdating>(), nullptr);
    }
    closeGuard().setPreventClose(false);
}

INSTANTIATE_TEST_SUITE_P(Requests, DeviceRequestRoad,
                         ::testing::Values(RequestCase{"stream254", true, 254, -1},
                                           RequestCase{"block255", false, 255, -1},
                                           RequestCase{"writeFailsAfter5", true, 250, 5},
                                           RequestCase{"writeFailsAfter3OneAtATime", false, 250, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
