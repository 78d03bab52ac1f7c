// The phone control page against virtual transmitters through the process-wide view-model: drags and flips
// send one request per change of the rounded value, device notifications move the controls and send nothing
// back, the cards by model, the small cards' labels, the status row that keeps its place, the power-off
// question and the playback advice after the first frame and on record changes.
#include <QLabel>

#include "model/corvane_device.h"
#include "phone_control_fixture.h"
#include "view/common/my_switch.h"
#include "view/common/my_tooltip.h"
#include "view/phone/phone_control_mic_test_card.h"
#include "view/phone/phone_control_status_row.h"
#include "view/phone/phone_eq_card.h"
#include "view/phone/phone_small_cards.h"
#include "view/shared/eq_mobile_card_title.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/qor_selector.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"

namespace {

using Profile = VirtualTransmitter::Profile;

// Two ways of feeding the page are used: connect brings up a virtual transmitter whose received
// requests can be counted, and putRecord hands the view-model a record directly when only the
// display matters. Each test then reads the widgets through the page's accessors. Changes need run
// or settle before they are checked wherever timers or queued events are involved. Sizes are
// compared with SizeExtension, which openPage sets to the window's size, so expected values must
// be worked out after the page is opened.
class PhoneControlScreenTest : public PhoneControlFixture {};

TEST_F(PhoneControlScreenTest, DragsSendOnePerRoundedChangeAndDeviceChangesSendNothing) {
    auto dev = connect(Profile::vrm40, "PH-40");
    auto* page = openPage();
    ASSERT_TRUE(page->connectedContent()->isVisible());
    EXPECT_FALSE(page->volumeCard()->isTablet()) << "a 414-wide window is no tablet";

    // Drops the requests that connecting has caused, so that the list below holds the drag's
    // alone.
    dev->clearRecord();
    // From 8, the step to 8.4 still rounds to 8 and sends nothing; 8.8 sends 9, 9.3 is 9 again,
    // 10.1 sends 10, 10.6 sends 11, 11.2 is 11 again and 12 sends 12. The release at 12 adds no
    // request.
    drag(page->volumeCard()->slider(), 8, {8.4, 8.8, 9.3, 10.1, 10.6, 11.2, 12});
    EXPECT_EQ(payloads(*dev, 0x22), (std::vector<int>{9, 10, 11, 12}));

    // A repeated value is sent once, as the bass level's second 5 shows, but a value returned to
    // is sent again: the volume balance goes 7, 8, 7 and sends 7 twice. The comparison is with the
    // last value, not with all those sent before.
    struct Case {
        PhoneSmallSliderCard* card;
        int code;
        double from;
        std::vector<double> along;
        std::vector<int> sent;
    } cases[] = {
        {page->bassLevelCard(), 0x2C, 3, {4, 5, 5}, {4, 5}},
        {page->speakerBalanceCard(), 0x28, 3, {2, 1, 0}, {2, 1, 0}},
        {page->volumeBalanceCard(), 0x57, 5, {6, 7, 8, 7}, {6, 7, 8, 7}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.card->objectName().toStdString());
        ASSERT_TRUE(c.card->isVisible());
        // The drag presses at the case's start value, so the thumb has to be there or the press
        // itself would already change the value.
        ASSERT_EQ(c.card->slider()->value(), c.from);
        dev->clearRecord();
        drag(c.card->slider(), c.from, c.along);
        EXPECT_EQ(payloads(*dev, c.code), c.sent);
    }
    dev->clearRecord();
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      page->virtualSurroundCard()->switchControl()->mapTo(app.get(),
                          page->virtualSurroundCard()->switchControl()->rect().center()));
    run(100);
    EXPECT_EQ(payloads(*dev, 0x3A), (std::vector<int>{0}));

