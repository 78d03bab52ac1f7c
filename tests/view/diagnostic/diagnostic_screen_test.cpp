// The diagnostic page over the selected record: rows and the copied texts, the log download's dialog and
// overlay, the lamp flags and the picker, and the firmware panel's records.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "model/firmware/version_files.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/app_info.h"
#include "platform/clipboard.h"
#include "platform/encrypted_store.h"
#include "platform/network_settings.h"
#include "state/providers.h"
#include "support/fake_http_client.h"
#include "support/scoped_look.h"
#include "support/version_file_fixtures.h"
#include "view/common/file_dialog.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_switch_list_tile.h"
#include "view/diagnostic/color_picker.h"
#include "view/diagnostic/diagnostic_firmware_records.h"
#include "view/diagnostic/diagnostic_screen.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shell/services_with.h"
#include "view/shell/shell_fixture.h"
#include "view_model/qor_control_view_model.h"
#include "services/device_objects.h"

namespace {
// Each test builds a device record here, makes it the selected one through the shared providers,
// and checks what a DiagnosticScreen shows or changes. The page gets its version files through
// pageServices(), which hands out whatever the fixture's files pointer holds at that moment, so a
// test swaps the pointer before it builds the page. Clipboard recording, the overlay flag, the
// locale and the encrypted store are reached through global accessors, so the fixture sets them up
// or clears them around each test. Clicks on the firmware switches are followed by a flush of
// deferred deletions before the page is searched again.
CorvaneModel device(Model model, Region region = Region::common) {
    CorvaneModel m;
    // The uuid depends on model and region alone. Two records of the same pair therefore stand for
    // one device, and selecting a changed copy is an update of that device rather than a second
    // one.
    m.uuid = QStringLiteral("DIAG-%1-%2").arg(int(model)).arg(int(region));
    m.model = model;
    m.region = region;
    m.transmitterConnectionState = QorConnectionState::ready;
    m.neckspeakerConnected = true;
    m.firstNeckspeakerConnected = true;
    // Each part has its own version so that a swapped order shows up in the joined text: 214, 031
    // and 105 must read TX-214-031-105.
    m.txNxpVersion = "214";
    m.txDspVersion = "031";
    m.txSkyworksVersion = "105";
    m.txHdmiVersion = "0102";
    m.txBluetoothVersion = "007";
    m.rxMcuVersion = "112";
    m.rxIntelligoVersion = "0102";
    m.rxSkyworksVersion = "104";
    // The two sides differ so that the picker tests can tell which lamp the page is following.
    m.leftPrimaryColor = CorvaneColor::fromArgb(0xFF102030);
    m.rightPrimaryColor = CorvaneColor::fromArgb(0xFFA0B0C0);
    return m;
}

class DiagnosticScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The global setting receives the address of a fixture member, so TearDown has to clear it
        // before the fixture is destroyed.
        setEncryptedStore(&secure);
        clipboard().setRecordingForTesting(true);
        // The tests compare whole English sentences, so the language is fixed before a page is
        // built.
        localeProvider().set("en");
    }
    void TearDown() override {
        clipboard().setRecordingForTesting(false);
        // The log test ends with the overlay still on, as no log data ever arrives; the flag is
        // cleared here so that the next test starts without it.
        loadingProvider().update(false);
        setEncryptedStore(nullptr);
        ShellTest::TearDown();
    }
    // Registers a copy of the record and then selects it. The order matters because the selection
    // goes by uuid alone. The caller's record stays its own, so a test can change it and call this
    // again to play an update.
    void select(const CorvaneModel& m) {
        corvaneListManager().registerModel(std::make_shared<CorvaneModel>(m), true);
        qorControlViewModelProvider().selectCorvane(m.uuid);
    }
    // The run's services with the test's version files.
    PageServices pageServices() { return servicesWith(services(), {.versionFiles = files}); }

    // Version files over the test's records.
    struct Source : VersionFiles {
        // Keeps a pointer to the fixture's map, not a copy, so records that a test adds after
        // building the page are found at the next lookup.
        explicit Source(std::map<std::pair<Model, Region>, FirmwareDownloadInfo>* r) : records(r) {}
        std::map<std::pair<Model, Region>, FirmwareDownloadInfo>* records;
        std::optional<FirmwareDownloadInfo> forModel(Model m, Region r) const override {
            auto it = records->find({m, r});
            // Having no record is a normal answer; the firmware panel then shows "(no data)".
            if (it == records->end()) return std::nullopt;
            return it->second;
        }
        bool setUpdateForceFlag(Model m, Region r, TargetType t, bool value) override {
            // The write passes the region through fileRegion() first, while the read above uses
            // the region as it was given.
            auto it = records->find({m, fileRegion(m, r)});
            if (it == records->end()) return false;
            // Changes the entry in the map itself, which is how a test can read the flags back
            // from records after a click.
            it->second.target(t).forceUpdate = value;
            return true;
        }
    };
    std::map<std::pair<Model, Region>, FirmwareDownloadInfo> records;
    Source source{&records};
    // Held through the interface so that a test can point it at fetched version files instead.
    // pageServices() reads it when called, so a later change does not reach a page already built.
    VersionFiles* files = &source;
    InMemoryEncryptedStore secure;
    // Pins the version that versionText() prints, so the expected text does not depend on the
    // build.
    ScopedLook ownLook{Look().withAppVersion("1.2.3(4)")};
};
}  // namespace

