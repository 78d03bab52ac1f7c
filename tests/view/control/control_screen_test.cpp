// The desktop control page against virtual transmitters through the process-wide view-model: drags and
// flips send one request per change of the rounded value, device notifications move the controls and send
// nothing back, the selector, the power-off question, feature gating by model and edition, the drop-down.
#include <cmath>

#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QScrollArea>

#include "model/corvane_device.h"
#include "view/common/my_slider.h"
#include "view/common/my_switch.h"
#include "view/control/control_screen.h"
#include "view/control/equalizer_display.h"
#include "view/control/labeled_slider_card.h"
#include "view/control/sound_mode_card.h"
#include "view/control/sound_mode_card_title_row.h"
#include "view/home/home_edition_panel.h"
#include "view/home/home_fixture.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/equalizer_section.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/qor_selector.h"
#include "view/shared/sound_mode_item.h"
#include "view/shared/sound_mode_reorderable_list.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"

namespace {

using Profile = VirtualTransmitter::Profile;

class ControlScreenTest : public HomeFixture {
protected:
    tablet::ControlScreen* screen(HomeTablet* home) {
        return qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control));
    }
    // A drag of a slider through the window: press on the thumb, move along the values, release at the last.
    void drag(MySlider* s, double from, const std::vector<double>& along) {
        for (QWidget* a = s->parentWidget(); a; a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(s);
        auto at = [&](double v) { return s->mapTo(app.get(), s->positionOf(v)); };
        QTest::mousePress(window(), Qt::LeftButton, {}, at(from));
        for (double v : along) QTest::mouseMove(window(), at(v));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, at(along.empty() ? from : along.back()));
        run(100);
    }
    static std::vector<int> payloads(const VirtualDevice& d, int code) {
        std::vector<int> out;
        for (const auto& r : d.requestsWithCode(code)) out.push_back(r.payload.empty() ? -1 : r.payload[0]);
        return out;
    }
};

TEST_F(ControlScreenTest, DragsSendOnePerRoundedChangeAndNothingAtTheEnd) {
    auto dev = connect(Profile::vrm40, "CTRL-40");
    HomeTablet* home = openHome();
    auto* page = screen(home);
    ASSERT_TRUE(page->connectedContent()->isVisible());
    ASSERT_EQ(page->volumeCard()->slider()->value(), 8.0);

    // The volume card (a slider without divisions): 8 -> 12 in small steps.
    dev->clearRecord();
    drag(page->volumeCard()->slider(), 8, {8.4, 8.8, 9.3, 10.1, 10.6, 11.2, 12});
    EXPECT_EQ(payloads(*dev, 0x22), (std::vector<int>{9, 10, 11, 12}));
    EXPECT_EQ(page->volumeCard()->number()->number(), 12);

    // A wiggle around the value sends nothing.
    dev->changeVolume(3);
    run(200);
    ASSERT_EQ(page->volumeCard()->slider()->value(), 3.0);
    dev->clearRecord();
    drag(page->volumeCard()->slider(), 3, {3.4, 2.6, 3});
    EXPECT_EQ(dev->count(0x22), 0);

    // Cards with divisions, one table: the request code and the values along the drag.
    struct Case {
        LabeledSliderCard* card;
        int code;
        double from;
        std::vector<double> along;
        std::vector<int> sent;
    } cases[] = {
        {page->bassLevelCard(), 0x2C, 3, {4, 5}, {4, 5}},
        {page->speakerBalanceCard(), 0x28, 3, {2, 1, 0}, {2, 1, 0}},
        {page->volumeBalanceCard(), 0x57, 5, {6, 7, 8, 7}, {6, 7, 8, 7}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.card->objectName().toStdString());
        ASSERT_TRUE(c.card->isVisible());
        ASSERT_EQ(c.card->slider()->value(), c.from);
        dev->clearRecord();
        drag(c.card->slider(), c.from, c.along);
        EXPECT_EQ(payloads(*dev, c.code), c.sent);
    }

    // A flip of the surround switch sends once.
    dev->clearRecord();
    click(page->virtualSurroundCard()->switchControl());
    run(100);
    EXPECT_EQ(payloads(*dev, 0x3A), (std::vector<int>{0}));
    EXPECT_FALSE(vm().state()->virtualSurround);
}

