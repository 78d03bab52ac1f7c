// The firmware section's pages: the top page's file choice, link and Next; the download page's timing on the
// fake clock, its failures and its single start; the connect pages' card and buttons; the progress, up-to-date
// and error pages; the transmitter list; the window-close guard.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "gen/asset_gen_image.h"
#include "platform/network_settings.h"
#include "view/common/message_bar_host_widget.h"

#include "l10n/app_localizations.h"
#include "support/firmware_fixtures.h"
#include "support/resident_memory.h"
#include "view/common/my_app_bar.h"
#include "view/firmware/firmware_fixture.h"
#include "view/firmware/firmware_loading_dialog.h"
#include "services/device_objects.h"

namespace {

// The registry without records (the stored list removed and read again).
void emptyRegistry() {
    // Loading comes second, so that the list in memory is replaced by what is stored after the
    // clear, which is nothing.
    corvaneListManager().clear();
    corvaneListManager().load();
}

// Tries the kinds of text widget in turn and returns the first match's text. qobject_cast gives
// null for a null pointer as well as for another class, so both of those end in the empty string.
QString textOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* s = qobject_cast<ShrinkToFitLabel*>(w)) return s->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // A button may draw its caption in a child label named buttonText, whose text then counts;
        // only without such a child is the button's own text used.
        if (auto* inner = b->findChild<ShrinkToFitLabel*>(QStringLiteral("buttonText"))) return inner->text();
        return b->text();
    }
    return {};
}

// ---------------------------------------------------------------- top page

TEST_F(FirmwareFixture, TopPagePicksAFileThroughTheDialogAndKeepsItWhenShownAgain) {
    // Has to come before page(), which goes through the section pointer that openSection() sets.
    openSection();
    auto* top = page<FirmwareUpdateScreenPortal>();
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->nextButton()->isEnabled());
    offerFile(fwtx::vrm40File(false));
    bool loadingDuringPick = false;
    // Runs inside the replaced file dialog, after the call was counted and before a path is
    // returned, so it sees the state while the dialog is open. The nested press must not reach the
    // dialog: chooserCalls would become 2, and this function would call itself again.
    duringChoice = [&] {
        loadingDuringPick = loadingProvider().value();
        top->selectFiles();  // a second press while the dialog is up
    };
    click(top->selectFilesButton());
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(loadingDuringPick);
    // The loading state and the picking flag must both be back once the choice has ended; a flag
    // left set would block the next press.
    EXPECT_FALSE(loadingProvider().value());
    EXPECT_FALSE(FirmwareUpdateScreen::isPickingFile);
    EXPECT_EQ(top->pathField()->text(), nextFile);
    EXPECT_TRUE(top->nextButton()->isEnabled());

    // Away and back: a new top page with the path and Next kept.
    svc().setScreen(S::transmitter);
    // Both changes are made before page() runs the pending work. The old pointer is only compared
    // by address afterwards, not used.
    svc().setScreen(S::top);
    auto* again = page<FirmwareUpdateScreenPortal>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, top);
    // No other file was offered in between, so nextFile is still the first choice. The new page
    // can only know it from state kept outside the old page.
    EXPECT_EQ(again->pathField()->text(), nextFile);
    EXPECT_TRUE(again->nextButton()->isEnabled());

    // Next with a transmitter file goes to the transmitter page.
    click(again->nextButton());
    // page() casts to the requested class, so a non-null result means that the page now shown is
    // of that class.
    EXPECT_NE(page<FirmwareUpdateScreenTransmitter>(), nullptr);
}

TEST_F(FirmwareFixture, TopPageWithAnUnreadableFileShowsThePathWithoutNext) {
    openSection();
    // The bytes are written to a real file, so it opens normally and what fails is making sense of
    // its content.
    offerFile(fwfix::badMagic());
    auto* top = page<FirmwareUpdateScreenPortal>();
    click(top->selectFilesButton());
    // Path and Next are checked apart: a filled path field alone must not enable the button.
    EXPECT_EQ(top->pathField()->text(), nextFile);
    EXPECT_FALSE(top->nextButton()->isEnabled());
    // The path is shown as it stands, never read as markup.
    EXPECT_EQ(top->pathField()->echoMode(), QLineEdit::Normal);
}

// A file whose header checksum, or an image's own, is wrong reads, but nothing may be flashed from it: it is
// refused in words, in either language, and Next stays disabled, also when a good file was taken before; a good
// file then clears it.
TEST_F(FirmwareFixture, TopPageRefusesADamagedFileWithAMessageAndNoNext) {
    // The container's header checksum byte (63), or the first image's own (64 + 31): either way it is damaged.
    const std::pair<int, const char*> cases[] = {{63, "en"}, {63, "ja"}, {95, "en"}, {95, "ja"}};
    // Each pass builds its own home page and drops it at the end, so no message bar or file choice
    // is carried from one case to the next.
    for (const auto& [at, lang] : cases) {
        // The two traces nest, so a failure names both the language and the changed byte.
        SCOPED_TRACE(lang);
        SCOPED_TRACE(at);
        QByteArray damaged = fwtx::vrm40File(false);
        // Adding 1 gives a different byte whatever was there, as 255 wraps to 0. It is the only
        // byte changed, so the refusal can come from nothing else in the file.
        damaged[at] = char(damaged[at] + 1);
        // Set before the section is opened, so that the pages are built in this language.
        localeProvider().set(QString::fromLatin1(lang));
        openSection();
        auto* top = page<FirmwareUpdateScreenPortal>();
        ASSERT_NE(top, nullptr);
        // The good and the damaged file have different names; otherwise the path check further
        // down could not tell which of the two the field shows.
        offerFile(fwtx::vrm40File(false), QStringLiteral("good.bin"));
        click(top->selectFilesButton());
        // Next has to be enabled first. Without this step the check after the damaged file would
        // also pass on a page that had merely stayed in its initial state.
        ASSERT_TRUE(top->nextButton()->isEnabled());
        offerFile(damaged, QStringLiteral("damaged.bin"));
        click(top->selectFilesButton());
        EXPECT_EQ(top->pathField()->text(), nextFile);
        EXPECT_FALSE(top->nextButton()->isEnabled());
        EXPECT_FALSE(svc().value().firmwareFileIsValid);
        ASSERT_TRUE(home->messageBars()->hasBar());
        EXPECT_EQ(home->messageBars()->currentText(), AppLocalizations::of().firmwareFileDamaged());
        // The comparison above takes its expected text from the same localizations as the page and
        // would pass in the wrong language too. A word written out here ties the text to the
        // language.
        EXPECT_TRUE(home->messageBars()->currentText().contains(QString::fromLatin1(lang) == "en"
                                                                    ? QStringLiteral("damaged")
                                                                    : QStringLiteral("破損")));
        // The refusal must clear the loading state as a successful choice does, or the window
        // would stay busy.
        EXPECT_FALSE(loadingProvider().value());
        // Shown again, the top page keeps Next disabled.
        svc().setScreen(S::transmitter);
        // Going away and back makes a new page, so this asks whether the refusal is remembered
        // outside the page that reported it.
        svc().setScreen(S::top);
        top = page<FirmwareUpdateScreenPortal>();
        EXPECT_FALSE(top->nextButton()->isEnabled());
        // Writes good.bin again and makes it the next answer of the dialog, which until here was
        // the damaged file.
        offerFile(fwtx::vrm40File(false), QStringLiteral("good.bin"));
        click(top->selectFilesButton());
        EXPECT_TRUE(top->nextButton()->isEnabled());
        // Ends this pass's app. The home and section pointers must not be used again until
        // openSection() sets them at the start of the next pass.
        app.reset();
    }
    // The last pass ran in Japanese; English is put back for whatever runs next.
    localeProvider().set(QStringLiteral("en"));
}