TEST_F(DiagnosticScreenTest, RowsAndVersionTextByModel) {
    struct Case {
        Model model;
        Region region;
        const char* number;
        const char* transmitter;
    };
    // The region shows only in the model number, as -LM or -DK. The transmitter text of the
    // TK-VRM40 goes on with the HDMI and Bluetooth versions, 0102 and 007, which the other models
    // leave out although the record has them.
    for (const Case& c : {Case{Model::tkvrm20, Region::common, "TK-VRM20", "TX-214-031-105"},
                          Case{Model::tkvrm20x, Region::lumenfall, "TK-VRM20X-LM", "TX-214-031-105"},
                          Case{Model::tkvrm20x, Region::duskmire, "TK-VRM20X-DK", "TX-214-031-105"},
                          Case{Model::tkvrm40, Region::common, "TK-VRM40", "TX-214-031-105-0102-007"}}) {
        const CorvaneModel m = device(c.model, c.region);
        EXPECT_EQ(DiagnosticScreen::modelNumber(m), c.number);
        EXPECT_EQ(DiagnosticScreen::transmitterText(m), c.transmitter);
    }
    CorvaneModel vrm20 = device(Model::tkvrm20);
    // The second neck speaker is missing on purpose, so the text needs both forms: the versions of
    // the first and "Not Connected" for the second.
    vrm20.secondNeckspeakerConnected = false;
    const QString text = DiagnosticScreen::versionText(vrm20);
    EXPECT_TRUE(text.startsWith("App Version : 1.2.3(4)\nOS : " + DiagnosticScreen::osName() + "\nOS Version : "));
    // A model without an address still gets its Bluetooth Address line in the copied text, with
    // nothing after the colon, although the page has no such row for it.
    EXPECT_TRUE(text.contains("\n\nModel Number : TK-VRM20\nBluetooth Address : \nTransmitter : TX-214-031-105\n"
                              "Wireless neck speaker 1 : RX-112-0102-104\nWireless neck speaker 2 : Not Connected\n\n"));
    EXPECT_TRUE(text.endsWith("Not Connected\n\n"));
    EXPECT_EQ(DiagnosticScreen::osName(), "linux");
    // The versions stay in the record, yet a disconnected transmitter must not show them.
    vrm20.transmitterConnectionState = QorConnectionState::disconnected;
    EXPECT_EQ(DiagnosticScreen::transmitterText(vrm20), "Not Connected");
    vrm20.transmitterConnectionState = QorConnectionState::connected;
    // An empty version keeps its place between the dashes: 214, nothing, 105 gives TX-214--105, so
    // the later parts do not shift to the left.
    vrm20.txDspVersion.clear();
    EXPECT_EQ(DiagnosticScreen::transmitterText(vrm20), "TX-214--105");  // the versions known so far

    // The page is built over a TK-VRM20, and the selection then changes beneath it, so the checks
    // after that also cover how the page follows a new device.
    select(device(Model::tkvrm20));
    DiagnosticScreen page(pageServices());
    EXPECT_EQ(page.downloadButton(), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>("infoRow6"), nullptr);  // no Bluetooth Address row
    CorvaneModel vrm40 = device(Model::tkvrm40);
    // Connected but not yet ready: the download button exists for this model but stays disabled.
    vrm40.transmitterConnectionState = QorConnectionState::connected;
    select(vrm40);
    ASSERT_NE(page.downloadButton(), nullptr);
    EXPECT_FALSE(page.downloadButton()->isEnabled());
    EXPECT_NE(page.findChild<QWidget*>("infoRow6"), nullptr);
    // The device drop-down heads the page, above the first row.
    page.resize(900, 1200);
    // Visibility and positions mean something only once the page is shown and its layout has run,
    // hence the fixed size, show() and a round of events before the checks.
    page.show();
    QCoreApplication::processEvents();
    ASSERT_NE(page.dropdown(), nullptr);
    EXPECT_TRUE(page.dropdown()->isVisible());
    EXPECT_EQ(page.dropdown()->shownUuid(), vrm40.uuid) << "the drop-down shows the selected device";
    // Both points are mapped into the page, because positions relative to different parents cannot
    // be compared. The lower edge of the drop-down must lie above the top of the first row.
    EXPECT_LT(page.dropdown()->mapTo(&page, QPoint(0, page.dropdown()->height())).y(),
              page.findChild<QWidget*>("infoRow1")->mapTo(&page, QPoint()).y());
}