    // What the device reports moves the controls and goes nowhere.
    dev->clearRecord();
    // The labels count from the middle of each range: a speaker balance of 1 is two steps from 3
    // and reads +2, and a volume balance of 8 is three steps beyond 5 and lowers the sound side to
    // -3.
    dev->changeVolume(5);
    dev->notify(0x45, {1});
    dev->notify(0x47, {4});
    dev->notify(0x59, {8});
    dev->notifyStatus(0x80, {1});
    run(300);
    EXPECT_EQ(page->volumeCard()->slider()->value(), 5.0);
    EXPECT_EQ(page->speakerBalanceCard()->shownLabel(), "+2");
    EXPECT_EQ(page->bassLevelCard()->shownLabel(), "4");
    EXPECT_EQ(page->volumeBalanceCard()->leftEndLabel()->text(), "Sound -3");
    // Moving a slider from a notification must not pass for a user's drag; if it did, the value
    // would be echoed to the device and be counted here.
    for (int code : {0x22, 0x28, 0x2A, 0x2C, 0x3A, 0x4A, 0x57}) EXPECT_EQ(dev->count(code), 0) << code;
}

TEST_F(PhoneControlScreenTest, ChatVolumeOfATkVrm20SendsEachStepOnce) {
    auto dev = connect(Profile::vrm20);
    auto* page = openPage();
    ASSERT_TRUE(page->chatVolumeCard()->isVisible());
    // The start is read from the slider, so the steps are relative to whatever the device
    // reported.
    const double from = page->chatVolumeCard()->slider()->value();
    dev->clearRecord();
    // The middle step of 1.2 rounds to the same value as the step of 1 before it, which leaves two
    // requests for three moves.
    drag(page->chatVolumeCard()->slider(), from, {from + 1, from + 1.2, from + 2});
    std::vector<int> expected{int(from) + 1, int(from) + 2};
    EXPECT_EQ(payloads(*dev, 0x2A), expected);
}

TEST_F(PhoneControlScreenTest, CardsByModel) {
    auto* page = openPage();
    struct Case {
        const char* name;
        Model model;
        bool selector, chat, balance;
        // Cases that name no region get the common one.
        Region region = Region::common;
    } cases[] = {
        {"TK-VRM20", Model::tkvrm20, false, true, false},
        {"TK-VRM20X", Model::tkvrm20x, false, false, true},
        {"TK-VRM40", Model::tkvrm40, true, false, true},
        // The edition's theme comes with its own fonts; and back to the common theme.
        {"TK-VRM20X Duskmire", Model::tkvrm20x, false, false, true, Region::duskmire},
        {"TK-VRM40", Model::tkvrm40, true, false, true},
    };
    // All cases run on the one open page, so each also checks the change from the model before it,
    // with cards hidden and shown again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putRecord(QString::fromLatin1(c.name), [&](CorvaneModel& m) {
            m.model = c.model;
            m.region = c.region;
        });
        run(600);  // the theme's change
        settle();
        EXPECT_EQ(page->selector()->isVisible(), c.selector);
        EXPECT_TRUE(page->virtualSurroundCard()->isVisible());
        EXPECT_FALSE(page->virtualSurroundCard()->isTablet()) << "the phone layout always";
        EXPECT_EQ(page->chatVolumeCard()->isVisible(), c.chat);
        EXPECT_EQ(page->volumeBalanceCard()->isVisible(), c.balance);
        // The order of the column: banner, selector, equaliser, volume, small cards, microphone test.
        EXPECT_LT(page->eqCard()->y(), page->volumeCard()->parentWidget()->y());
        // The volume card lies inside a wrapper, and y is relative to the parent; the wrapper's y
        // is the one that can be compared with the other cards'.
        EXPECT_LT(page->volumeCard()->parentWidget()->y(), page->speakerBalanceCard()->y());
        EXPECT_LT(page->speakerBalanceCard()->y(), page->virtualSurroundCard()->y());
        EXPECT_LT(page->virtualSurroundCard()->y(), page->micTestCard()->y());
        // Checked only where the selector is shown, as the position of a hidden one tells nothing.
        if (c.selector) { EXPECT_LT(page->selector()->y(), page->eqCard()->y()); }
        // The third row shares its width equally.
        const int shown = 1 + int(c.chat) + int(c.balance);
        // 32 is the two side margins together and 8 the gap between cards. For a column 414 wide
        // with two cards shown, each is (414 - 32 - 8) / 2 = 187 wide; the tolerance of 2 takes up
        // the rounding.
        EXPECT_NEAR(page->virtualSurroundCard()->width(), (page->connectedContent()->width() - 32 - 8 * (shown - 1)) / shown, 2);
        // After the switch of device the title is fitted to the card it stands in: the style's own size
        // where that fits, never size 8 with room to spare.
        const QLabel* title = page->virtualSurroundCard()->titleLabel();
        const QFont full = MyTextStyles::displayMedium().font();
        // What the title may use: the card's width without its inner margins and, where there is
        // an info icon, without the icon and a gap of 4.
        const int room = title->parentWidget()->width() - 2 * ControlCard::innerMargin -
                         (page->virtualSurroundCard()->infoIcon() ? page->virtualSurroundCard()->infoIcon()->sizeHint().width() + 4 : 0);
        if (QFontMetrics(full).horizontalAdvance(title->text()) <= room)
            EXPECT_EQ(title->font(), full) << "room " << room << " size " << title->font().pixelSize();
        else
            EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), room);
    }
}