// A file whose header does not fit the file or the limits of an image file (a 1 GB NXP image in a sparse file,
// a slot past the file's end) is refused from its header with the damaged-file message, in either language:
// Next stays disabled also after a good file, nothing is started, and the 1 GB are never read into memory.
TEST_F(FirmwareFixture, TopPageRefusesAnOversizedOrInconsistentFileBeforeReadingIt) {
    // The slots are the image lengths that the header claims. In short.bin they need 64 + 100 +
    // 4096 = 4260 bytes, but the file is made 4259 long, so the second image ends one byte past
    // the end of the file.
    struct Case {
        const char* name;
        std::vector<std::uint32_t> slots;
        qint64 fileSize;
    } cases[] = {
        {"huge.bin", {1073741728u}, -1},
        {"short.bin", {100, 4096}, 64 + 100 + 4095},
    };
    for (const char* lang : {"en", "ja"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << lang << " " << c.name);
            localeProvider().set(QString::fromLatin1(lang));
            openSection();
            auto* top = page<FirmwareUpdateScreenPortal>();
            ASSERT_NE(top, nullptr);
            offerFile(fwtx::vrm40File(false), QStringLiteral("good.bin"));
            click(top->selectFilesButton());
            ASSERT_TRUE(top->nextButton()->isEnabled());
            // Sets the dialog's answer by hand instead of through offerFile(), which takes the
            // whole content as a byte array and would itself need the 1 GB in memory.
            nextFile = dir.filePath(QString::fromLatin1(c.name));
            ASSERT_TRUE(fwfix::writeSparseContainer(nextFile, 2, c.slots, c.fileSize));
            // The peak is reset only after the good file was read and the sparse one written, so
            // that it covers the refusal alone. The current use is taken next, as the base from
            // which growth is measured.
            ASSERT_TRUE(residentmemory::resetPeak());
            const qint64 before = residentmemory::now();
            click(top->selectFilesButton());
            clock->runPending();
            // Allows 64 MiB of growth for the work of the page and its message, while reading the
            // huge image would add about 1024 MiB. For short.bin, a file of some 4 KB, the limit
            // is no real test.
            EXPECT_LT(residentmemory::peak() - before, 64 * 1024 * 1024);
            EXPECT_EQ(top->pathField()->text(), nextFile);
            EXPECT_FALSE(top->nextButton()->isEnabled());
            EXPECT_FALSE(svc().value().firmwareFileIsValid);
            ASSERT_TRUE(home->messageBars()->hasBar());
            EXPECT_EQ(home->messageBars()->currentText(), AppLocalizations::of().firmwareFileDamaged());
            EXPECT_FALSE(loadingProvider().value());
            EXPECT_FALSE(FirmwareUpdateScreen::isPickingFile);
            // No updater exists, so the refused file did not lead to an update being set up.
            EXPECT_FALSE(svc().updater());
            app.reset();
        }
    }
    localeProvider().set(QStringLiteral("en"));
}

// A file with nothing to flash (no image at all, or an image whose payload length is 0) is refused like a damaged
// file: the message, Next disabled after a good file, and no update begun.
TEST_F(FirmwareFixture, TopPageRefusesAFileWithoutAnImageOrWithAnEmptyImage) {
    const std::pair<const char*, QByteArray> cases[] = {{"no image", fwfix::emptyVrm20()},
                                                        {"empty DSP image", fwfix::emptyDspImage()}};
    // Both files go through the same steps: a good file first, so that Next really has to change
    // from enabled to disabled, then the empty one.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        openSection();
        auto* top = page<FirmwareUpdateScreenPortal>();
        ASSERT_NE(top, nullptr);
        offerFile(fwtx::vrm40File(false), QStringLiteral("good.bin"));
        click(top->selectFilesButton());
        ASSERT_TRUE(top->nextButton()->isEnabled());
        offerFile(bytes, QStringLiteral("empty.bin"));
        click(top->selectFilesButton());
        // Lets work queued on the fake clock finish, so that the checks see the settled state and
        // not one that a pending step could still change.
        clock->runPending();
        EXPECT_FALSE(top->nextButton()->isEnabled());
        EXPECT_FALSE(svc().value().firmwareFileIsValid);
        ASSERT_TRUE(home->messageBars()->hasBar());
        EXPECT_EQ(home->messageBars()->currentText(), AppLocalizations::of().firmwareFileDamaged());
        EXPECT_FALSE(svc().updater());
        app.reset();
    }
}