TEST_F(DiagnosticScreenTest, CopyActionsPutTheTextsOnTheClipboardWithTheirMessages) {
    select(device(Model::tkvrm40));
    QWidget home;
    // The message bar host and the page share one parent window; the messages the page raises are
    // read from this host. Both are owned by home.
    auto* host = new MessageBarHostWidget(&home);
    auto* page = new DiagnosticScreen(pageServices(), false, &home);
    home.resize(1024, 768);
    home.show();
    page->copyVersionInfo();
    // The expected text is built from the record in the provider, which is the one the page works
    // on, not from the local copy passed to select().
    const QString version = DiagnosticScreen::versionText(*qorControlViewModelProvider().state());
    EXPECT_EQ(clipboard().text(), version);
    EXPECT_EQ(host->currentText(), "Version info copied to clipboard");
    page->copyDebugInfo();
    // The debug text is the version text, a line break, the record's own dump and a final line
    // break.
    EXPECT_EQ(clipboard().text(), version + "\n" + qorControlViewModelProvider().state()->toString() + "\n");
    EXPECT_EQ(host->currentText(), "Debug info copied to clipboard");
}

TEST_F(DiagnosticScreenTest, TheSaveDialogDecidesAndACancelTurnsTheOverlayOff) {
    select(device(Model::tkvrm40));
    DiagnosticScreen page(pageServices());
    // The answer has to be queued before downloadLog(), because the dialog is answered inside that
    // call; an empty name stands for Cancel.
    fileDialog().setNextFileName(QString());  // Cancel
    page.downloadLog();
    EXPECT_FALSE(loadingProvider().value());
    // A request has three parts: the title, the suggested path and the file type filter.
    ASSERT_EQ(fileDialog().lastRequest().size(), 3);
    EXPECT_EQ(fileDialog().lastRequest()[0], "Save your file");
    // The fourteen digits are a date and time: four for the year and two each for month, day,
    // hour, minute and second.
    EXPECT_TRUE(QRegularExpression("/vrm40_log\\d{14}\\.txt$").match(fileDialog().lastRequest()[1]).hasMatch());
    EXPECT_TRUE(fileDialog().lastRequest()[2].isEmpty());  // any file type
    // The dialog opens in the user's documents folder, or the home folder when there is none; never in a
    // folder that does not exist (the dialog would fall back to the working folder).
    const QFileInfo suggested(fileDialog().lastRequest()[1]);
    EXPECT_TRUE(suggested.isAbsolute());
    EXPECT_TRUE(suggested.dir().exists()) << suggested.absolutePath().toStdString();
    const QString documents = AppInfo::documentsFolder();
    // Works out the expected folder by the same rule, so the test holds on machines with and
    // without a documents folder.
    EXPECT_EQ(suggested.absolutePath(), QFileInfo(documents).isDir() ? QDir(documents).absolutePath() : QDir::homePath());
    {
        // A documents folder that the system names but that does not exist: the home folder.
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // The desktop's user folder file names a folder inside the temporary directory that is
        // never created.
        dirs.write(QByteArray("XDG_DOCUMENTS_DIR=\"") + config.filePath(QStringLiteral("missing/Documents")).toUtf8() + "\"\n");
        dirs.close();
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing. The restore below needs that difference to put back exactly what was there.
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Proves that the redirected setting is in effect. Without it the home folder check below
        // could pass on a machine that simply has no documents folder.
        ASSERT_EQ(AppInfo::documentsFolder(), config.filePath(QStringLiteral("missing/Documents")));
        fileDialog().setNextFileName(QString());
        page.downloadLog();
        if (before.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", before);
        EXPECT_EQ(QFileInfo(fileDialog().lastRequest()[1]).absolutePath(), QDir::homePath());
    }
    // A fixed time makes the padding visible: 2 January 2026, 03:04:05 becomes 20260102030405,
    // with a leading zero wherever a part has one digit.
    EXPECT_EQ(DiagnosticScreen::defaultLogFileName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), "vrm40_log20260102030405.txt");

    // With a chosen name the download starts and the overlay stays on, since nothing in this test
    // delivers log data or ends it.
    fileDialog().setNextFileName("/tmp/chosen.txt");
    page.downloadLog();
    EXPECT_TRUE(loadingProvider().value());
    EXPECT_EQ(loadingProgressProvider().value(), -1.0);  // the overlay without a bar until the first block
}