TEST_F(PhoneControlScreenTest, SmallCardLabels) {
    auto* page = openPage();
    // Values are rounded before they are labelled. The speaker balance shows its distance from 3
    // with a plus on both sides, so 0 and 6 both read +3 and 2.4, rounded to 2, reads +1. The chat
    // volume is signed: 0.5 rounds to 1 and reads -2, while 4.4 rounds to 4 and reads +1.
    struct Case {
        double speakerBalance, bass, chat, volumeBalance;
        // The volume balance has a label at each end, and only the side turned away from is
        // lowered, by the distance from 5: 7 gives Sound -2 and Chat 0, 3 gives Sound 0 and Chat
        // -2. At 4.5, rounded to 5, both read 0.
        const char *balanceLabel, *bassLabel, *chatLabel, *sound, *chatSide;
    } cases[] = {
        {0, 1, 0, 0, "+3", "1", "-3", "Sound 0", "Chat -5"},
        {6, 5, 6, 10, "+3", "5", "+3", "Sound -5", "Chat 0"},
        {3, 3, 3, 5, "0", "3", "0", "Sound 0", "Chat 0"},
        {2.5, 2.5, 4.4, 7, "0", "3", "+1", "Sound -2", "Chat 0"},
        {2.4, 1.5, 0.5, 4.5, "+1", "2", "-2", "Sound 0", "Chat 0"},
        {1, 2, 5, 3, "+2", "2", "+2", "Sound 0", "Chat -2"},
        // Outside the ranges (device values): labelled as the sliders show them, at the middle.
        {6.5, 0.4, -0.6, 10.5, "0", "3", "0", "Sound 0", "Chat 0"},
        {-1, 7, 9, -3, "0", "3", "0", "Sound 0", "Chat 0"},
        {255, 255, 255, 255, "0", "3", "0", "Sound 0", "Chat 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speakerBalance);
        putRecord("labels", [&](CorvaneModel& m) {
            // This model hides the volume balance card, yet the card's labels are checked below:
            // hidden cards follow the record as well.
            m.model = Model::tkvrm20;
            m.speakerBalance = c.speakerBalance;
            m.bassLevel = c.bass;
            m.chatVolume = c.chat;
            m.volumeBalance = c.volumeBalance;
        });
        EXPECT_EQ(page->speakerBalanceCard()->shownLabel(), c.balanceLabel);
        EXPECT_EQ(page->bassLevelCard()->shownLabel(), c.bassLabel);
        EXPECT_EQ(page->chatVolumeCard()->shownLabel(), c.chatLabel);
        EXPECT_EQ(page->volumeBalanceCard()->leftEndLabel()->text(), c.sound);
        EXPECT_EQ(page->volumeBalanceCard()->rightEndLabel()->text(), c.chatSide);
        EXPECT_EQ(page->volumeBalanceCard()->shownLabel(), "") << "no label at the top right";
    }
    services().state.locale.set("ja");
    // The balance of 8 is three steps beyond the middle, so the sound side reads -3 in Japanese
    // too.
    putRecord("labels", [](CorvaneModel& m) { m.volumeBalance = 8; });
    EXPECT_EQ(page->volumeBalanceCard()->leftEndLabel()->text(), QString::fromUtf8("サウンド -3"));
    EXPECT_EQ(page->volumeBalanceCard()->titleLabel()->text(), QString::fromUtf8("音量バランス"));
    EXPECT_EQ(page->speakerBalanceCard()->titleLabel()->text(), QString::fromUtf8("スピーカーバランス"));
}

TEST_F(PhoneControlScreenTest, StatusRowAndHeaderKeepTheirPlaceWhenReadinessChanges) {
    auto* page = openPage();
    putRecord("status", [](CorvaneModel& m) {
        m.currentAudioChannel = AudioChannel::multi;
        m.batteryLevel = 50;
    });
    settle();
    PhoneControlStatusRow* row = page->statusRow();
    // The reference positions are taken while everything is shown. A layout normally gives a
    // hidden widget's space to its neighbours, so the comparisons in the loop fail if hiding the
    // battery or the badge lets anything shift.
    const QRect rowAt = row->geometry();
    const QRect batteryAt = row->battery()->geometry();
    const QRect headerAt = page->headerLayer()->geometry();
    const QRect badgeAt = row->badgeTooltip()->geometry();
    EXPECT_EQ(rowAt.height(), int(std::lround(SizeExtension::wMax(35))));
    // The 24 x 43 picture fills an upright box wMax(35) high, 18 from the right, and lies turned about its
    // centre: wMax(35) wide, 24/43 of that high.
    const double box = SizeExtension::wMax(35) * 24.0 / 43.0;
    // Width and height are exchanged against the upright box, because the picture lies on its
    // side.
    EXPECT_EQ(row->battery()->width(), int(std::lround(SizeExtension::wMax(35))));
    EXPECT_EQ(row->battery()->height(), int(std::lround(box)));
    // Turning about the centre leaves the centre where the upright box had it: 18 plus half the
    // box's width from the right. If wMax(35) came to 35, the box would be about 19.5 wide and the
    // centre about 27.8 from the right edge. The 0.5 is there because QRect's centre is worked out
    // from the last pixel inside, not from the outer edge.
    EXPECT_NEAR(row->battery()->geometry().center().x() + 0.5, row->width() - 18 - box / 2, 1.0);
    EXPECT_EQ(row->badgeTooltip()->x(), 16);
    EXPECT_TRUE(row->battery()->isVisible());
    EXPECT_TRUE(row->badgeTooltip()->isVisible());
    EXPECT_EQ(row->badgeLabel()->text(), "Multi");
    EXPECT_EQ(row->badgeTooltip()->message(), "A multi-channel audio source is being played.");
    EXPECT_EQ(row->badgeTooltip()->wait(), Millis(1000));
    EXPECT_TRUE(page->powerButton()->isVisible());

    // The battery needs both a connected neck speaker and a ready transmitter; the badge needs a
    // known channel besides. That is why the unknown channel hides the badge alone, and why a
    // transmitter that is merely connected hides both.
    struct Case {
        const char* name;
        bool neck;
        QorConnectionState state;
        AudioChannel channel;
        bool battery, badge;
        const char* text;
    } cases[] = {
        {"no neck speaker", false, QorConnectionState::ready, AudioChannel::two, false, false, ""},
        {"transmitter connecting", true, QorConnectionState::connected, AudioChannel::multi, false, false, ""},
        {"ready, 2ch", true, QorConnectionState::ready, AudioChannel::two, true, true, "2ch"},
        {"ready, unknown channel", true, QorConnectionState::ready, AudioChannel::unknown, true, false, ""},
        {"disconnected", false, QorConnectionState::disconnected, AudioChannel::multi, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putRecord("status", [&](CorvaneModel& m) {
            m.neckspeakerConnected = c.neck;
            m.transmitterConnectionState = c.state;
            m.currentAudioChannel = c.channel;
        });
        settle();
        EXPECT_EQ(row->geometry(), rowAt);
        EXPECT_EQ(row->battery()->geometry(), batteryAt);
        EXPECT_EQ(page->headerLayer()->geometry(), headerAt);
        EXPECT_EQ(row->battery()->isVisible(), c.battery);
        EXPECT_EQ(row->badgeTooltip()->isVisible(), c.badge);
        if (c.badge) {
            EXPECT_EQ(row->badgeLabel()->text(), c.text);
            // Only the corner is compared, since the badge may change its width with the text,
            // from "Multi" to "2ch".
            EXPECT_EQ(row->badgeTooltip()->geometry().topLeft(), badgeAt.topLeft());
            // One fixed message is enough, as the two-channel case is the only one in the table
            // that shows the badge.
            EXPECT_EQ(row->badgeTooltip()->message(), "Playing 2 channel audio.");
        }
        // The connected content and the disconnected screen take turns on this one condition, so
        // exactly one of them is visible in each case.
        const bool ready = c.neck && c.state == QorConnectionState::ready;
        EXPECT_EQ(page->powerButton()->isVisible(), ready);
        EXPECT_EQ(page->connectedContent()->isVisible(), ready);
        EXPECT_EQ(page->disconnectedScreen()->isVisible(), !ready);
        EXPECT_FALSE(page->disconnectedScreen()->isTablet());
    }
}

TEST_F(PhoneControlScreenTest, DropDownOnlyWithKnownDevices) {
    // Replaced before the page is opened, so the page never sees a known device in the first half.
    setKnownDevicesSourceForTesting([] { return std::vector<CorvaneModelPtr>{}; });
    auto* page = openPage();
    putRecord("none", [](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::disconnected; });
    settle();
    EXPECT_FALSE(page->dropdown()->isVisible());
    EXPECT_TRUE(page->disconnectedScreen()->isVisible());
    EXPECT_GT(page->disconnectedScreen()->y(), page->statusRow()->y());
    // The empty source is taken away before the next record is put, so that handling this record
    // finds the usual source again.
    setKnownDevicesSourceForTesting(nullptr);
    putRecord("one", {});
    settle();
    EXPECT_TRUE(page->dropdown()->isVisible());
    // Centred, with the power button at the top right, 8 from the top and 12 from the right.
    const QRect d = page->dropdown()->geometry();
    EXPECT_NEAR(d.center().x(), page->headerLayer()->width() / 2, 1);
    const QRect p = page->powerButton()->parentWidget()->geometry();
    EXPECT_EQ(p.y(), 8);
    // QRect's right is the last pixel inside the rectangle, hence the extra 1: in a header 414
    // wide, a button whose right is 401 leaves 414 - 401 - 1 = 12.
    EXPECT_EQ(page->headerLayer()->width() - p.right() - 1, 12);
    EXPECT_EQ(page->headerLayer()->height(), d.height() + 24);
}

TEST_F(PhoneControlScreenTest, PowerOffOnlyAfterOk) {
    auto dev = connect(Profile::vrm40, "PH-40");
    auto* page = openPage();
    auto* nav = app->navigator();
    auto* button = page->powerButton()->findChild<ElevatedButton*>();
    ASSERT_NE(button, nullptr);
    auto clickIt = [&](QWidget* w) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, w->mapTo(app.get(), w->rect().center()));
        settle();
    };
    auto dialogButton = [&](const char* name) {
        // Looked up in the page on top of the navigator at the time of the call, so it finds a
        // button only while the dialog is open. The question is opened twice, and each lookup is
        // made anew.
        return nav->currentRoute()->page()->findChild<ElevatedButton*>(QString::fromLatin1(name));
    };
    dev->clearRecord();
    clickIt(button);
    ASSERT_EQ(nav->currentRoute()->page()->objectName(), "ConfirmPowerOffDialog");
    clickIt(dialogButton("cancelButton"));
    run(100);
    // Cancelling closes the question without a request; the clock has run on by then, so a delayed
    // one would be counted too.
    EXPECT_EQ(dev->count(0x70), 0);
    clickIt(button);
    clickIt(dialogButton("okButton"));
    run(100);
    EXPECT_EQ(payloads(*dev, 0x70), (std::vector<int>{1}));
    // Sending the request does not itself change the record: the transmitter still counts as ready
    // here.
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::ready);
}