TEST_F(FirmwareFixture, TopPageLinksTheModelsDownloadPageInTheLanguage) {
    // A row gives the language, the record's model and region, whether that record stays
    // registered, and the expected path. English paths have the extra "global/cs" part. The region
    // makes no difference: both regional TK-VRM20X rows lead to tkvrm20x.html. Without a
    // registered record the link falls back to tkvrm40.html, whatever the model was.
    struct Case {
        const char* lang;
        Model model;
        Region region;
        bool registered;
        const char* path;
    } cases[] = {
        {"en", Model::tkvrm20, Region::common, true, "/support/global/cs/audio/download/vrm20/index.html"},
        {"ja", Model::tkvrm20, Region::common, true, "/support/audio/download/vrm20/index.html"},
        {"en", Model::tkvrm40, Region::common, true, "/support/global/cs/audio/download/vrm20/tkvrm40.html"},
        {"ja", Model::tkvrm20x, Region::lumenfall, true, "/support/audio/download/vrm20/tkvrm20x.html"},
        {"en", Model::tkvrm20x, Region::duskmire, true, "/support/global/cs/audio/download/vrm20/tkvrm20x.html"},
        {"en", Model::tkvrm20, Region::common, false, "/support/global/cs/audio/download/vrm20/tkvrm40.html"},
        {"ja", Model::tkvrm20x, Region::common, false, "/support/audio/download/vrm20/tkvrm40.html"},
    };
    openSection();
    for (const auto& c : cases) {
        // Removes the record of the previous row, so that the link can only depend on this row's
        // record.
        emptyRegistry();
        localeProvider().set(QString::fromLatin1(c.lang));
        putRecord(QStringLiteral("link"), [&](CorvaneModel& m) {
            m.model = c.model;
            m.region = c.region;
        });
        // For the unregistered rows the record is taken out again, so its model must no longer
        // count: a TK-VRM20 row then expects tkvrm40.html and not index.html.
        if (!c.registered) emptyRegistry();
        // Leaving the top page and coming back builds it anew, with the registry and language of
        // this row.
        svc().setScreen(S::download);
        svc().setScreen(S::top);
        auto* top = page<FirmwareUpdateScreenPortal>();
        // The table holds paths only; the site in front of them comes from the network settings,
        // so the test holds for whichever site is set there.
        const QString expected = networkSettings().supportSiteUrl(QString::fromLatin1(c.path)).toString();
        EXPECT_EQ(top->linkUrl().toStdString(), expected.toStdString());
        // The visible text may contain U+200B, zero-width spaces at which a long address can wrap.
        // They are taken out before comparing; the URL that is opened must be free of them.
        EXPECT_EQ(top->link()->text().remove(QChar(0x200B)).toStdString(), expected.toStdString()) << c.lang << " " << c.path;
        // Earlier rows left their URLs in the record, so it is cleared to make the expected count
        // of 1 mean this click alone. The opener only records here, as SetUp switched it to.
        browserOpener().clearOpenedUrls();
        click(top->link());
        ASSERT_EQ(browserOpener().openedUrls().size(), 1);
        EXPECT_EQ(browserOpener().openedUrls()[0].toString().toStdString(), expected.toStdString());
    }
    emptyRegistry();
}

// ---------------------------------------------------------------- download page

class DownloadTest : public FirmwareFixture {
protected:
    // The download page for a ready TK-VRM40 record whose versions the published record names.
    FirmwareUpdateDownloadScreen* openDownload(bool ready = true) {
        // The section comes first, then the record and the published versions, then the model in
        // the service, and the download screen last, so that the page is built with all of it in
        // place. With ready false the transmitter is only connected, which is not enough for
        // Update Start.
        openSection();
        device = putRecord(QStringLiteral("dl"), [&](CorvaneModel& m) {
            m.model = Model::tkvrm40;
            m.transmitterConnectionState = ready ? C::ready : C::connected;
            m.txNxpVersion = "205";
            m.txSkyworksVersion = "110";
            m.txDspVersion = "102";
            m.txHdmiVersion = "0001A2B4";
            m.txBluetoothVersion = "103";
        });
        // These versions equal the ones in the record above, so a successful download finds
        // nothing newer and ends on the up-to-date page. A test that needs a real update has to
        // set up its own record.
        FirmwareDownloadInfo info;
        info.model = "tk-vrm40";
        info.txnxp.version = "205";
        info.txskyworks.version = "110";
        info.txdsp.version = "102";
        info.txhdmi.version = "0001A2B4";
        info.txbluetooth.version = "103";
        info.firmware = "https://fw.example.test/tk-vrm40.bin";
        // The pages read this object through pageFiles, so a test can still change or remove the
        // record after the page has been opened.
        published.info = info;
        svc().updateCorvaneModel(device);
        svc().setScreen(S::download);
        return page<FirmwareUpdateDownloadScreen>();
    }
    // Presses Update Start and takes the current fake time as zero for at().
    void press(FirmwareUpdateDownloadScreen* p) {
        click(p->updateStartButton());
        start = clock->now();
    }
    // Moves the clock to a time counted from the press, not by an amount: at(400) and then
    // at(3399) advances by 2999 ms. Calls must go forward in time; the same time again advances by
    // 0.
    void at(int ms) { clock->advance(Millis(ms) - (clock->now() - start)); }
    // The bar shows on the topmost page or dialog of the window (the loading dialog while it is up).
    MessageBarHostWidget* topHost() { return MessageBarHostWidget::of(home); }
    // Looks at the home page's own host and at the topmost one, as a bar raised over the loading
    // dialog is not on the home page. The topmost host may be null and is checked first.
    bool hasBar() { return home->messageBars()->hasBar() || (topHost() && topHost()->hasBar()); }

    // The record the service works with, set by openDownload() or by the test itself.
    CorvaneModelPtr device;
    // The fake time of the last press; at() means nothing before press() has set it.
    Millis start{0};
};

