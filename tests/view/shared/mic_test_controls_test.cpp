// The microphone-test card with the shared fake recorder and player on the fake clock: which buttons are
// enabled in which stage, the Duskmire button faces by pixel probe, the progress label, the failed start,
// and playback on the target selector with its question, its one-second checks and its hint; the rights
// line test and its slot.
#include <QLabel>
#include <QSignalSpy>

#include "model/corvane_status.h"
#include "model/device_feature_config.h"
#include "model/device_settings.h"
#include "services/fake_audio_services.h"
#include "services/mic_test/mic_test_service.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/shared/control_fixture.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_dialogs.h"
#include "view/shared/mic_test_playback.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/mic_test_widgets.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"

namespace {
// The result is ready and has its neck speaker connected, so by default both connection conditions
// of the rights line hold and a table row varies only model and region. A row that needs a broken
// connection copies such a model and changes one field.
CorvaneModel device(Model model, Region region = Region::common) {
    CorvaneModel m;
    m.model = model;
    m.region = region;
    m.neckspeakerConnected = true;
    m.transmitterConnectionState = QorConnectionState::ready;
    return m;
}
}  // namespace

// The service is real and only its recorder and player are fakes, so a click runs through the card
// and the service to a fake. Tests then read the outcome from the service's stage, the fakes'
// counters, the bars collected in `host` and the commands sent. Except for the rights-line slot
// test, each test calls build() first, because the pointers below are null until then.
class MicTestCardTest : public ControlFixture {
protected:
    // `rec` and `play` only observe: the service owns both fakes, so the pointers are valid just
    // as long as `service` is.
    FakeRecordService* rec = nullptr;
    FakePlayService* play = nullptr;
    std::unique_ptr<MicTestService> service;
    MicTestCard* card = nullptr;

    // `change` edits the device record before the card exists, so the card starts from the state
    // the test wants. Left empty, it keeps the fixture's usual device.
    void build(const std::function<void(CorvaneModel&)>& change = {}) {
        auto r = std::make_unique<FakeRecordService>();
        auto p = std::make_unique<FakePlayService>();
        // Both raw pointers are taken before the moves below, since r and p are null once the
        // service has taken them over.
        rec = r.get();
        play = p.get();
        service = std::make_unique<MicTestService>(std::move(r), std::move(p));
        makeDevice(change);
        card = hostWidget(new MicTestCard(micTestOf(services(service.get())), page));
    }
    void TearDown() override {
        // The card goes while the service it works on still lives, as `service` is destroyed only
        // with the fixture. A test that deletes the page has deleted the card with it and must set
        // `card` to null, or this would delete it twice.
        if (card) delete card;
        ControlFixture::TearDown();
    }
    ProcessingState stage() { return service->value().stage; }
    // A take the recorder did not keep whole ends in `initial` (nothing to play).
    void recordAndStop(ProcessingState after = ProcessingState::stop) {
        // Needs a stage in which Record is enabled, `initial` or `stop`. A failed ASSERT here
        // leaves only this helper, and the calling test runs on.
        click(card->recordButton());
        ASSERT_EQ(stage(), ProcessingState::recording);
        clock->advance(Millis(2000));
        click(card->playStopButton());
        ASSERT_EQ(stage(), after);
    }
};

TEST_F(MicTestCardTest, ButtonsEnabledByStage) {
    build();
    EXPECT_EQ(card->height(), int(std::lround(SizeExtension::wMax(120))));
    EXPECT_EQ(card->recordButton()->size(),
              QSize(int(std::lround(SizeExtension::wMax(70))), int(std::lround(SizeExtension::wMax(40)))));
    struct Seen {
        ProcessingState stage;
        bool record, playStop;
    };
    // Settles before reading, so that the buttons have followed the stage change made by the click
    // just before.
    auto check = [&](const char* when, Seen s) {
        settle();
        EXPECT_EQ(stage(), s.stage) << when;
        EXPECT_EQ(card->recordButton()->isEnabled(), s.record) << when;
        EXPECT_EQ(card->playStopButton()->isEnabled(), s.playStop) << when;
    };
    check("initial", {ProcessingState::initial, true, false});
    click(card->recordButton());
    check("recording", {ProcessingState::recording, false, true});
    // Comparing the whole list checks two things: the input asked for by name, and that a single
    // click made a single start.
    EXPECT_EQ(rec->startedWith, std::vector<QString>{"Halvetra TK-VRM40 (Chat)"});
    // 3400 ms is three whole seconds and a rest that the label drops, hence 0:03.
    clock->advance(Millis(3400));
    settle();
    EXPECT_EQ(card->progress()->label(), QStringLiteral("0:03"));
    click(card->playStopButton());
    check("stopped", {ProcessingState::stop, true, true});
    EXPECT_EQ(rec->stops, 1);
    click(card->playStopButton());  // selector already USB: plays at once
    check("playing", {ProcessingState::playing, false, true});
    EXPECT_EQ(play->starts, 1);
    // Stopping playback leads back to `stop` and not to `initial`: the take is kept, so it can be
    // played again or replaced by a new one.
    click(card->playStopButton());
    check("stopped again", {ProcessingState::stop, true, true});
}