TEST_F(ControlScreenTest, DeviceChangesMoveTheControlsAndWriteNothing) {
    auto dev = connect(Profile::vrm40, "CTRL-40");
    HomeTablet* home = openHome();
    auto* page = screen(home);
    dev->clearRecord();
    dev->changeVolume(5);
    dev->notify(0x45, {1});
    dev->notify(0x47, {4});
    dev->notify(0x59, {8});
    dev->notifyStatus(0x80, {0});
    dev->changeSelector(2);
    run(300);
    EXPECT_EQ(page->volumeCard()->slider()->value(), 5.0);
    EXPECT_EQ(page->speakerBalanceCard()->slider()->value(), 1.0);
    EXPECT_EQ(page->speakerBalanceCard()->visibleLabelTexts(), QStringList{"+2"});
    EXPECT_EQ(page->bassLevelCard()->slider()->value(), 4.0);
    EXPECT_EQ(page->volumeBalanceCard()->leftEndLabel()->text(), "Sound -3");
    EXPECT_FALSE(page->virtualSurroundCard()->switchControl()->value());
    EXPECT_EQ(page->selector()->highlighted(), Selector::tv);
    for (int code : {0x22, 0x28, 0x2C, 0x3A, 0x4A, 0x57, 0x66}) EXPECT_EQ(dev->count(code), 0) << code;
}

namespace {
// Counts the times a widget was shown or hidden.
struct ShowsAndHides : QObject {
    explicit ShowsAndHides(QWidget* w) : watched(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == watched && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) ++count;
        return false;
    }
    QWidget* watched;
    int count = 0;
};
}  // namespace

// A link going off and on 40 times, read at once: the page binds the newest record when the last report is
// handled, so it swaps nothing (the burst ends linked, as it began); the session asks for the initial
// information and the receiver version once each while the same request waits for its reply; and the record
// keeps its sound-mode object, so the sound-mode rows stay. A burst that ends unlinked swaps once.
TEST_F(ControlScreenTest, ABurstOfLinkChangesSwapsNothingAndAsksNothingTwice) {
    auto dev = connect(Profile::vrm40, "CTRL-40");
    HomeTablet* home = openHome();
    auto* page = screen(home);
    run(500);
    ASSERT_TRUE(page->connectedContent()->isVisible());
    auto* list = page->findChild<SoundModeCard*>()->soundModeList();
    ASSERT_GT(list->rowCount(), 0);
    const SoundModeItem* firstRow = list->item(0);
    const SoundModePtr mode = vm().state()->soundMode;
    ShowsAndHides connected(page->connectedContent()), disconnected(page->disconnectedScreen());
    dev->clearRecord();

    for (int i = 0; i < 40; ++i) dev->changeLink(i % 2 ? 0x01 : 0x00);  // ends linked
    run(1000);

    EXPECT_TRUE(page->connectedContent()->isVisible());
    EXPECT_FALSE(page->disconnectedScreen()->isVisible());
    EXPECT_TRUE(vm().state()->neckspeakerConnected);
    EXPECT_EQ(connected.count, 0);
    EXPECT_EQ(disconnected.count, 0);
    EXPECT_EQ(dev->count(0x20), 1);
    // One for the link, one after the initial information.
    EXPECT_LE(dev->count(0x12), 2);
    EXPECT_EQ(vm().state()->soundMode, mode);
    EXPECT_EQ(list->item(0), firstRow);

    // A burst that ends unlinked: one swap, to the not-connected view.
    for (int i = 0; i < 41; ++i) dev->changeLink(i % 2 ? 0x01 : 0x00);
    run(1000);
    EXPECT_FALSE(page->connectedContent()->isVisible());
    EXPECT_TRUE(page->disconnectedScreen()->isVisible());
    EXPECT_FALSE(vm().state()->neckspeakerConnected);
    EXPECT_EQ(connected.count, 1);
    EXPECT_EQ(disconnected.count, 1);
}