TEST_F(DownloadTest, FailureShowsTheMessageAtOnceAndClosesTheDialogAfterTheMinimum) {
    auto* p = openDownload();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->updateStartButton()->isEnabled());
    press(p);
    // The replaced download stores its callback in pendingDownload when a request is made, so this
    // must hold before the test answers it; calling an empty std::function throws.
    ASSERT_EQ(downloads.size(), 1);
    EXPECT_EQ(downloads[0], "https://fw.example.test/tk-vrm40.bin");
    EXPECT_TRUE(loadingDialogUp());
    at(400);
    // An empty result stands for failure. The error text passed along is not what the user sees:
    // the bar shows the localized message.
    pendingDownload(std::nullopt, QStringLiteral("HTTP 404"));
    EXPECT_TRUE(hasBar());
    EXPECT_EQ(topHost()->currentText(), AppLocalizations::of().firmwareDownloadFailed());
    // At 400 ms no whole second has passed, so the full 3000 ms are waited from there: the dialog
    // is still up at 3399 and gone at 3400.
    at(3399);
    EXPECT_TRUE(loadingDialogUp());
    at(3400);
    EXPECT_FALSE(loadingDialogUp());
    // The transmitter is still ready, so it is the failure that keeps Update Start off.
    EXPECT_FALSE(p->isUpdateStartEnabled());
    EXPECT_FALSE(p->updateStartButton()->isEnabled());
    EXPECT_EQ(svc().value().updateScreen, S::download);
    // Cancel still works, and entering the page anew offers Update Start again.
    click(p->cancelButton());
    EXPECT_NE(page<FirmwareUpdateScreenPortal>(), nullptr);
    svc().setScreen(S::download);
    // The block after a failure belongs to the page shown at the time: the page built on re-entry
    // starts without it.
    EXPECT_TRUE(page<FirmwareUpdateDownloadScreen>()->updateStartButton()->isEnabled());
}

// The failure's bar was raised over the loading dialog; closing the dialog leaves it on the page for the rest of
// its 4 s, whether the dialog closes at the 3-s minimum (an early failure) or at once (one that took 30 s).
TEST_F(DownloadTest, TheFailureMessageOutlivesTheLoadingDialogForItsTime) {
    // After 400 ms the dialog stays for 3000 ms more and closes at 3400. After 30000 ms the
    // minimum is long over, so it closes at the moment of the failure.
    struct Case {
        int failAt;
        int closesAt;
    } cases[] = {{400, 3400}, {30000, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        auto* p = openDownload();
        press(p);
        at(c.failAt);
        pendingDownload(std::nullopt, QStringLiteral("Request too slow"));
        at(c.closesAt);
        clock->runPending();
        ASSERT_FALSE(loadingDialogUp());
        // Looked up again after the dialog has closed, because the topmost host is now a different
        // one; a pointer taken earlier would refer to the dialog's.
        MessageBarHostWidget* host = topHost();
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->hasBar());
        EXPECT_TRUE(host->isVisible());
        EXPECT_EQ(host->currentText(), AppLocalizations::of().firmwareDownloadFailed());
        // The 4 s count from the failure and not from the closing of the dialog: for the first
        // case the bar is still there at 4399 and gone at 4400.
        at(c.failAt + 3999);
        EXPECT_TRUE(topHost()->hasBar());
        at(c.failAt + 4000);
        EXPECT_FALSE(hasBar());
        app.reset();
    }
}

TEST_F(DownloadTest, SuccessWaitsForTheWholeSecondMinimum) {
    // Only whole seconds count against the 3. At 2900 ms two have passed, one more is waited and
    // the dialog closes at 3900; at 3700 three have passed and it closes at once; at 100 none has,
    // giving 3100.
    struct Case {
        int doneAt;
        int closesAt;
    } cases[] = {{2900, 3900}, {3700, 3700}, {100, 3100}};
    for (const auto& c : cases) {
        auto* p = openDownload();
        press(p);
        at(c.doneAt);
        // Hands over an already parsed file with an empty error text, which is how the download
        // reports success.
        pendingDownload(fwtx::parse(fwtx::vrm40File(false)), QString());
        EXPECT_EQ(svc().value().path, QString());
        // Only for cases that wait. For 3700 the time before closing would be 3699, and the clock
        // cannot go back.
        if (c.closesAt > c.doneAt) {
            at(c.closesAt - 1);
            EXPECT_TRUE(loadingDialogUp()) << c.doneAt;
            EXPECT_EQ(svc().value().updateScreen, S::download);
        }
        at(c.closesAt);
        EXPECT_FALSE(loadingDialogUp()) << c.doneAt;
        // Nothing newer published than the device has: the up-to-date page.
        EXPECT_EQ(svc().value().updateScreen, S::upToDate) << c.doneAt;
        // Changing to the next page must also take the loading dialog off, or it would lie over
        // the up-to-date page.
        EXPECT_EQ(overlayCount(), 0);
        app.reset();
    }
}

