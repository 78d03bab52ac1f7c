// The disconnected views in the page, the playback-device advice (once per run, never with the notice off,
// one for two record changes, the box), the window-close question and its exit.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>

#include "platform/platform_kind.h"
#include "platform/preferences_store.h"
#include "view/control/control_screen.h"
#include "view/dialogs/my_dialog.h"
#include "view/home/home_fixture.h"
#include "view/home/home_overlays.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/shared/windows_speaker_setting_guidance_dialog.h"
#include "view/shell/services_with.h"
#include "view/theme/elevated_button.h"
#include "view/util/window_service.h"

namespace {

// Adds two shortcuts to HomeFixture: topName() tells which page is on top of the navigator, and
// disconnected() reaches into the home's control section for the view under test. The tests drive
// both by changing records and state, then read the widgets back.
class ControlDialogsTest : public HomeFixture {
protected:
    QString topName() const { return app->navigator()->currentRoute()->page()->objectName(); }
    // The control section has to hold a tablet::ControlScreen, as the cast's result is used
    // directly. The tests keep the returned pointer over many record changes, so the view must
    // update in place and not be replaced.
    DisconnectedScreen* disconnected(HomeTablet* home) {
        return qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control))->disconnectedScreen();
    }
};

TEST_F(ControlDialogsTest, DisconnectedViewsInThePage) {
    HomeTablet* home = openHome();
    auto* view = disconnected(home);
    // No device known at all: the empty record (a TK-VRM20).
    setKnownDevicesSourceForTesting([] { return std::vector<CorvaneModelPtr>{}; });
    // Swapping the source function is followed by an explicit refresh(). The later steps write
    // records and state without one, so they also check that the view follows those by itself.
    view->refresh();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->texts(), (QStringList{"Transmitter is not connected.",
                                          "(TK-VRM40 only) Please connect the AC adapter to the transmitter.",
                                          "Please connect the transmitter to this computer using the included USB "
                                          "cable for the transmitter (approximately 1 meter)."}));
    setKnownDevicesSourceForTesting(nullptr);

    // The first two rows differ only in `forced`, which turns "not connected" into "checking" for
    // the same state and model. A link that is connected but not ready also counts as checking,
    // and the missing neck speaker is reported only for the ready row, although `neck` is false in
    // all five.
    struct Case {
        QorConnectionState state;
        bool neck;
        bool forced;
        Model model;
        DisconnectedView view;
        QString first;
    } cases[] = {
        {QorConnectionState::disconnected, false, false, Model::tkvrm40, DisconnectedView::noTransmitter,
         "Transmitter is not connected."},
        {QorConnectionState::disconnected, false, true, Model::tkvrm40, DisconnectedView::checking,
         "Checking the connection with the transmitter..."},
        {QorConnectionState::connected, false, false, Model::tkvrm20, DisconnectedView::checking,
         "Checking the connection with the transmitter..."},
        {QorConnectionState::ready, false, false, Model::tkvrm20x, DisconnectedView::noNeckspeaker,
         "Could not find the wireless neck speaker."},
        {QorConnectionState::controlTaken, false, false, Model::tkvrm40, DisconnectedView::controlTaken,
         "Connection has been terminated."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        // The flag goes in before the record, so both inputs of the case are in place when the
        // record changes.
        services().state.forceDisplayCheckingForReady.update(c.forced);
        putRecord("disc", [&](CorvaneModel& m) {
            m.transmitterConnectionState = c.state;
            m.neckspeakerConnected = c.neck;
            m.model = c.model;
        });
        EXPECT_EQ(view->view(), c.view);
        // value(0) gives an empty string for an empty list, so a view without texts fails this
        // comparison instead of stopping the run on an index out of range.
        EXPECT_EQ(view->texts().value(0), c.first);
    }
    // A known disconnected TK-VRM40: its adapter item, without the "(TK-VRM40 only)" one.
    services().state.forceDisplayCheckingForReady.update(false);
    putRecord("disc", [](CorvaneModel& m) {
        m.transmitterConnectionState = QorConnectionState::disconnected;
        m.model = Model::tkvrm40;
    });
    // mid(1) leaves out the headline, which the table above has already checked for this state.
    EXPECT_EQ(view->texts().mid(1), (QStringList{"Please connect the AC adapter to the transmitter.",
                                                 "Please connect the transmitter to this computer using the included "
                                                 "USB cable for the transmitter (approximately 1 meter)."}));
    // The phone platforms' texts, and Japanese.
    setPlatformKindForTesting(PlatformKind::android);
    services().state.locale.set("ja");
    // The record is still a TK-VRM40, so the adapter item stays, but the last item asks the user
    // to move closer to the transmitter in place of connecting the USB cable.
    EXPECT_EQ(view->texts(), (QStringList{QString::fromUtf8("送信機が見つかりませんでした。"),
                                          QString::fromUtf8("送信機にACアダプターを接続してください。"),
                                          QString::fromUtf8("送信機に近づいてください。")}));
    // The reconnect step below expects the desktop's behaviour, so the phone platform must be gone
    // before the button is clicked.
    resetPlatformKindForTesting();

    // Reconnect of the control-taken view: the loading layer first; on the desktop the reconnection fails at
    // once and is only logged.
    services().state.locale.set("en");
    putRecord("disc", [](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::controlTaken; });
    ASSERT_NE(view->reconnectButton(), nullptr);
    click(view->reconnectButton());
    // The loading layer must be up as soon as the click returns, before any time passes. By the
    // end of the run below it must be down again, or a failed reconnection would leave the page
    // covered.
    EXPECT_TRUE(services().state.loading.value());
    run(10000);
    EXPECT_FALSE(services().state.loading.value());
}