TEST_F(ControlScreenTest, SelectorSendsEveryTapAlsoOnTheCurrentSegment) {
    auto dev = connect(Profile::vrm40, "CTRL-40");
    HomeTablet* home = openHome();
    auto* sel = screen(home)->selector();
    ASSERT_TRUE(sel->isVisible());
    dev->clearRecord();
    click(sel->segment(Selector::hdmi));
    run(100);
    EXPECT_EQ(sel->highlighted(), Selector::hdmi);
    click(sel->segment(Selector::hdmi));
    run(100);
    EXPECT_EQ(payloads(*dev, 0x4A), (std::vector<int>{1, 1}));
    EXPECT_EQ(sel->chatLine()->text(), "Selector for voice chat: " + QorSelector::chatSourceText(vm().state()->currentChatSelector));
    services().state.locale.set("ja");
    putRecord("sel-none", [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.currentChatSelector = ChatSelector::none;
    });
    EXPECT_EQ(sel->chatLine()->text(), QString::fromUtf8("音声チャットセレクター：未接続"));
}

TEST_F(ControlScreenTest, PowerOffOnlyAfterOk) {
    auto dev = connect(Profile::vrm40, "CTRL-40");
    HomeTablet* home = openHome();
    auto* page = screen(home);
    ASSERT_TRUE(page->powerButton()->isVisible());
    auto* nav = app->navigator();
    auto dialogButton = [&](const char* name) {
        return nav->currentRoute()->page()->findChild<ElevatedButton*>(QString::fromLatin1(name));
    };

    // Cancel: nothing.
    dev->clearRecord();
    click(page->powerButton());
    ASSERT_EQ(nav->currentRoute()->page()->objectName(), "ConfirmPowerOffDialog");
    click(dialogButton("cancelButton"));
    run(100);
    EXPECT_EQ(dev->count(0x70), 0);
    EXPECT_EQ(nav->depth(), 1);

    // OK: the reboot request for the neck speaker, and nothing changes until the device reports.
    click(page->powerButton());
    click(dialogButton("okButton"));
    run(100);
    EXPECT_EQ(payloads(*dev, 0x70), (std::vector<int>{1}));
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::ready);

    // The neck speaker leaving while the question is open closes it; nothing is sent.
    dev->clearRecord();
    click(page->powerButton());
    ASSERT_EQ(nav->depth(), 2);
    dev->changeLink(0);
    run(300);
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(dev->count(0x70), 0);
    EXPECT_TRUE(page->disconnectedScreen()->isVisible());
    EXPECT_EQ(page->disconnectedScreen()->view(), DisconnectedView::noNeckspeaker);
}

TEST_F(ControlScreenTest, PowerOffWithoutADeviceObjectSendsNothing) {
    HomeTablet* home = openHome();
    putRecord("no-device", [](CorvaneModel& m) { m.model = Model::tkvrm20x; });
    auto* page = screen(home);
    click(page->powerButton());
    auto* ok = app->navigator()->currentRoute()->page()->findChild<ElevatedButton*>("okButton");
    ASSERT_NE(ok, nullptr);
    click(ok);  // no device object: nothing to send, nothing fails
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_EQ(vm().state()->transmitterConnectionState, QorConnectionState::ready);
}

TEST_F(ControlScreenTest, FeaturesByModelAndEdition) {
    HomeTablet* home = openHome();
    auto* page = screen(home);
    struct Case {
        const char* name;
        Model model;
        Region region;
        bool selector, chat, balance, panel;
        const char* word;
    } cases[] = {
        {"TK-VRM20", Model::tkvrm20, Region::common, false, true, false, false, "Music/Stereo"},
        {"TK-VRM20X", Model::tkvrm20x, Region::common, false, false, true, false, "Music/Stereo"},
        {"TK-VRM20X Lumenfall", Model::tkvrm20x, Region::lumenfall, false, false, true, true, "Music/Stereo"},
        {"TK-VRM20X Duskmire", Model::tkvrm20x, Region::duskmire, false, false, true, true, "Music"},
        {"TK-VRM40", Model::tkvrm40, Region::common, true, false, true, false, "Music/Stereo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putRecord(QString::fromLatin1(c.name), [&](CorvaneModel& m) {
            m.model = c.model;
            m.region = c.region;
        });
        EXPECT_EQ(page->selector()->isVisible(), c.selector);
        EXPECT_EQ(page->chatVolumeCard()->isVisible(), c.chat);
        EXPECT_EQ(page->volumeBalanceCard()->isVisible(), c.balance);
        EXPECT_EQ(home->editionPanel() != nullptr, c.panel);
        EXPECT_TRUE(page->virtualSurroundCard()->infoIcon()->message().contains(
            QStringLiteral("\nIn ") + QString::fromLatin1(c.word) + QStringLiteral(" mode")));
        EXPECT_TRUE(page->soundModeSlot()->isVisible());
        EXPECT_TRUE(page->micTestSlot()->isVisible());
    }
}