TEST_F(DownloadTest, MinimumWaitRule) {
    // The wait is 3000 ms less 1000 for each whole second elapsed, and not below 0: 999 still
    // gives 3000, 1000 gives 2000, 2900 gives 1000. The dialog is therefore up for at least 3 s
    // and, after a quick answer, for up to 3999 ms.
    struct Case {
        int elapsed, wait;
    } cases[] = {{0, 3000}, {400, 3000}, {999, 3000}, {1000, 2000}, {2900, 1000}, {3000, 0}, {3700, 0}, {9000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FirmwareUpdateDownloadScreen::minimumWait(Millis(0), Millis(c.elapsed)), Millis(c.wait)) << c.elapsed;
}

TEST_F(DownloadTest, MissingVersionInformationFailsWithoutARequest) {
    auto* p = openDownload();
    // Removed only after the page was opened, so the page looks normal and it is the look-up at
    // the press that finds nothing.
    published.info.reset();
    press(p);
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_TRUE(hasBar());
    EXPECT_TRUE(loadingDialogUp());
    // The failure comes at the moment of the press, with 0 ms elapsed, so the dialog stays for
    // exactly the full 3000 ms even though nothing was requested.
    at(2999);
    EXPECT_TRUE(loadingDialogUp());
    at(3000);
    EXPECT_FALSE(loadingDialogUp());
    EXPECT_FALSE(p->updateStartButton()->isEnabled());
}

TEST_F(DownloadTest, UpdateStartWaitsForAReadyTransmitterAndStartsOnce) {
    auto* p = openDownload(false);
    EXPECT_FALSE(p->updateStartButton()->isEnabled());
    // A click on a disabled button has no effect, so no request may follow.
    click(p->updateStartButton());
    EXPECT_TRUE(downloads.isEmpty());
    // The page is already open and is not built again; the change of state in the service has to
    // reach its button.
    svc().updateTransmitterConnectionState(C::ready);
    EXPECT_TRUE(p->updateStartButton()->isEnabled());
    // A double click: one download, one dialog.
    p->updateStart();
    // Called directly instead of clicked, so that neither a disabled button nor the dialog lying
    // over it can stop the second call: updateStart() has to do that itself.
    p->updateStart();
    EXPECT_EQ(downloads.size(), 1);
    EXPECT_EQ(overlayCount(), 1);
}

TEST_F(DownloadTest, SuccessWithNewerTransmitterFirmwareStartsTheUpdateAndClosesTheDialog) {
    // The record carries an open device of a virtual TK-VRM40 so that the update really starts.
    openSection();
    auto tx = connect(VirtualTransmitter::Profile::vrm40, QStringLiteral("SN-DL40"));
    // Takes the record of the connected virtual transmitter, which the service needs in order to
    // talk to a device; the hand-made record of openDownload() has none.
    device = vm().state();
    FirmwareDownloadInfo info;
    info.model = "tk-vrm40";
    info.txdsp.version = "102";
    info.firmware = "https://fw.example.test/tk-vrm40.bin";
    published.info = info;
    svc().updateCorvaneModel(device);
    svc().setScreen(S::download);
    auto* p = page<FirmwareUpdateDownloadScreen>();
    press(p);
    // Answered after 500 ms, with no whole second gone, so the dialog closes and the update begins
    // at 3500.
    at(500);
    pendingDownload(fwtx::parse(fwtx::vrm40File(false)), QString());
    at(3499);
    EXPECT_TRUE(loadingDialogUp());
    at(3500);
    EXPECT_EQ(svc().value().updateScreen, S::updating);
    // Set by the comparison of versions after the download: the transmitter has a part in this
    // update.
    EXPECT_TRUE(svc().value().includeTransmitter);
    EXPECT_FALSE(loadingDialogUp());
    EXPECT_EQ(overlayCount(), 0);
    // The progress page must be on show before the loop below drives the transfer. That loop ends
    // when the transmitter is complete, when the screen leaves updating, or after 600 rounds, so a
    // stuck transfer cannot hang the test.
    EXPECT_NE(page<FirmwareUpdateScreenUpdating>(), nullptr);
    // Let the run finish so no transfer is left running.
    for (int i = 0; i < 600 && !svc().value().transmitterUpdateCompleted && svc().value().updateScreen == S::updating; ++i)
        run(100);
    // Tells the wanted end of the loop from the other two, an error screen or running out of
    // rounds.
    EXPECT_TRUE(svc().value().transmitterUpdateCompleted);
}

// ---------------------------------------------------------------- connect pages

TEST_F(FirmwareFixture, DetectionCardTurnsOnReadyAndOnLossOnly) {
    openSection();
    // Set before the page is opened, so that the card starts on its back and the first turn can be
    // counted.
    svc().updateTransmitterConnectionState(C::disconnected);
    svc().setScreen(S::transmitter);
    auto* p = page<FirmwareUpdateScreenTransmitter>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->card()->isFront());
    EXPECT_FALSE(p->updateStartButton()->isEnabled());
    // Connected is not yet ready, so the card must stay where it is.
    svc().updateTransmitterConnectionState(C::connected);
    EXPECT_EQ(p->card()->turns(), 0);
    svc().updateTransmitterConnectionState(C::ready);
    EXPECT_EQ(p->card()->turns(), 1);
    EXPECT_TRUE(p->card()->isFront());
    EXPECT_TRUE(p->updateStartButton()->isEnabled());
    // A progress change and a repeated ready both notify the page without changing the connection;
    // neither may start another turn.
    svc().updateProgressPercent(40);
    svc().updateTransmitterConnectionState(C::ready);
    EXPECT_EQ(p->card()->turns(), 1);
    // Turns are counted when they start, and isFront() already gives the side being turned to,
    // while the animation still runs until the clock is advanced.
    EXPECT_TRUE(p->card()->isTurning());
    clock->advance(Millis(FlipCard::turnMs + 20));
    EXPECT_FALSE(p->card()->isTurning());
    // Losing ready is enough to turn the card back, even though the transmitter is still
    // connected.
    svc().updateTransmitterConnectionState(C::connected);
    EXPECT_EQ(p->card()->turns(), 2);
    EXPECT_FALSE(p->card()->isFront());
    // A page shown anew with a ready device starts on the front.
    svc().updateTransmitterConnectionState(C::ready);
    // Built anew while the device is ready, the page takes the front side directly: 0 turns, as
    // nothing changed while it was on show.
    svc().setScreen(S::top);
    svc().setScreen(S::transmitter);
    auto* again = page<FirmwareUpdateScreenTransmitter>();
    EXPECT_TRUE(again->card()->isFront());
    EXPECT_EQ(again->card()->turns(), 0);
}