// A transmitter on the bus that this user may not open is told as such, in both languages, with the udev rule to
// install; it is not made a known device meanwhile, and once it opens it connects as any other.
TEST_F(ControlDialogsTest, ATransmitterThatCannotBeOpenedIsToldWithWhatToDo) {
    HomeTablet* home = openHome();
    auto* view = disconnected(home);
    putRecord("disc", [](CorvaneModel& m) {
        m.transmitterConnectionState = QorConnectionState::disconnected;
        m.neckspeakerConnected = false;
    });
    const QString path = QStringLiteral("/dev/hidraw-home-denied");
    const QString uuid = QStringLiteral("UUID-Halvetra TK-VRM20");
    backend().addDevice(VirtualTransmitter::create(VirtualTransmitter::Profile::vrm20, path));
    paths << path;
    struct Case {
        HidOpenFailure why;
        const char* locale;
        QStringList texts;
    };
    // A denied permission gives three items, with the udev rule in the middle. Another open
    // failure gives two, because the rule would not help there.
    const std::vector<Case> cases{
        {HidOpenFailure::permissionDenied, "en",
         {"A transmitter is connected, but this user may not use it (permission denied).",
          "Install the udev rule for the transmitter (70-corvane.rules): the CORVANE Engine package installs it; when "
          "running from the sources, run \"sudo bash scripts/install-udev.sh\".",
          "Then unplug the transmitter's USB cable and plug it in again."}},
        {HidOpenFailure::permissionDenied, "ja",
         {QString::fromUtf8("送信機が接続されていますが、このユーザーには使用する権限がありません(permission denied)。"),
          QString::fromUtf8("送信機用のudevルール(70-corvane.rules)をインストールしてください。CORVANE Engineのパッケージが"
                            "インストールします。ソースから実行している場合は「sudo bash scripts/install-udev.sh」を実行して"
                            "ください。"),
          QString::fromUtf8("その後、送信機のUSBケーブルを抜いて、もう一度接続してください。")}},
        {HidOpenFailure::other, "en",
         {"A transmitter is connected, but it could not be opened.",
          "Then unplug the transmitter's USB cable and plug it in again."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(enumName(c.why).toStdString()) + " " + c.locale);
        services().state.locale.set(QString::fromLatin1(c.locale));
        backend().setOpenFails(path, true, c.why);
        // The failure is set before a monitor that is not yet running starts, so its first attempt
        // to open the device already fails. Later rounds only change the reason and let the
        // running monitor find it.
        if (!monitor->started()) monitor->start();
        run(2500);
        EXPECT_EQ(view->view(), DisconnectedView::noTransmitter);
        EXPECT_EQ(view->texts(), c.texts);
        EXPECT_FALSE(corvaneListManager().has(uuid)) << "not a known device before it answered";
    }
    // Back to English before the last check: it looks for an English sentence, which would be
    // absent in Japanese whatever the view showed.
    services().state.locale.set("en");
    backend().setOpenFails(path, false);
    run(4500);
    vm().selectCorvane(uuid);
    run(100);
    EXPECT_TRUE(corvaneListManager().has(uuid));
    EXPECT_TRUE(services().state.unopenableTransmitters.value().isEmpty());
    // contains() on a string list compares whole items, so the sentence has to match the view's
    // text exactly for this check to mean anything.
    EXPECT_FALSE(view->texts().contains("Then unplug the transmitter's USB cable and plug it in again."));
}

TEST_F(ControlDialogsTest, SpeakerAdviceOncePerRunAndNeverWithTheNoticeOff) {
    HomeTablet* home = openHome();
    Q_UNUSED(home);
    // Notice off: nothing, whatever happens.
    putRecord("adv", [](CorvaneModel& m) { m.model = Model::tkvrm20; });
    run(100);
    // Depth 1 is the home alone, so depth 2 further down means exactly one dialog.
    EXPECT_EQ(app->navigator()->depth(), 1);

    services().state.speakerSettingNotice.update(true);
    // Two record changes: one dialog.
    putRecord("adv", [](CorvaneModel& m) { m.model = Model::tkvrm20; m.volume = 3; });
    // Both changes are made before time runs on, so two triggers can be waiting at once. The
    // volumes 3 and 4 differ to make the second one a real change.
    putRecord("adv", [](CorvaneModel& m) { m.model = Model::tkvrm20; m.volume = 4; });
    run(100);
    ASSERT_EQ(topName(), "WindowsSpeakerSettingGuidanceDialog");
    EXPECT_EQ(app->navigator()->depth(), 2);
    auto* dialog = qobject_cast<WindowsSpeakerSettingGuidanceDialog*>(app->navigator()->currentRoute()->page());
    ASSERT_NE(dialog, nullptr);
    // A TK-VRM20 gets the TK-VRM20X picture with its note; its title names the TK-VRM20.
    EXPECT_EQ(dialog->shownPicture(), "images/070_001_windows_setting_vrm20xen.png");
    ASSERT_NE(dialog->noteLabel(), nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(),
              "When connecting to a PC, select \"Halvetra TK-VRM20(Game)\" as the \"Playback\" device.");
    // Tick, then untick: the notice stays on.
    dialog->doNotDisplayBox()->click();
    // The box is the inverse of the setting: ticked means the notice is off. It is written at the
    // click, without waiting for the OK button.
    EXPECT_FALSE(services().state.speakerSettingNotice.value());
    dialog->doNotDisplayBox()->click();
    EXPECT_TRUE(services().state.speakerSettingNotice.value());
    // The setting must reach the preferences store as well as the state, or the next start would
    // not know of it.
    EXPECT_EQ(prefs.getBool("speakerSettingNotice"), true);
    // The box's text ticks and unticks it too.
    ASSERT_NE(dialog->doNotDisplayLabel(), nullptr);
    click(dialog->doNotDisplayLabel());
    EXPECT_TRUE(dialog->doNotDisplayBox()->isChecked());
    EXPECT_FALSE(services().state.speakerSettingNotice.value());
    click(dialog->doNotDisplayLabel());
    EXPECT_FALSE(dialog->doNotDisplayBox()->isChecked());
    EXPECT_TRUE(services().state.speakerSettingNotice.value());
    // The notice is on again when the dialog closes. That matters for the last check: no second
    // advice can then only come from the once-per-run rule, not from the setting.
    click(dialog->okButton());
    EXPECT_EQ(app->navigator()->depth(), 1);
    // Not again in this run.
    putRecord("adv", [](CorvaneModel& m) { m.volume = 5; });
    run(100);
    EXPECT_EQ(app->navigator()->depth(), 1);
}

// Whatever room the window leaves, the advice's texts keep the height they need for their width, one under
// the other, above the buttons; the content scrolls each of them into view.
TEST_F(ControlDialogsTest, SpeakerAdviceTextsKeepTheirHeightAndScrollIntoView) {
    using D = WindowsSpeakerSettingGuidanceDialog;
    struct Case {
        QSize window;
        const char* lang;
        Model model;
    };
    const Case cases[] = {
        {{1280, 720}, "en", Model::tkvrm20x}, {{1280, 720}, "ja", Model::tkvrm40}, {{800, 600}, "en", Model::tkvrm20},
        {{800, 600}, "ja", Model::tkvrm20x},  {{1920, 1080}, "en", Model::tkvrm40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(c.window.width()).arg(c.window.height()).arg(c.lang).toStdString());
        services().state.locale.set(QString::fromLatin1(c.lang));
        putRecord("adv-room", [&](CorvaneModel& m) { m.model = c.model; });
        // Each round builds its own application and sets the window size before the dialog is
        // made, so that sizes derived from the window are right from the start.
        app = std::make_unique<MyApp>(QString(), appServices());
        app->resize(c.window);
        SizeExtension::setWindowSize(QSizeF(c.window));
        app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        // The dialog is pushed directly, so neither the notice setting nor the once-per-run rule
        // can keep it away in later rounds.
        app->navigator()->showDialog([this] { return new D(controlOf(services())); });
        clock->runPending();
        QApplication::processEvents();
        auto* dialog = qobject_cast<D*>(app->navigator()->currentRoute()->page());
        ASSERT_NE(dialog, nullptr);
        MyDialog* frame = dialog->frame();
        QScrollArea* scroll = frame->contentScroll();
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(app->rect().contains(QRect(dialog->mapTo(app.get(), QPoint()), dialog->size())));

        // A label can be null, as the note is not there for every model; both loops skip it. A
        // label lower than heightForWidth() at its own width would cut off wrapped lines.
        for (QLabel* l : {dialog->titleLabel(), dialog->noteLabel(), dialog->doNotDisplayLabel(), dialog->changeLaterLabel()}) {
            if (!l) continue;
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
        }
        // QRect::bottom() is the last row inside: a label at y 20 with height 10 ends at 29, so
        // the next one may start at 30. Both positions count from the parent, so the comparison
        // holds only while the labels share one.
        EXPECT_GT(dialog->changeLaterLabel()->y(), dialog->doNotDisplayLabel()->geometry().bottom());
        EXPECT_LE(scroll->geometry().bottom(), frame->buttonBar()->y());
        // The list's type is spelled out because it mixes labels with the check box, and no common
        // element type could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{dialog->noteLabel(), dialog->doNotDisplayBox(), dialog->changeLaterLabel()}) {
            if (!w) continue;
            // With margins of 0 the area scrolls just far enough, so the check below has no slack:
            // the widget must fit into the viewport whole.
            scroll->ensureWidgetVisible(w, 0, 0);
            QApplication::processEvents();
            EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(w->mapTo(scroll->viewport(), QPoint()), w->size())))
                << w->objectName().toStdString();
        }
        // The window goes before the next round changes the locale and the record, so those
        // changes do not reach the old dialog.
        app.reset();
    }
    services().state.locale.set(QStringLiteral("en"));
}