TEST_F(PhoneControlScreenTest, PlaybackAdviceAfterTheFirstFrameAndOnRecordChanges) {
    putRecord("adv", [](CorvaneModel& m) { m.model = Model::tkvrm20; });
    // Set before the page is opened, because the advice is decided right after its first frame.
    services().state.speakerSettingNotice.update(true);
    auto* page = openPage();
    Q_UNUSED(page);
    EXPECT_EQ(app->navigator()->currentRoute()->page()->objectName(), "WindowsSpeakerSettingGuidanceDialog");
    // The flag remembers that the advice has been shown. It outlives the window, so it is cleared
    // below before the second half can expect the dialog again.
    EXPECT_TRUE(services().globalState.speakerSettingDialogShown);
    // Closes the first window together with its open dialog, so the depths counted below start
    // from a new navigator.
    app.reset();

    // Not ready when the page opens: the advice comes with the record that makes it ready.
    services().globalState.speakerSettingDialogShown = false;
    putRecord("adv2", [](CorvaneModel& m) { m.neckspeakerConnected = false; });
    openPage();
    // A depth of 1 is the home page alone, with no dialog above it.
    EXPECT_EQ(app->navigator()->depth(), 1);
    putRecord("adv2", {});
    settle();
    EXPECT_EQ(app->navigator()->depth(), 2);
    EXPECT_EQ(app->navigator()->currentRoute()->page()->objectName(), "WindowsSpeakerSettingGuidanceDialog");
}