TEST_F(ControlScreenTest, LumenfallThemeButtonsFollowTheLedIndexAndSend) {
    auto dev = connect(Profile::vrm20xLumenfall);
    HomeTablet* home = openHome();
    ASSERT_NE(home->editionPanel(), nullptr);
    const auto& buttons = home->editionPanel()->lumenfallButtons();
    ASSERT_EQ(buttons.size(), 4u);
    dev->notifyStatus(0x8C, {2});
    run(200);
    ASSERT_EQ(vm().state()->ledIndex, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[size_t(i)]->selected(), i == 2) << i;
    EXPECT_EQ(buttons[2]->color(), QColor::fromRgba(0xFF9EF474));
    dev->clearRecord();
    click(buttons[0]);
    run(100);
    EXPECT_EQ(dev->count(0x66), 1);  // the lamp colours of LED index 0
    EXPECT_EQ(vm().state()->ledIndex, 0);
    EXPECT_TRUE(buttons[0]->selected());
    click(buttons[0]);  // the selected button sends again
    run(100);
    EXPECT_EQ(dev->count(0x66), 2);
}

TEST_F(ControlScreenTest, DuskmireToggleSwitchesBetweenTheTwoPictures) {
    HomeTablet* home = openHome();
    putRecord("dk", [](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::duskmire;
        m.ledIndex = 0;
    });
    auto* panel = home->editionPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ledTogglePicture(), 0);
    EXPECT_TRUE(panel->lumenfallPlate()->isHidden());
    click(panel->ledToggle());
    EXPECT_EQ(vm().state()->ledIndex, 1);
    EXPECT_EQ(panel->ledTogglePicture(), 1);
    EXPECT_TRUE(panel->duskmireButtons()[1]->selected());
    EXPECT_EQ(panel->duskmireButtons()[1]->color(), QColor::fromRgba(0xFFD15A56));
}

TEST_F(ControlScreenTest, DropDownListsAfreshAndActsOnlyOnTheUsersChoice) {
    HomeTablet* home = openHome();
    putRecord("Dev&One", [](CorvaneModel& m) { m.name = "<b>Dev&One</b>"; });
    putRecord("dev-two", [](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::controlTaken; });
    auto* dd = screen(home)->dropdown();
    EXPECT_EQ(dd->shownUuid(), "dev-two");
    QMenu* menu = dd->buildMenu();
    QStringList texts;
    for (auto* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_TRUE(texts.contains("<b>Dev&&One</b>")) << texts.join("|").toStdString();
    EXPECT_EQ(texts.last(), "Register device");

    // The register entry keeps the shown device and opens the add-device guidance.
    dd->activated(DeviceSelectDropdownButtonMenu::addDeviceValue);
    EXPECT_EQ(dd->shownUuid(), "dev-two");
    EXPECT_EQ(app->navigator()->currentRoute()->page()->objectName(), "AddDeviceTopScreen");
    app->navigator()->pop();
    // A device entry selects it; an unlisted selected uuid shows none.
    dd->activated("Dev&One");
    EXPECT_EQ(vm().state()->uuid, "Dev&One");
    EXPECT_EQ(dd->shownName(), "<b>Dev&One</b>");
    setKnownDevicesSourceForTesting([] { return std::vector<CorvaneModelPtr>{}; });
    dd->bind(*vm().state());
    EXPECT_TRUE(dd->shownUuid().isEmpty());
}

}  // namespace

// A resize lays the page out at once, without waiting for the next record: the drop-down shows the whole name,
// the badge keeps its border inside the header, the cards (the sound-mode card with its buttons and the
// microphone-test card too) and the equaliser take the new scale.
namespace {
class ControlResizeTest : public ControlScreenTest {
protected:
    void settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            clock->runPending();
        }
    }
};
}  // namespace