TEST_F(FirmwareFixture, ConnectPageInstructionsAndCancel) {
    openSection();
    // The chosen file decides which model the connect page names, so it has to be picked before
    // the page is opened.
    offerFile(fwtx::vrm40File(false));
    click(page<FirmwareUpdateScreenPortal>()->selectFilesButton());
    svc().setScreen(S::transmitter);
    auto* tx = page<FirmwareUpdateScreenTransmitter>();
    EXPECT_EQ(tx->instruction()->text(), AppLocalizations::of().firmwareConnectTransmitterAcAdapter("TK-VRM40"));
    // Checks the wording itself, since the comparison above would also accept a wrong text from
    // the localizations.
    EXPECT_TRUE(tx->instruction()->text().contains("AC adapter to the TK-VRM40 transmitter"));
    auto* picture = tx->findChild<AssetImageWidget*>(QStringLiteral("devicePicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->assetPath().contains("032_104"));
    EXPECT_TRUE(tx->cancelButton()->isVisible());

    // Neck-speaker page: Cancel only without a transmitter part.
    struct Case {
        bool includeTransmitter;
        bool cancel;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        svc().updateIncludeTransmitter(c.includeTransmitter);
        // Goes by way of the top page so that each pass gets a new neck-speaker page, built with
        // its own includeTransmitter value.
        svc().setScreen(S::top);
        svc().setScreen(S::neckspeaker);
        auto* ns = page<FirmwareUpdateScreenNeckspeaker>();
        EXPECT_EQ(ns->cancelButton()->isVisible(), c.cancel) << c.includeTransmitter;
        EXPECT_EQ(ns->instruction()->text(), AppLocalizations::of().firmwareConnectNeckspeaker());
        EXPECT_FALSE(ns->updateStartButton()->isEnabled());
        svc().updateNeckspeakerConnectionState(C::ready);
        EXPECT_TRUE(ns->updateStartButton()->isEnabled());
        EXPECT_EQ(ns->card()->turns(), 1);
        // Put back to disconnected, so that the next pass again starts with a disabled button and
        // its one turn.
        svc().updateNeckspeakerConnectionState(C::disconnected);
    }
    // A Duskmire file: the short instruction with its model name, in Japanese too.
    offerFile(fwfix::vrm20xSampleIntact());
    svc().setScreen(S::top);
    click(page<FirmwareUpdateScreenPortal>()->selectFilesButton());
    // Changed before the transmitter page is opened, so that its instruction is built in Japanese.
    localeProvider().set("ja");
    svc().setScreen(S::transmitter);
    const QString name = svc().targetModelName();
    EXPECT_EQ(page<FirmwareUpdateScreenTransmitter>()->instruction()->text(),
              name + QStringLiteral("の送信機を本パソコンに、同梱の送信機用USBケーブル(約1m)を使用して接続してください。"));
}

// ---------------------------------------------------------------- updating, up-to-date and error pages

TEST_F(FirmwareFixture, UpdatingPageTable) {
    openSection();
    // A running update shows the caution and no button. A finished transmitter leads on with Next
    // if a neck speaker follows and otherwise offers to close the application. The hint for the
    // neck speaker appears only over USB; over Bluetooth the message stays empty.
    struct Case {
        QorDeviceType type;
        bool done;
        bool includeNeckspeaker;
        CommunicationType via;
        const char* heading;
        const char* message;  // "caution", "next" or ""
        const char* button;   // "" (none), "Next" or "Close this application"
    } cases[] = {
        {QorDeviceType::neckspeaker, false, false, CommunicationType::usb, "Updating the firmware of my wireless neck speaker.", "caution", ""},
        {QorDeviceType::neckspeaker, true, false, CommunicationType::usb, "Wireless neck speaker firmware update is complete.", "", "Close this application"},
        {QorDeviceType::transmitter, false, true, CommunicationType::usb, "Updating transmitter firmware.", "caution", ""},
        {QorDeviceType::transmitter, true, true, CommunicationType::usb, "Transmitter firmware update is complete.", "next", "Next"},
        {QorDeviceType::transmitter, true, true, CommunicationType::bluetooth, "Transmitter firmware update is complete.", "", "Next"},
        {QorDeviceType::transmitter, true, false, CommunicationType::usb, "Transmitter firmware update is complete.", "", "Close this application"},
    };
    for (const auto& c : cases) {
        // Each row gets a service of its own, so that a completed flag set by one row cannot show
        // in the next.
        FirmwareUpdateService::Dependencies deps{corvaneManager(), corvaneListManager(), receiverRepository(), published};
        deps.exitProcess = [this](int code) { exits.push_back(code); };
        auto fresh = std::make_unique<FirmwareUpdateService>(deps);
        auto record = std::make_shared<CorvaneModel>();
        record->communicationType = c.via;
        fresh->updateCorvaneModel(record);
        fresh->updateDeviceType(c.type);
        fresh->updateIncludeNeckspeaker(c.includeNeckspeaker);
        if (c.done) (c.type == QorDeviceType::transmitter ? fresh->updateTransmitterUpdateCompleted() : fresh->updateNeckspeakerUpdateCompleted());
        // The page is created without a parent and not shown, so build() is called by hand with
        // the service's state.
        FirmwareUpdateScreenUpdating p(servicesWith(*fresh));
        p.build(fresh->value());
        EXPECT_EQ(p.heading()->text(), QString::fromUtf8(c.heading));
        const QString message = QString::fromLatin1(c.message) == "caution" ? AppLocalizations::of().firmwareUpdatingCaution()
                                : QString::fromLatin1(c.message) == "next" ? AppLocalizations::of().firmwareNextNeckspeaker()
                                                                          : QString();
        EXPECT_EQ(p.message()->text(), message) << c.heading;
        // Uses isHidden(), because isVisible() is false for every child of a page that is not
        // shown. An empty button text in the row means that no button is expected.
        EXPECT_EQ(!p.forwardButton()->isHidden(), *c.button != 0) << c.heading;
        if (*c.button) { EXPECT_EQ(p.forwardLabel()->text(), QString::fromLatin1(c.button)); }
    }
    // Step and percentage.
    svc().updateTotalUpdateNumber(5);
    // Two increases from the start give step 2, which the page shows with the total as "2/5:".
    svc().updateCurrentUpdateNumberIncrease();
    svc().updateCurrentUpdateNumberIncrease();
    svc().updateProgressPercent(37);
    svc().setScreen(S::updating);
    auto* p = page<FirmwareUpdateScreenUpdating>();
    EXPECT_EQ(p->stepLabel()->text(), "2/5:");
    EXPECT_EQ(p->percentLabel()->text(), "37%");
    // The alignment may also hold a vertical flag, so only the right-aligned bit is compared.
    EXPECT_EQ(p->percentLabel()->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(p->progressBar()->value(), 0.37);
    EXPECT_TRUE(p->forwardButton()->isHidden());
}

TEST_F(FirmwareFixture, ShrinkingTextsGoDownInStepsOfOneToEight) {
    ShrinkToFitLabel label(QStringLiteral("Wireless neck speaker firmware update is complete."),
                           MyTextStyles::displayMedium());
    // The size of the style is the upper limit: with 4000 pixels of room the text keeps it.
    const double natural = MyTextStyles::displayMedium().fontSize;
    label.resize(4000, 30);
    EXPECT_DOUBLE_EQ(label.fittedSize(), natural);
    label.resize(150, 30);
    const double fitted = label.fittedSize();
    EXPECT_LT(fitted, natural);
    // A difference equal to its own rounding is a whole number, so the size went down in steps of
    // one and not by a fraction.
    EXPECT_DOUBLE_EQ(natural - fitted, std::round(natural - fitted));
    // No size fits the text into 5 pixels, so the search has to stop at the minimum instead of
    // going on towards zero.
    label.resize(5, 30);
    EXPECT_DOUBLE_EQ(label.fittedSize(), ShrinkToFitLabel::minimumFontSize);
}

TEST_F(FirmwareFixture, UpToDatePageButtons) {
    openSection();
    // The row with transmitterDone must stay last: the loop only sets that flag on the shared
    // service and does not take it back.
    struct Case {
        QorDeviceType type;
        bool includeNeckspeaker;
        bool transmitterDone;
        const char* button;  // "" = none
        int exitsAfterPress;
        S after;
    } cases[] = {
        {QorDeviceType::transmitter, true, false, "Next", 0, S::neckspeaker},
        {QorDeviceType::transmitter, false, false, "", 0, S::upToDate},
        {QorDeviceType::neckspeaker, false, false, "", 0, S::upToDate},
        {QorDeviceType::neckspeaker, false, true, "Close this application", 1, S::upToDate},
    };
    for (const auto& c : cases) {
        exits.clear();
        svc().updateDeviceType(c.type);
        svc().updateIncludeNeckspeaker(c.includeNeckspeaker);
        if (c.transmitterDone) svc().updateTransmitterUpdateCompleted();
        // Leaves the up-to-date page, or the neck-speaker page that Next led to, so that a new one
        // is built from this row's values.
        svc().setScreen(S::top);
        svc().setScreen(S::upToDate);
        auto* p = page<FirmwareUpdateScreenUpToDate>();
        EXPECT_EQ(p->heading()->text(), c.type == QorDeviceType::transmitter ? "Transmitter firmware is up to date."
                                                                             : "Wireless neck speaker firmware is up to date.");
        EXPECT_EQ(p->forwardButton()->isVisible(), *c.button != 0);
        // Rows without a button end here, so their last two columns are not checked.
        if (!*c.button) continue;
        EXPECT_EQ(p->forwardButton()->text(), QString::fromLatin1(c.button));
        // Next changes the screen without an exit. Close ends with code 0, but the exit is only
        // recorded, so the test goes on and the screen stays up to date.
        click(p->forwardButton());
        EXPECT_EQ(int(exits.size()), c.exitsAfterPress);
        if (c.exitsAfterPress) { EXPECT_EQ(exits[0], 0); }
        EXPECT_EQ(svc().value().updateScreen, c.after);
    }
}

TEST_F(FirmwareFixture, ErrorPageAdviceByModelAndCloseEndsWithZero) {
    openSection();
    // Only the TK-VRM40 gets the advice about the AC adapter; the other models, and a service
    // without any model, get the one about USB.
    struct Case {
        const char* lang;
        std::optional<Model> model;
        bool acAdapter;
    } cases[] = {{"en", Model::tkvrm20, false}, {"en", Model::tkvrm40, true}, {"ja", Model::tkvrm40, true},
                 {"ja", Model::tkvrm20x, false}, {"en", std::nullopt, false}};
    for (const auto& c : cases) {
        localeProvider().set(QString::fromLatin1(c.lang));
        if (c.model) {
            auto record = std::make_shared<CorvaneModel>();
            record->model = *c.model;
            svc().updateCorvaneModel(record);
        } else {
            // A service that has not been given a record is only to be had by making a new one.
            // The app is then built again, because its pages were made with the former service.
            FirmwareUpdateService::Dependencies deps{corvaneManager(), corvaneListManager(), receiverRepository(), published};
            service = std::make_unique<FirmwareUpdateService>(deps);
            app.reset();
            openSection();
        }
        svc().setScreen(S::top);
        svc().setScreen(S::error);
        auto* p = page<FirmwareUpdateScreenError>();
        ASSERT_NE(p, nullptr);
        const auto& L = AppLocalizations::of();
        EXPECT_EQ(p->advice()->text(), c.acAdapter ? L.firmwareErrorAdviceAcAdapter() : L.firmwareErrorAdviceUsb());
        EXPECT_EQ(p->heading()->text(), L.firmwareErrorTitle());
        EXPECT_EQ(textOf(p->closeButton()), L.firmwareCloseApplication());
    }
    // The section is still locked while the error is shown.
    EXPECT_TRUE(svc().value().navigationLocked);
    exits.clear();
    // The last row's service was made without an exitProcess of the test's own, so this exit can
    // only be recorded through the exit function that SetUp gave to OnWindowCloseDialog.
    click(page<FirmwareUpdateScreenError>()->closeButton());
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0], 0);
}

TEST_F(FirmwareFixture, UnknownScreenTypesShowTheErrorPage) {
    // The number 42 is cast to the type to get a value that no page belongs to. The page is made
    // without a parent, so the test has to delete it.
    auto* p = FirmwareUpdateScreen::makePage(appServices(), FirmwareUpdateScreenType(42), nullptr);
    EXPECT_NE(qobject_cast<FirmwareUpdateScreenError*>(p), nullptr);
    delete p;
}

// ---------------------------------------------------------------- transmitter list

TEST_F(FirmwareFixture, TransmitterListSubtitleRules) {
    openSection();
    // The subtitles compare each record with the chosen file, so a TK-VRM40 file has to be taken
    // first.
    offerFile(fwtx::vrm40File(false));
    click(page<FirmwareUpdateScreenPortal>()->selectFilesButton());
    // Makes a record whose versions all match the file. The optional function runs last, so it can
    // change a single field of it.
    auto rec = [](Model model, CommunicationType via, C state, std::function<void(CorvaneModel&)> more = {}) {
        CorvaneModel m;
        m.model = model;
        m.communicationType = via;
        m.transmitterConnectionState = state;
        m.txBluetoothVersion = "103";
        m.txDspVersion = "102";
        m.txSkyworksVersion = "110";
        m.txNxpVersion = "205";
        m.txHdmiVersion = "0001A2B4";
        if (more) more(m);
        return m;
    };
    auto usbDevice = std::make_shared<CorvaneModel>(rec(Model::tkvrm40, CommunicationType::usb, C::ready));
    auto btDevice = std::make_shared<CorvaneModel>(rec(Model::tkvrm40, CommunicationType::bluetooth, C::ready));
    const auto& L = AppLocalizations::of();
    // Pairs the list entry with the device connected at the moment. Another model is not
    // applicable, whatever its state. A disconnected USB entry gets the AC adapter text unless a
    // USB device is connected; a Bluetooth one gets its own text. A ready entry is compared by
    // version: DSP 101 against the file's 102 is enough for a new one to be available.
    struct Case {
        CorvaneModel entry;
        CorvaneModelPtr device;
        QString subtitle;
    } cases[] = {
        {rec(Model::tkvrm20, CommunicationType::usb, C::disconnected), usbDevice, L.firmwareNotApplicable()},
        {rec(Model::tkvrm40, CommunicationType::usb, C::disconnected), nullptr, L.firmwareListAcAdapterApproach()},
        {rec(Model::tkvrm40, CommunicationType::usb, C::disconnected), btDevice, L.firmwareListAcAdapterApproach()},
        {rec(Model::tkvrm40, CommunicationType::usb, C::disconnected), usbDevice, L.firmwareConnectTransmitter("TK-VRM40")},
        {rec(Model::tkvrm40, CommunicationType::bluetooth, C::disconnected), usbDevice, L.firmwareListAcAdapter()},
        {rec(Model::tkvrm40, CommunicationType::bluetooth, C::ready), usbDevice, L.firmwareIsUpToDate()},
        {rec(Model::tkvrm40, CommunicationType::bluetooth, C::ready, [](CorvaneModel& m) { m.txDspVersion = "101"; }),
         usbDevice, L.firmwareNewAvailable()},
    };
    // The rule is called directly, without a page; a failure prints the index of its row.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FirmwareUpdateScreenBleTransmitter::subtitleFor(svc(), cases[i].entry, cases[i].device),
                  cases[i].subtitle)
            << i;

    // The page: one row per registry entry, names as plain text, choosing a row hands its record over.
    emptyRegistry();
    putRecord("<b>one</b>", [](CorvaneModel& m) { m.model = Model::tkvrm40; m.txDspVersion = "101"; });
    // A disconnected record gets a row too, and it is the one chosen below.
    putRecord("two", [](CorvaneModel& m) { m.model = Model::tkvrm40; m.transmitterConnectionState = C::disconnected; });
    svc().setScreen(S::transmitterSelect);
    auto* p = page<FirmwareUpdateScreenBleTransmitter>();
    ASSERT_NE(p, nullptr);
    // Has to stop the test if it fails, since the second radio button is used by index further
    // down.
    ASSERT_EQ(p->radios().size(), 2);
    EXPECT_EQ(p->list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto titles = p->findChildren<QLabel*>(QStringLiteral("title"));
    ASSERT_FALSE(titles.isEmpty());
    // With plain text the name "<b>one</b>" appears with its tags, as it was entered, and is not
    // drawn in bold.
    EXPECT_EQ(titles[0]->textFormat(), Qt::PlainText);
    p->radios()[1]->click();
    EXPECT_EQ(p->selectedIndex(), 1);
    // Choosing the row replaces the service's record with that of the entry, here the second one.
    EXPECT_EQ(svc().value().corvaneModel->uuid, "two");
    emptyRegistry();
}

// ---------------------------------------------------------------- window close

TEST_F(FirmwareFixture, CloseRequestsDuringATransferShowOneDialogAtATime) {
    openSection();
    // With closing prevented, a close request has to ask the user instead of ending the window.
    closeGuard().setPreventClose(true);
    // Overlays are counted against this base, so that one that is already up does not matter.
    const int before = overlayCount();
    windowService().notifyCloseRequested();
    // The second request comes before any pending work has run, so the first has to be noted at
    // once for only one dialog to appear.
    windowService().notifyCloseRequested();
    clock->runPending();
    EXPECT_EQ(overlayCount(), before + 1);
    EXPECT_TRUE(FirmwareUpdateScreen::isWindowCloseDialogShown);
    auto* dialog = qobject_cast<OnWindowCloseDialog*>(app->navigator()->currentRoute()->page());
    ASSERT_NE(dialog, nullptr);
    click(dialog->returnButton());
    // Gives the dialog time on the fake clock to close before the overlays are counted.
    clock->advance(Millis(500));
    EXPECT_EQ(overlayCount(), before);
    // The flag must be cleared on return; left set, it would keep the next request from showing a
    // dialog.
    EXPECT_FALSE(FirmwareUpdateScreen::isWindowCloseDialogShown);
    windowService().notifyCloseRequested();
    clock->runPending();
    EXPECT_EQ(overlayCount(), before + 1);
    // Three requests were made and none of them closed the window.
    EXPECT_TRUE(app->isVisible());
    closeGuard().setPreventClose(false);
}

}  // namespace