TEST_F(MicTestCardTest, FailedStartOverUsbIsReported) {
    build();
    // The failure reason stays at the fake's default, which the card words as a missing
    // microphone.
    rec->result = false;
    click(card->recordButton());
    auto* d = topAs<MySimpleDialog>();
    ASSERT_TRUE(d);
    // Heading and explanation are separate labels, so the texts of all labels are gathered and
    // each is looked up in the list.
    const QList<QLabel*> labels = d->findChildren<QLabel*>();
    QStringList texts;
    for (auto* l : labels) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Unable to start recording.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("No microphone was found. Please check the transmitter connection.")));
    click(d->okButton());
    EXPECT_EQ(top(), page.data());

    // The page gone while the start is pending: no dialog.
    rec->holdStart = true;
    // The start is now held open in the fake, and `result` is still false, so its late answer
    // would normally open the failure dialog.
    click(card->recordButton());
    delete page.data();
    // The card was a child of the page and is already gone; null keeps TearDown from deleting it
    // again.
    card = nullptr;
    // Delivers the held answer after the card's end. The callback must notice that and neither
    // touch the card nor push a dialog.
    rec->pendingStart();
    settle();
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_FALSE(topAs<MySimpleDialog>());
}

TEST_F(MicTestCardTest, AFileThatCannotBeMadeIsNotReportedAsAMissingMicrophone) {
    // The heading is the same for each reason and only the explanation differs, so each row pairs
    // a reason with its explanation.
    const std::pair<RecordStartFailure, const char*> cases[] = {
        {RecordStartFailure::noInput, "No microphone was found. Please check the transmitter connection."},
        {RecordStartFailure::cannotSave, "The recording could not be saved. Please check that your Documents folder "
                                         "can be written to and has free space."},
        {RecordStartFailure::noAudioModule,
         "The app's audio module is missing, so nothing can be recorded. Please reinstall CORVANE Engine."},
    };
    build();
    rec->result = false;
    for (const auto& [failure, text] : cases) {
        SCOPED_TRACE(text);
        rec->failure = failure;
        click(card->recordButton());
        auto* d = topAs<MySimpleDialog>();
        ASSERT_TRUE(d);
        QStringList texts;
        for (auto* l : d->findChildren<QLabel*>()) texts << l->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Unable to start recording.")));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << texts.join(" | ").toStdString();
        // One card serves all the rows, so the dialog has to close before the next row can click
        // Record again.
        click(d->okButton());
    }
}

// A take that could not be kept, or a playback copy that could not be written, is told on the message bar in
// the page's language; a lost take is not offered for playback.
TEST_F(MicTestCardTest, ATakeOrCopyThatCouldNotBeWrittenIsToldAndALostTakeNotOffered) {
    const QString en = QStringLiteral(
        "The recording could not be saved. Please check that your Documents folder can be written to and has free "
        "space.");
    // The playback copy that found no room: the take was recorded, it only cannot be played now.
    const QString jaNotPlayable = QStringLiteral(
        "録音はできましたが、再生できません。ドキュメントフォルダにもアプリのフォルダにも再生用のコピーを書き込めませんでした。空き容量を確保してから、もう一度再生してください。");
    build();
    // With `kept` false the recorder reports at the stop that the take was lost, which sends the
    // stage to `initial` instead of `stop`.
    rec->kept = false;
    // Cleared so that the exact comparison below counts only the bars of this take.
    host.clear();
    recordAndStop(ProcessingState::initial);
    settle();
    EXPECT_EQ(stage(), ProcessingState::initial);
    EXPECT_TRUE(card->recordButton()->isEnabled());
    EXPECT_FALSE(card->playStopButton()->isEnabled()) << "nothing to play";
    ASSERT_EQ(host.texts(), QStringList{en});
    EXPECT_EQ(host.shown[0].durationS, 5);
    EXPECT_EQ(top(), page.data()) << "a bar, no dialog";

    // A good take on the same card straight after the lost one shows that the failure leaves
    // nothing blocked.
    rec->kept = true;
    recordAndStop();

    // The language changes after the card was built, so the expected Japanese bar also proves that
    // the text is chosen when it is shown and not when the card is made.
    services().state.locale.set("ja");
    // Unlike a lost take, a failed playback start leaves the stage at `stop`, because the
    // recording itself is intact.
    play->startFails = true;
    host.clear();
    click(card->playStopButton());
    settle();
    EXPECT_EQ(stage(), ProcessingState::stop);
    EXPECT_TRUE(card->playStopButton()->isEnabled()) << "the take is still there for another try";
    EXPECT_EQ(host.texts(), QStringList{jaNotPlayable});
    services().state.locale.set("en");
}