TEST_F(ControlDialogsTest, FirstFrameStepDoesNothingOnceThePageIsGone) {
    app = std::make_unique<MyApp>(QString());
    putRecord("gone", {});
    services().state.speakerSettingNotice.update(true);
    const int depth = app->navigator()->depth();
    // The page is deleted before the scheduler runs, so any first-frame step it queued comes due
    // after its end. That step must neither touch the page nor open a dialog.
    delete new tablet::ControlScreen(services());
    clock->runPending();
    EXPECT_EQ(app->navigator()->depth(), depth);
    // The once-per-run mark must stay unset too, or a page that never showed the advice would use
    // it up for the next one.
    EXPECT_FALSE(services().globalState.speakerSettingDialogShown);
    // A page that is still there shows the advice after its first frame.
    auto page = std::make_unique<tablet::ControlScreen>(services());
    clock->runPending();
    EXPECT_EQ(app->navigator()->depth(), depth + 1);
    EXPECT_TRUE(services().globalState.speakerSettingDialogShown);
}

TEST_F(ControlDialogsTest, SpeakerAdvicePictures) {
    using D = WindowsSpeakerSettingGuidanceDialog;
    // Only "ja" selects the Japanese picture; another language such as "fr" falls back to the
    // English one of the same model.
    EXPECT_EQ(D::picturePath(Model::tkvrm40, "ja"), "images/067_001_windows_setting_vrm40ja.png");
    EXPECT_EQ(D::picturePath(Model::tkvrm40, "en"), "images/068_001_windows_setting_vrm40en.png");
    EXPECT_EQ(D::picturePath(Model::tkvrm20x, "ja"), "images/069_001_windows_setting_vrm20xja.png");
    EXPECT_EQ(D::picturePath(Model::tkvrm20x, "fr"), "images/070_001_windows_setting_vrm20xen.png");
    EXPECT_FALSE(D::usesVrm20xPictures(Model::tkvrm40));
}