// Resized while another section shows, the header is laid out again when the page shows: the badge and the power
// button whole inside it (they were placed from the old sizes and cut at the right edge).
TEST_F(ControlResizeTest, AResizeWhileHiddenLaysTheHeaderOutWhenThePageShows) {
    auto dev = connect(Profile::vrm40, "TK-VRM40 Living room");
    HomeTablet* home = openHome(QSize(1024, 770));
    auto* page = screen(home);
    run(300);
    for (QSize size : {QSize(1580, 1090), QSize(1024, 770)}) {
        SCOPED_TRACE(size.width());
        services().state.navigation.set(NavigationSection::settings);
        settle();
        ASSERT_FALSE(page->isVisible());
        app->resize(size);
        settle();
        services().state.navigation.set(NavigationSection::control);
        settle();
        ASSERT_TRUE(page->isVisible());
        QWidget* header = page->findChild<QWidget*>(QStringLiteral("controlHeader"));
        ASSERT_NE(header, nullptr);
        for (QWidget* w : {page->audioChannelBadge(), static_cast<QWidget*>(page->findChild<ElevatedButton*>(QStringLiteral("powerButton")))}) {
            ASSERT_NE(w, nullptr);
            const QRect r(w->mapTo(header, QPoint()), w->size());
            EXPECT_TRUE(header->rect().contains(r)) << w->objectName().toStdString() << " " << r.x() << "+" << r.width()
                                                    << " in " << header->width();
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
        }
    }
}

TEST_F(ControlResizeTest, AResizeLaysThePageOutAtOnce) {
    auto dev = connect(Profile::vrm40, "TK-VRM40 Living room");
    HomeTablet* home = openHome(QSize(1024, 770));
    auto* page = screen(home);
    run(300);
    auto* eq = home->findChild<EqualizerDisplay*>();
    ASSERT_NE(eq, nullptr);
    auto* soundMode = home->findChild<SoundModeCard*>();
    auto* micTest = home->findChild<MicTestCard*>();
    ASSERT_NE(soundMode, nullptr);
    ASSERT_NE(micTest, nullptr);
    auto px = [](double v) { return int(std::lround(SizeExtension::wMax(v))); };
    for (QSize size : {QSize(1580, 1090), QSize(1024, 770)}) {
        SCOPED_TRACE(size.width());
        app->resize(size);
        settle();
        EXPECT_EQ(SizeExtension::windowSize().width(), size.width());
        // Drop-down: as wide as its text needs in the new font.
        EXPECT_GE(page->dropdown()->width(), page->dropdown()->sizeHint().width());
        // Badge: whole inside the header, border and all.
        QWidget* header = page->findChild<QWidget*>(QStringLiteral("controlHeader"));
        ASSERT_NE(header, nullptr);
        const QRect badge(page->audioChannelBadge()->mapTo(header, QPoint()), page->audioChannelBadge()->size());
        EXPECT_TRUE(header->rect().contains(badge)) << badge.y() << "+" << badge.height() << " in " << header->height();
        EXPECT_EQ(page->audioChannelLabel()->font(), MyTextStyles::displayMedium().font());
        // Cards.
        EXPECT_EQ(page->volumeCard()->height(), int(std::round(SliderCard::tabletHeight())));
        EXPECT_EQ(page->volumeCard()->titleLabel()->font(), MyTextStyles::displayPhoneEditLabel().font());
        EXPECT_EQ(page->bassLevelCard()->height(), int(std::round(LabeledSliderCard::height())));
        EXPECT_EQ(page->virtualSurroundCard()->height(), int(std::round(SwitchCard::tabletHeight())));
        EXPECT_EQ(soundMode->titleRow()->titleLabel()->font(), MyTextStyles::displayScreenTitle().font());
        EXPECT_EQ(soundMode->titleRow()->switchLabel()->font(), MyTextStyles::displayMedium().font());
        EXPECT_EQ(soundMode->divider()->height(), px(350));
        ASSERT_NE(soundMode->customRegistrationButton(), nullptr);
        EXPECT_EQ(soundMode->customRegistrationButton()->height(), px(38));
        auto* custom = soundMode->customRegistrationButton()->findChild<ElevatedButton*>();
        ASSERT_NE(custom, nullptr);
        ASSERT_TRUE(custom->textStyle());
        EXPECT_EQ(custom->textStyle()->font(), MyTextStyles::displayMedium().font());
        EXPECT_EQ(micTest->height(), px(120));
        EXPECT_EQ(micTest->titleLabel()->font(), MyTextStyles::displayPhoneEditLabel().font());
        ASSERT_NE(micTest->recordButton(), nullptr);
        EXPECT_EQ(micTest->recordButton()->size(), QSize(px(70), px(40)));
        EXPECT_EQ(micTest->playStopButton()->size(), QSize(px(70), px(40)));
        // Equaliser, as it is (no record since the resize) and switched: every slider as long as its
        // background wants, inside the display.
        auto checkEq = [&] {
            const int length = int(std::lround(SizeExtension::wMax(eq->combined() ? 320 : 130)));
            for (EqualizerSlider* s : eq->sliders()) {
                EXPECT_EQ(s->height(), length) << s->band() << (eq->combined() ? " combined" : " separate");
                const QRect r(s->mapTo(eq, QPoint()), s->size());
                EXPECT_TRUE(eq->rect().contains(r)) << s->band() << " " << r.y() << "+" << r.height() << " in "
                                                    << eq->width() << "x" << eq->height();
            }
        };
        checkEq();
        vm().actions().updateDisplayBothFrontRearEq(!eq->combined());
        run(50);
        settle();
        checkEq();
    }
}