TEST_F(MicTestCardTest, SelectorOnTargetPlaysAtOnceWithTheHint) {
    // Both fields matter. The USB selector is the playback target, so there is no question and no
    // selector request; together with Bluetooth chat it calls for the hint.
    build([](CorvaneModel& m) {
        m.selector = Selector::usb;
        m.currentChatSelector = ChatSelector::bluetooth;
    });
    recordAndStop();
    host.clear();
    click(card->playStopButton());
    EXPECT_EQ(play->starts, 1);
    EXPECT_EQ(top(), page.data()) << "no question";
    // An ASSERT, since shown[0] is read next and must exist.
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, QStringLiteral("If you cannot hear the playback sound, please change your speaker "
                                                 "output device from Halvetra TK-VRM40(Chat) to (Game)."));
    EXPECT_EQ(host.shown[0].durationS, 5);
    EXPECT_EQ(sent(EnmCommand::setSelectorRequest), 0);
}

TEST(MicTestPlayback, HintRuleAndModelNames) {
    // Only the TK-VRM20X carries its region in the name: Lumenfall adds -LM, Duskmire adds -DK and
    // common adds nothing. The other models ignore the region, so a Duskmire TK-VRM20 is still
    // plain TK-VRM20.
    struct Name {
        Model model;
        Region region;
        const char* name;
    } names[] = {
        {Model::tkvrm20, Region::common, "TK-VRM20"},         {Model::tkvrm20, Region::duskmire, "TK-VRM20"},
        {Model::tkvrm40, Region::lumenfall, "TK-VRM40"},      {Model::tkvrm20x, Region::lumenfall, "TK-VRM20X-LM"},
        {Model::tkvrm20x, Region::duskmire, "TK-VRM20X-DK"}, {Model::tkvrm20x, Region::common, "TK-VRM20X"},
    };
    for (const auto& n : names) EXPECT_EQ(MicTestPlayback::modelName(device(n.model, n.region)), QString(n.name));
    EXPECT_EQ(MicTestPlayback::selectorName(Selector::usb), QStringLiteral("USB"));
    EXPECT_EQ(MicTestPlayback::selectorName(Selector::bluetooth), QStringLiteral("Bluetooth"));
}

TEST_F(MicTestCardTest, HintOnlyWithUsbSelectorAndBluetoothChat) {
    // The selector is on USB here too, so playback starts at once, but with USB chat half of the
    // hint's condition is missing and no bar appears.
    build([](CorvaneModel& m) { m.currentChatSelector = ChatSelector::usbChat; });
    recordAndStop();
    host.clear();
    click(card->playStopButton());
    EXPECT_EQ(play->starts, 1);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(MicTestCardTest, DifferingSelectorThenOkPlaysAtTheFirstCheck) {
    build([](CorvaneModel& m) { m.selector = Selector::hdmi; });
    recordAndStop();
    click(card->playStopButton());
    auto* q = topAs<MicTestSelectorChangeDialog>();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), QStringLiteral("Playback recorded audio"));
    EXPECT_EQ(q->message(), QStringLiteral("Would you like to change the selector to USB and start to playback?"));
    click(q->positiveButton());
    ASSERT_EQ(sent(EnmCommand::setSelectorRequest), 1);
    // The record reads USB as soon as OK is pressed, before any report from the device. Playback
    // still waits for the first check, one second later.
    EXPECT_EQ(current()->selector, Selector::usb);
    EXPECT_EQ(play->starts, 0) << "not before the first check";
    // 999 ms and then 1 ms pin the first check to exactly 1000 ms.
    clock->advance(Millis(999));
    EXPECT_EQ(play->starts, 0);
    clock->advance(Millis(1));
    EXPECT_EQ(play->starts, 1);
    EXPECT_EQ(stage(), ProcessingState::playing);
}