TEST_F(DiagnosticScreenTest, TheLampFlagsAreNeverBothOffAndThePickerFollowsTheRecordWithoutSending) {
    select(device(Model::tkvrm40));
    DiagnosticScreen page(pageServices());
    EXPECT_EQ(page.pickerColor().rgb(), QColor(0x10, 0x20, 0x30).rgb());  // took over the left colour
    page.setRightLamp(false);
    page.setLeftLamp(false);  // would leave none: the right comes back with its colour
    EXPECT_FALSE(page.leftLamp());
    EXPECT_TRUE(page.rightLamp());
    EXPECT_EQ(page.pickerColor().rgb(), QColor(0xA0, 0xB0, 0xC0).rgb());
    // The colour is checked in the page and in the picker widget, since the page could change its
    // own value without moving the picker.
    EXPECT_EQ(page.picker()->color().rgb(), QColor(0xA0, 0xB0, 0xC0).rgb());

    // A move of the user sets the selected side only.
    page.pickColor(QColor(0xFF, 0x00, 0x00));
    const auto r = qorControlViewModelProvider().state();
    // Only the right lamp is on at this point, so the red goes to the right colour and the left
    // keeps 0x102030.
    EXPECT_EQ(r->rightPrimaryColor.toQColor().rgb(), QColor(0xFF, 0, 0).rgb());
    EXPECT_EQ(r->leftPrimaryColor.toQColor().rgb(), QColor(0x10, 0x20, 0x30).rgb());
    // The device's colour arriving is shown, not sent back: the record keeps what the device said.
    qorControlViewModelProvider().events().onGetPrimaryColorResponseReceived(r->uuid, r->leftPrimaryColor,
                                                                       CorvaneColor::fromArgb(0xFF00FF00));
    // The reply repeats the left colour and brings green for the right one. The right side is
    // selected, so the picker turns from red to green.
    EXPECT_EQ(page.pickerColor().rgb(), QColor(0, 0xFF, 0).rgb());
    EXPECT_EQ(qorControlViewModelProvider().state()->rightPrimaryColor.toQColor().rgb(), QColor(0, 0xFF, 0).rgb());
}