TEST_F(PhoneControlScreenTest, MicrophoneTestCardHeightAndButtons) {
    auto* page = openPage();
    putRecord("mic", {});
    settle();
    PhoneMicTestCard* card = page->micTestCard();
    // The height follows the window's scale: 72 design units at the phone size.
    EXPECT_EQ(card->height(), int(std::lround(SizeExtension::wMax(72))));
    EXPECT_EQ(card->titleLabel()->text(), "Microphone Test");
    ASSERT_TRUE(card->recordButton());
    ASSERT_TRUE(card->playStopButton());
    EXPECT_TRUE(card->recordButton()->isEnabled());
    EXPECT_FALSE(card->playStopButton()->isEnabled()) << "nothing recorded yet";
    // A tablet-sized window gives the taller card.
    auto* tall = openPage(QSize(700, 1000));
    // openPage has set the scale to 700 x 1000, so wMax(80) is worked out for the new window. It
    // has also replaced the first window, and the page and card taken from that one must not be
    // used any more.
    EXPECT_EQ(tall->micTestCard()->height(), int(std::lround(SizeExtension::wMax(80))));
    EXPECT_TRUE(tall->volumeCard()->isTablet());
}

// At the phone sizes, neither title row crowds what stands beside it: the front/rear label's text ends before
// the switch with a gap and starts after "Equalizer"; the volume balance's info icon stays above its slider.
TEST_F(PhoneControlScreenTest, TitleRowsKeepClearOfTheirNeighbours) {
    for (QSize size : {QSize(420, 800), QSize(414, 896), QSize(600, 900), QSize(800, 600), QSize(1023, 700)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        for (const char* lang : {"en", "ja"}) {
            SCOPED_TRACE(lang);
            services().state.locale.set(QString::fromLatin1(lang));
            putRecord("clear-40", [](CorvaneModel& m) { m.model = Model::tkvrm40; });
            auto* page = openPage(size);
            run(300);
            settle();
            MobileEqCardTitle* row = page->eqCard()->title();
            const QLabel* label = row->frontRearLabel();
            const int textRight = label->geometry().right();
            // The label can be wider than its text, so the left end of the text is measured back
            // from the right edge by the width of the words.
            const int textLeft = textRight - QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_GE(row->toggle()->x() - textRight, 8);
            const auto* equalizer = row->findChildren<QLabel*>().first();
            EXPECT_GE(textLeft, equalizer->x() + QFontMetrics(equalizer->font()).horizontalAdvance(equalizer->text()));

            PhoneSmallSliderCard* balance = page->volumeBalanceCard();
            // The model put above, a TK-VRM40, is one that shows the volume balance card.
            ASSERT_TRUE(balance->isVisible());
            ASSERT_NE(balance->infoIcon(), nullptr);
            EXPECT_FALSE(balance->infoIcon()->geometry().intersects(balance->slider()->geometry()));
            // An empty rectangle intersects nothing, so a slider squeezed to no height would pass
            // the check above; this rules that out.
            EXPECT_GT(balance->slider()->height(), 0);
            // The window is closed before the next pass changes the locale and puts its record, so
            // each page is built from the start in its own language and size.
            app.reset();
        }
    }
    // The loops end on Japanese, so English is set again.
    services().state.locale.set(QStringLiteral("en"));
}

}  // namespace