TEST_F(MicTestCardTest, ElevenChecksThenSilence) {
    build([](CorvaneModel& m) { m.selector = Selector::hdmi; });
    recordAndStop();
    // The device keeps reporting HDMI; it reports USB only after the eleventh check (at 11 s): nothing plays.
    click(card->playStopButton());
    click(topAs<MicTestSelectorChangeDialog>()->positiveButton());
    // OK has already set the record to USB, so without this report the first check would find the
    // target reached and play.
    vm->events().onNotifyStatus(kA, CorvaneStatusSetting(device_settings::selector, int(Selector::hdmi)));
    // At 11.5 s all eleven checks, at 1 s to 11 s, have seen HDMI. The USB report that follows
    // comes too late, and the further 20 s would expose a twelfth check.
    clock->advance(Millis(11500));
    vm->events().onNotifyStatus(kA, CorvaneStatusSetting(device_settings::selector, int(Selector::usb)));
    host.clear();
    clock->advance(Millis(20000));
    EXPECT_EQ(play->starts, 0);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(top(), page.data());

    // The eleventh check still counts: USB reported at 10.5 s plays at 11 s.
    vm->events().onNotifyStatus(kA, CorvaneStatusSetting(device_settings::selector, int(Selector::hdmi)));
    // The record has to read HDMI again by now, or the next click would play at once without
    // asking.
    settle();
    click(card->playStopButton());
    click(topAs<MicTestSelectorChangeDialog>()->positiveButton());
    vm->events().onNotifyStatus(kA, CorvaneStatusSetting(device_settings::selector, int(Selector::hdmi)));
    // The ten checks up to 10 s see HDMI. USB arrives at 10.5 s, nothing has played by 10.9 s, and
    // the last 100 ms reach the eleventh check at 11 s.
    clock->advance(Millis(10500));
    vm->events().onNotifyStatus(kA, CorvaneStatusSetting(device_settings::selector, int(Selector::usb)));
    clock->advance(Millis(400));
    EXPECT_EQ(play->starts, 0);
    clock->advance(Millis(100));
    EXPECT_EQ(play->starts, 1);
}

TEST_F(MicTestCardTest, CancelAndPageGone) {
    build([](CorvaneModel& m) { m.selector = Selector::tv; });
    recordAndStop();
    click(card->playStopButton());
    click(topAs<MicTestSelectorChangeDialog>()->negativeButton());
    // Five seconds would cover several checks, so a cancelled question that had started them
    // anyway would show here.
    clock->advance(Millis(5000));
    EXPECT_EQ(sent(EnmCommand::setSelectorRequest), 0);
    EXPECT_EQ(current()->selector, Selector::tv);
    EXPECT_EQ(play->starts, 0);

    // Confirmed, then the page goes before the first check: nothing plays.
    click(card->playStopButton());
    click(topAs<MicTestSelectorChangeDialog>()->positiveButton());
    // The count is one in total: the cancelled question sent nothing and the confirmed one sent a
    // single request.
    EXPECT_EQ(sent(EnmCommand::setSelectorRequest), 1);
    delete page.data();
    card = nullptr;
    // The record already reads USB, so any check that outlived the page would have started
    // playback within these three seconds.
    clock->advance(Millis(3000));
    EXPECT_EQ(play->starts, 0);
}

TEST_F(MicTestCardTest, QuestionClosesWhenTheDeviceGoes) {
    build([](CorvaneModel& m) { m.selector = Selector::hdmi; });
    recordAndStop();
    click(card->playStopButton());
    ASSERT_TRUE(topAs<MicTestSelectorChangeDialog>());
    // The question closes without an answer, which must count as a refusal: no request is sent and
    // no checks begin.
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    settle();
    EXPECT_EQ(top(), page.data());
    clock->advance(Millis(3000));
    EXPECT_EQ(sent(EnmCommand::setSelectorRequest), 0);
    EXPECT_EQ(play->starts, 0);
}