TEST_F(DiagnosticScreenTest, FirmwarePanelShowsTheEditionsRecordsAndTheNeckSpeakerSwitchSetsAllFive) {
    select(device(Model::tkvrm20x, Region::lumenfall));
    DiagnosticScreen page(pageServices());
    page.setFirmwarePanelOpen(true);
    // Relies on the order of the labels in a row: the caption is the first, the value the second.
    // The row is looked up at each call, so the helpers still work after the panel has been closed
    // and opened again.
    auto value = [&](const char* row) { return page.findChild<QWidget*>(row)->findChildren<QLabel*>().at(1)->text(); };
    auto label = [&](const char* row) { return page.findChild<QWidget*>(row)->findChildren<QLabel*>().at(0)->text(); };
    EXPECT_EQ(label("publishedTransmitter"), "TK-VRM20XLM 送信機");
    EXPECT_EQ(value("publishedTransmitter"), "(no data)");
    EXPECT_EQ(value("publishedNeckspeaker"), "(no data)");
    auto* nxp = page.findChild<MySwitchListTile*>("NXP");
    ASSERT_NE(nxp, nullptr);
    QTest::mouseClick(nxp, Qt::LeftButton);  // no record: nothing changes
    // A widget given to deleteLater() remains a child of the page until its deletion event runs.
    // Flushing those events makes sure the next lookup by name finds the live switch and not one
    // about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page.findChild<MySwitchListTile*>("NXP")->value());

    // Five records: one each for the TK-VRM20 and TK-VRM40, and three for the regions of the
    // TK-VRM20X.
    for (const auto& key : {std::pair{Model::tkvrm20, Region::common}, std::pair{Model::tkvrm20x, Region::common},
                            std::pair{Model::tkvrm20x, Region::lumenfall}, std::pair{Model::tkvrm20x, Region::duskmire},
                            std::pair{Model::tkvrm40, Region::common}}) {
        FirmwareDownloadInfo info;
        // Only two versions are filled in. The transmitter text therefore keeps empty places for
        // the other two parts and reads TX-300--.
        info.txnxp.version = "300";
        info.rxmcu.version = "120";
        records[key] = info;
    }
    // The map was filled without any notice to the page, so the panel is closed and opened to make
    // it read the records again.
    page.setFirmwarePanelOpen(false);
    page.setFirmwarePanelOpen(true);
    EXPECT_EQ(value("publishedTransmitter"), "TX-300--");
    QTest::mouseClick(page.findChild<MySwitchListTile*>("Intelligo"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The click was made with one region of the TK-VRM20X selected, but a neck speaker part is
    // shared, so its flag must be on in each record. The other flags checked here must stay off.
    for (const auto& [key, info] : records) {
        EXPECT_TRUE(info.rxintelligo.forceUpdate);
        EXPECT_FALSE(info.rxmcu.forceUpdate || info.rxskyworks.forceUpdate || info.txnxp.forceUpdate);
    }
    EXPECT_TRUE(page.findChild<MySwitchListTile*>("Intelligo")->value());

    // The banner switch also stores the privacy agreement.
    privacyPolicyAgreementNotifier().set(false);
    QTest::mouseClick(page.findChild<MySwitchListTile*>("ファームダウンロードボタン強制表示\n(プライバシーポリシーも強制ON)"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qorControlViewModelProvider().state()->isNewFirmwareAvailableButtonVisible);
    EXPECT_TRUE(qorControlViewModelProvider().state()->isNewFirmwareAvailable);
    EXPECT_TRUE(privacyPolicyAgreementNotifier().value());
}

// With fetched version files the switches act on their records themselves: the flags the
// firmware update reads change, the transmitter's on its own record, the neck speaker's on every record.
TEST_F(DiagnosticScreenTest, FirmwareSwitchesSetTheFetchedRecordsForceFlags) {
    VersionFiles fetched;
    // Must come before pageServices() is called below; otherwise the page would get the fixture's
    // own records.
    files = &fetched;
    // The salt and the host go in before the download. The host has to match the addresses
    // answered below.
    networkSettings().setSalt(vfix::kSalt);
    networkSettings().setVersionHost("versions.test");
    FakeHttpClient http;
    // Replies arrive inside the request call, which is why done can be checked straight after
    // download() without waiting.
    http.immediate = true;
    for (const auto& [file, model] : {std::pair{"tkvrm40", "tk-vrm40"}, std::pair{"tkvrm20", "tk-vrm20"}})
        http.answer(QStringLiteral("https://versions.test/vovizoz/CORVANE/") + file + "_version.json",
                    {200, vfix::valid(model), {}});
    bool done = false;
    fetched.download(true, [&] { done = true; });
    ASSERT_TRUE(done);

    select(device(Model::tkvrm40));
    DiagnosticScreen page(pageServices());
    page.setFirmwarePanelOpen(true);
    // Clicks a switch by name and then flushes deferred deletions, so that the following lookup,
    // or a second flip of the same name, reaches the current widget.
    auto flip = [&](const char* name) {
        QTest::mouseClick(page.findChild<MySwitchListTile*>(name), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    flip("HDMI");
    EXPECT_TRUE(fetched.getUpdateForceFlag(Model::tkvrm40, Region::common, TargetType::txhdmi));
    EXPECT_FALSE(fetched.getUpdateForceFlag(Model::tkvrm40, Region::common, TargetType::txnxp));
    EXPECT_TRUE(page.findChild<MySwitchListTile*>("HDMI")->value());
    // The selected device is a TK-VRM40, yet the flags checked next belong to the TK-VRM20 and
    // TK-VRM20X.
    flip("MCU");
    EXPECT_TRUE(fetched.getFirmwareDownloadInfoForModel(Model::tkvrm20, Region::common)->rxmcu.forceUpdate);
    EXPECT_TRUE(fetched.getUpdateForceFlag(Model::tkvrm20x, Region::common, TargetType::rxmcu));
    // A second click must clear the flag again, which shows that the switch follows the record and
    // does not just set it.
    flip("HDMI");
    EXPECT_FALSE(fetched.getUpdateForceFlag(Model::tkvrm40, Region::common, TargetType::txhdmi));
    // Salt and host are shared settings and would otherwise stay in force for later tests.
    networkSettings().reset();
}

// The whole page with both panels open, in both languages; with CORVANE_GALLERY_DIR set (scripts/gallery.sh)
// saved there as diagnostic-<language>.png. The page's texts in the service panels stay Japanese.
TEST_F(DiagnosticScreenTest, RendersWithBothPanelsOpenInBothLanguages) {
    CorvaneModel m = device(Model::tkvrm40);
    // With an address and a second neck speaker the rows have real values to lay out, instead of
    // empty or "Not Connected" ones.
    m.txBluetoothAddress = "00:1A:7D:DA:71:13";
    m.secondNeckspeakerConnected = true;
    m.rx2ndMcuVersion = "112";
    m.rx2ndIntelligoVersion = "0102";
    m.rx2ndSkyworksVersion = "104";
    select(m);
    FirmwareDownloadInfo info;
    info.txnxp.version = "216";
    info.txdsp.version = "032";
    info.txskyworks.version = "106";
    info.txhdmi.version = "0103";
    info.txbluetooth.version = "008";
    info.rxmcu.version = "113";
    info.rxintelligo.version = "0103";
    info.rxskyworks.version = "105";
    records[{Model::tkvrm40, Region::common}] = info;
    // Empty when the variable is not set; the rendering and its checks still run, only the saving
    // is left out.
    const QString outDir = QString::fromLocal8Bit(qgetenv("CORVANE_GALLERY_DIR"));
    for (const char* lang : {"en", "ja"}) {
        // The language is set before the page is built, and each language gets a page of its own.
        localeProvider().set(lang);
        QWidget home;
        auto* page = new DiagnosticScreen(pageServices(), false, &home);
        home.resize(1024, 768);
        page->resize(1024, 768);
        home.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
        page->setLampPanelOpen(true);
        page->setFirmwarePanelOpen(true);
        // Work waiting on the fake clock runs first, then the Qt events it causes, so the
        // content's size hint is measured on a settled layout.
        clock->runPending();
        QApplication::processEvents();
        auto* area = page->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        QWidget* content = area->widget();
        // Grows the content to its full height, because inside the scroll area it may be laid out
        // for less than the whole page.
        content->resize(content->width(), content->sizeHint().height());
        QImage img(content->size(), QImage::Format_ARGB32);
        // The background is painted by hand because DrawChildren alone leaves out the window
        // background; those pixels would otherwise be undefined.
        img.fill(QColor(0xFF191919));
        content->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(page->findChild<QLabel*>("serverAddress")->text().endsWith("/vovizoz/CORVANE"), true);
        if (!outDir.isEmpty()) {
            QDir().mkpath(outDir);
            EXPECT_TRUE(img.save(QDir(outDir).filePath(QStringLiteral("diagnostic-%1.png").arg(lang))));
        }
    }
    localeProvider().set("en");
}

TEST_F(DiagnosticScreenTest, RecordsUpdateTheRowsInPlaceAndTheModelKindRebuildsThem) {
    CorvaneModel m = device(Model::tkvrm40);
    select(m);
    DiagnosticScreen page(pageServices());
    // A QPointer turns null when its widget is deleted, so these three show whether a row was kept
    // or quietly replaced by an equal one.
    QPointer<QWidget> info = page.findChild<QWidget*>("diagnosticInfo");
    QPointer<QWidget> row = page.findChild<QWidget*>("infoRow7");
    QPointer<QWidget> download = page.downloadButton();
    ASSERT_TRUE(info && row && download);
    // Looks only at direct children, so labels nested deeper in the row cannot shift the index of
    // the value.
    auto value = [&] { return row->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).value(1)->text(); };
    EXPECT_EQ(value(), "TX-214-031-105-0102-007");

    // New records of the same model: the same rows with new values, nothing left for deletion.
    for (const char* nxp : {"215", "216", "217"}) {
        // Three updates follow one another without events in between; the last one, 217, must be
        // what the row shows.
        m.txNxpVersion = nxp;
        select(m);
    }
    m.transmitterConnectionState = QorConnectionState::connected;
    select(m);
    // Had the updates replaced widgets through deleteLater(), they would be destroyed here and the
    // pointers checked next would be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(info && row && download);
    EXPECT_EQ(page.findChild<QWidget*>("infoRow7"), row.data());
    EXPECT_EQ(value(), "TX-217-031-105-0102-007");
    EXPECT_FALSE(download->isEnabled());
    EXPECT_EQ(page.findChildren<QWidget*>("diagnosticInfo").size(), 1);

    // Another kind of model has other rows: no Bluetooth Address row, no log download.
    select(device(Model::tkvrm20));
    // Nothing is flushed before these checks: the old rows must be out of the page by the time the
    // selection call returns.
    EXPECT_EQ(page.downloadButton(), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>("infoRow6"), nullptr);
    EXPECT_EQ(page.findChildren<QWidget*>("diagnosticInfo").size(), 1);
}