TEST_F(ControlDialogsTest, WindowCloseReturnsOrEndsWithCodeZeroAndTheSettingsOnDisk) {
    HomeTablet* home = openHome();
    QTemporaryDir dir;
    QSettingsPreferencesStore disk(dir.filePath("prefs.ini"));
    // The exit flushes the current store, so the file-backed one has to be in place before the
    // dialog is used.
    setPreferencesStore(&disk);
    disk.setBool("speakerSettingNotice", false);
    int exits = 0, code = -1;
    // The replacement holds references to this test's local counters, so it must be taken out
    // again before they go out of scope.
    OnWindowCloseDialog::exitFunction() = [&](int c) {
        ++exits;
        code = c;
        exitApplication(c);  // what the application runs: flush the store, leave the event loop
    };
    OnWindowCloseDialog::show(home);
    ASSERT_EQ(topName(), "OnWindowCloseDialog");
    auto* d = qobject_cast<OnWindowCloseDialog*>(app->navigator()->currentRoute()->page());
    click(d->returnButton());
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_EQ(exits, 0);
    OnWindowCloseDialog::show(home);
    // The second show() makes a new route, so the dialog is fetched anew; the pointer from the
    // first one belongs to a page that was closed.
    d = qobject_cast<OnWindowCloseDialog*>(app->navigator()->currentRoute()->page());
    click(d->exitButton());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(code, 0);
    // Reading the file itself, not the store, proves that the setting was written out by the exit
    // and not merely held in memory.
    QFile f(dir.filePath("prefs.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("speakerSettingNotice=false"));
    OnWindowCloseDialog::exitFunction() = [](int c) { exitApplication(c); };
    // `disk` is local and ends with the test, so the fixture's store takes its place again.
    setPreferencesStore(&prefs);
}

}  // namespace