TEST(MicTestDialogs, NotConnectedNoticeHasItsOwnOkButton) {
    BluetoothClassicNotConnectedDialog d(QStringLiteral("Connect first."));
    ASSERT_TRUE(d.okButton());
    EXPECT_EQ(d.okButton(), d.leftElement());
    EXPECT_EQ(d.okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(d.isAncestorOf(d.okButton()));
    // The spy has to be connected before the click, because it records only signals emitted after
    // its creation.
    QSignalSpy closed(&d, &MyDialog::resultReady);
    d.okButton()->click();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<QVariant>(), QVariant(true));
}

TEST(MicTestWidgets, ProgressLabelAndBar) {
    // The bar is full at 10 s, so 999 ms gives 0.0999. Past that the fraction stays at 1.0 while
    // the label counts on, 0:12 for 12000 ms. A negative time counts as zero in both. The label
    // cuts to whole seconds, so 9999 ms is 0:09.
    struct Case {
        int ms;
        const char* label;
        double fraction;
    } cases[] = {{0, "0:00", 0.0},      {999, "0:00", 0.0999}, {9999, "0:09", 0.9999},
                 {10000, "0:10", 1.0}, {12000, "0:12", 1.0},  {-50, "0:00", 0.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MicTestWidgets::progressLabel(c.ms), QString(c.label)) << c.ms;
        EXPECT_DOUBLE_EQ(MicTestWidgets::progressFraction(c.ms), c.fraction) << c.ms;
    }
    EXPECT_EQ(toString(MicTestButtonType::record), QStringLiteral("MicTestButtonType.record"));
    EXPECT_EQ(toString(MicTestButtonType::playStop), QStringLiteral("MicTestButtonType.playStop"));
}

TEST(MicTestWidgets, ProgressBarPaintsTheFilledPart) {
    SizeExtension::setWindowSize(QSizeF(1024, 768));
    // 5000 ms is half of the ten-second scale, so at a width of 200 the fill ends near x = 100,
    // and the probes at 50 and 150 lie well inside either part.
    std::unique_ptr<QWidget> w(MicTestWidgets::progressIndicator(5000));
    w->resize(200, w->sizeHint().height());
    const QImage img = w->grab().toImage();
    EXPECT_EQ(img.pixelColor(50, 1).rgb(), look().myColorPrimary().rgb()) << "filled up to half";
    EXPECT_NE(img.pixelColor(150, 1).rgb(), look().myColorPrimary().rgb());
    EXPECT_GT(img.pixelColor(150, 2).alpha(), 0) << "the thin line under the rest";
    // Row 0 is transparent where row 2 is painted: the unfilled part is a line lower than the bar
    // itself.
    EXPECT_EQ(img.pixelColor(150, 0).alpha(), 0);
}