namespace {
// Widget paint events: those of one widget and its children, and any other's that reaches outside its rectangle
// (a see-through card's repaint paints the pages under it, inside its rectangle only).
struct Paints : QObject {
    QWidget* inside = nullptr;
    int in = 0;
    QStringList outside;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w == inside || inside->isAncestorOf(w)) {
            ++in;
            return false;
        }
        const QRect card(inside->mapTo(inside->window(), QPoint()), inside->size());
        const QRect painted = static_cast<QPaintEvent*>(e)->region().boundingRect().translated(w->mapTo(w->window(), QPoint()));
        if (!card.contains(painted))
            outside << QStringLiteral("%1/%2 %3,%4 %5x%6").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(painted.x()).arg(painted.y()).arg(painted.width()).arg(painted.height());
        return false;
    }
};
}  // namespace

TEST_F(ControlScreenTest, AHiddenPageBindsWhenItShowsAndAVolumeChangeRepaintsOnlyItsCard) {
    auto dev = connect(Profile::vrm40, "CTRL-40");
    HomeTablet* home = openHome();
    auto* page = screen(home);
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(page->volumeCard()->slider()->value(), 8.0);
    const double bass = page->bassLevelCard()->slider()->value();
    ASSERT_NE(bass, 4.0);

    // Another section showing: the page binds nothing, then everything that changed once it shows.
    navigationProvider().set(NavigationSection::settings);
    run(100);
    ASSERT_FALSE(page->isVisible());
    dev->changeVolume(5);
    dev->notify(0x47, {4});
    run(300);
    ASSERT_EQ(vm().state()->volume, 5);
    EXPECT_EQ(page->volumeCard()->slider()->value(), 8.0);
    EXPECT_EQ(page->bassLevelCard()->slider()->value(), bass);
    navigationProvider().set(NavigationSection::control);
    run(100);
    EXPECT_EQ(page->volumeCard()->slider()->value(), 5.0);
    EXPECT_EQ(page->bassLevelCard()->slider()->value(), 4.0);

    // Shown: a volume notification repaints the volume card and nothing else.
    for (QWidget* a = page->volumeCard()->parentWidget(); a; a = a->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(page->volumeCard(), 0, 0);
    run(500);
    QApplication::processEvents();
    Paints paints;
    paints.inside = page->volumeCard();
    qApp->installEventFilter(&paints);
    dev->changeVolume(6);
    run(20);
    QApplication::processEvents();
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(page->volumeCard()->slider()->value(), 6.0);
    EXPECT_GT(paints.in, 0);
    EXPECT_TRUE(paints.outside.isEmpty()) << paints.outside.join(", ").toStdString();
}