TEST(MicTestWidgets, ButtonContentByTheme) {
    const CorvaneModel plain = device(Model::tkvrm40);
    const CorvaneModel dk = device(Model::tkvrm20x, Region::duskmire);
    // The expected Duskmire rows hold only if the feature table grants this model the theme, so a
    // change there stops the test here and not in a confusing row.
    ASSERT_TRUE(DeviceFeatureConfig::isFeatureSupported(dk, DeviceFeatureKind::duskmireTheme));
    using T = MicTestButtonType;
    using S = ProcessingState;
    using W = MicTestWidgets;
    // In the rows for the Duskmire device both flags are true in just those stages where the
    // button can be pressed: Record in `initial` and `stop`, play/stop in all but `initial`. For
    // the plain device they stay false. The play/stop picture depends on the stage alone,
    // `running` while something records or plays.
    struct Case {
        const CorvaneModel* model;
        T type;
        S stage;
        MicTestButtonContent content;
    } cases[] = {
        {&plain, T::record, S::recording, {false, W::microphone, false}},
        {&plain, T::playStop, S::initial, {false, W::playback, false}},
        {&plain, T::playStop, S::stop, {false, W::playback, false}},
        {&plain, T::playStop, S::playing, {false, W::running, false}},
        {&dk, T::record, S::initial, {true, W::microphone, true}},
        {&dk, T::record, S::stop, {true, W::microphone, true}},
        {&dk, T::record, S::recording, {false, W::microphone, false}},
        {&dk, T::playStop, S::initial, {false, W::playback, false}},
        {&dk, T::playStop, S::stop, {true, W::playback, true}},
        {&dk, T::playStop, S::recording, {true, W::running, true}},
        {&dk, T::playStop, S::playing, {true, W::running, true}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(W::_buildMicTestButtonContent(c.type, c.stage, *c.model) == c.content)
            << toString(c.type).toStdString() << " " << toString(c.stage).toStdString();
}

TEST(MicTestWidgets, DuskmireFacesByPixelProbe) {
    SizeExtension::setWindowSize(QSizeF(1024, 768));
    // The pictures come from the resources, which must be registered before a button is painted.
    ensureAssetResources();
    const CorvaneModel dk = device(Model::tkvrm20x, Region::duskmire);
    // An empty callback is what makes the button disabled; the stage is `initial` in both cases,
    // so the faces differ by button type and enabled state.
    auto grab = [&](MicTestButtonType t, bool enabled) {
        std::unique_ptr<ElevatedButton> b(MicTestWidgets::micTestButton(
            t, ProcessingState::initial, enabled ? std::function<void()>([] {}) : std::function<void()>(), dk));
        b->show();
        QApplication::processEvents();
        return b->grab().toImage();
    };
    // Record in stage initial: the edition face (its light stone colour) and a black microphone.
    const QImage rec = grab(MicTestButtonType::record, true);
    // Six pixels in from the left at half height lies beside the picture, so this reads the face
    // alone.
    const QColor corner = rec.pixelColor(6, rec.height() / 2);
    EXPECT_GT(corner.lightness(), 150) << "the edition background at the edge";
    // An eighth of the height above the centre, for example row 15 of 40, to land on the body of
    // the microphone.
    const QColor mic = rec.pixelColor(rec.width() / 2, rec.height() / 2 - rec.height() / 8);
    EXPECT_LT(mic.lightness(), 60) << "the microphone drawn in black";
    // The disabled play button in stage initial: the bare image, no stone face, a white triangle.
    const QImage playImg = grab(MicTestButtonType::playStop, false);
    const QColor playEdge = playImg.pixelColor(6, playImg.height() / 2);
    // Red minus blue measures warmth: the stone face has clearly more red, while a neutral grey
    // stays near zero whatever its brightness.
    EXPECT_GT(corner.red() - corner.blue(), 10) << "the warm stone of the edition face";
    EXPECT_LT(std::abs(playEdge.red() - playEdge.blue()), 6) << "no stone under the disabled button";
    EXPECT_GT(playImg.pixelColor(playImg.width() / 2, playImg.height() / 2).lightness(), 200)
        << "the playback image in its own colours";
}

TEST(RightsLine, Table) {
    struct Case {
        CorvaneModel model;
        bool shown;
        const char* what;
    };
    // The line needs four things at once: a TK-VRM20X, the Lumenfall region, a ready transmitter
    // and a connected neck speaker. Each row expected false breaks just one of them, so a failing
    // row points to the condition at fault.
    auto lm = device(Model::tkvrm20x, Region::lumenfall);
    auto notReady = lm;
    notReady.transmitterConnectionState = QorConnectionState::connected;
    auto noNeck = lm;
    noNeck.neckspeakerConnected = false;
    const Case cases[] = {
        {lm, true, "a ready Lumenfall edition"},
        {notReady, false, "connected but not ready"},
        {noNeck, false, "no neck speaker"},
        {device(Model::tkvrm20x, Region::duskmire), false, "Duskmire"},
        {device(Model::tkvrm20x), false, "common edition"},
        {device(Model::tkvrm40, Region::lumenfall), false, "not a TK-VRM20X"},
    };
    for (const auto& c : cases) EXPECT_EQ(isRightsLineShown(c.model), c.shown) << c.what;
}

TEST_F(MicTestCardTest, RightsLineSlotFollowsTheRecord) {
    // Calls makeDevice directly, as the slot needs only the view model. `service` and `card` stay
    // null, so stage() must not be used here.
    makeDevice([](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::lumenfall;
    });
    auto* slot = hostWidget(new RightsLineSlot(*vm));
    EXPECT_TRUE(slot->shown());
    EXPECT_TRUE(slot->isVisible());
    // The slot was built while the line was due, so hiding it now proves that it follows later
    // changes and does not decide once at construction.
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    settle();
    EXPECT_FALSE(slot->shown());
    EXPECT_FALSE(slot->isVisible());
}
