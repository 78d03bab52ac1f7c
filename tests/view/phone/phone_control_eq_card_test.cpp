// The phone equaliser card and the status row's turned battery: the resize sequence after a flip of the card's
// switch and after a change that comes from the device, the sliders only in a custom mode, and the battery
// picture lying on its side (probed on an asymmetric picture).
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "model/corvane_device.h"
#include "model/sound_mode.h"
#include "phone_control_fixture.h"
#include "view/common/my_switch.h"
#include "view/phone/phone_control_status_row.h"
#include "view/phone/phone_eq_card.h"
#include "view/phone/select_sound_mode_menu.h"
#include "view/shared/eq_combine_dialog.h"
#include "view/shared/eq_mobile_card_title.h"
#include "view/shared/equalizer_section.h"
#include "view/shared/home_logic.h"
#include "view/theme/elevated_button.h"

namespace {

using Profile = VirtualTransmitter::Profile;

class PhoneEqCardTest : public PhoneControlFixture {
protected:
    PhoneEqCard* card() { return screen->eqCard(); }
    void flip() {
        MySwitch* s = card()->title()->toggle();
        screen->scrollArea()->ensureWidgetVisible(s);
        QApplication::processEvents();
        QTest::mouseClick(window(), Qt::LeftButton, {}, s->mapTo(app.get(), s->rect().center()));
    }
    static int wmax(double v) { return int(std::lround(SizeExtension::wMax(v))); }
};

TEST_F(PhoneEqCardTest, FlipGrowsInTheOldArrangementThenSwitches) {
    putRecord("eq", [](CorvaneModel& m) { m.soundMode = m.getSoundMode(6); });
    openPage();
    ASSERT_TRUE(card()->showsCombined());
    EXPECT_EQ(card()->height(), wmax(240));
    EXPECT_EQ(card()->rowTop(), wmax(175));
    EXPECT_EQ(card()->sectionCount(), 1);
    EXPECT_EQ(card()->sliders().size(), 12u);
    EXPECT_EQ(card()->animationDurationMs(), 1);

    flip();
    EXPECT_FALSE(vm().state()->displayBothFrontRearEq);
    EXPECT_EQ(card()->animationDurationMs(), 200);
    struct Step {
        int at;  // ms since the flip
        int minHeight, maxHeight;
        bool combined;
    } steps[] = {
        {50, wmax(240) + 1, wmax(380) - 1, true},
        {120, wmax(240) + 1, wmax(380) - 1, true},
        {180, wmax(240) + 1, wmax(380) - 1, true},
        {230, wmax(380), wmax(380), false},
    };
    int now = 0;
    int last = card()->height();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        run(s.at - now);
        now = s.at;
        settle();
        EXPECT_GE(card()->height(), s.minHeight);
        EXPECT_LE(card()->height(), s.maxHeight);
        EXPECT_GE(card()->height(), last) << "grows steadily";
        last = card()->height();
        EXPECT_EQ(card()->showsCombined(), s.combined);
    }
    EXPECT_EQ(card()->sectionCount(), 2);
    EXPECT_EQ(card()->sliders().size(), 24u);
    EXPECT_EQ(card()->rowTop(), wmax(310));
    EXPECT_EQ(card()->animationDurationMs(), 1) << "back to the short duration";
    EXPECT_FALSE(card()->isAnimating());

    // Back on: shrinks over 200 ms still showing front and rear, then one section.
    flip();
    run(100);
    settle();
    EXPECT_GT(card()->height(), wmax(240));
    EXPECT_LT(card()->height(), wmax(380));
    EXPECT_FALSE(card()->showsCombined());
    run(150);
    settle();
    EXPECT_EQ(card()->height(), wmax(240));
    EXPECT_TRUE(card()->showsCombined());
}

// While the combine question is open the switch shows the position it had; only OK moves it.
TEST_F(PhoneEqCardTest, TheSwitchKeepsItsPositionWhileTheCombineQuestionIsOpen) {
    auto dev = connect(Profile::vrm40, "EQ-Q");  // its custom presets' front and rear halves differ
    openPage();
    ASSERT_TRUE(HomeLogic::hasCustomEqFrontRearMismatch(*vm().state()));
    const bool before = card()->title()->toggle()->value();
    auto question = [&] { return app->findChild<ConfirmToCombineFrontRearDialog*>(); };
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "cancel");
        flip();
        settle();
        ConfirmToCombineFrontRearDialog* q = question();
        ASSERT_TRUE(q);
        EXPECT_EQ(card()->title()->toggle()->value(), before) << "the old position while asking";
        QTest::mouseClick(ok ? q->positiveButton() : q->negativeButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(card()->title()->toggle()->value(), ok ? !before : before);
        EXPECT_EQ(vm().state()->displayBothFrontRearEq, ok ? !before : before);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PhoneEqCardTest, DeviceDrivenChangeSwitchesAfterTheShortAnimation) {
    putRecord("eq", {});
    openPage();
    vm().actions().updateDisplayBothFrontRearEq(false);
    EXPECT_TRUE(card()->showsCombined()) << "not before the resize has run";
    clock->advance(Millis(0));
    EXPECT_EQ(card()->animationDurationMs(), 1);
    run(20);
    settle();
    EXPECT_EQ(card()->height(), wmax(380));
    EXPECT_FALSE(card()->showsCombined());
    EXPECT_FALSE(card()->title()->toggle()->value()) << "the switch follows the record";
    vm().actions().updateDisplayBothFrontRearEq(true);
    run(20);
    settle();
    EXPECT_EQ(card()->height(), wmax(240));
    EXPECT_TRUE(card()->showsCombined());
}

TEST_F(PhoneEqCardTest, SlidersInTheirScrollViewAndOnlyInACustomMode) {
    auto dev = connect(Profile::vrm40, "EQ-40");
    vm().actions().updateDisplayBothFrontRearEq(true);
    openPage();
    ASSERT_TRUE(card()->showsCombined());
    QScrollArea* area = card()->scrollArea();
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible()) << "the bar shows even when all bands fit";
    EXPECT_GE(area->widget()->width(), wmax(26) + 12 * int(SizeExtension::wMax(27.5)));
    EqualizerSlider* band3 = card()->sliders().at(3);
    EXPECT_EQ(band3->height(), wmax(80));
    // A preset mode: no slider moves.
    vm().events().onNotifySoundModeReceived(vm().state()->uuid, 0);
    settle();
    EXPECT_FALSE(card()->sliders().at(3)->slider()->interactive());
    // A tap on it names the mode in the page's bar and sends nothing.
    dev->clearRecord();
    area->ensureWidgetVisible(card()->sliders().at(5));
    QApplication::processEvents();
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      card()->sliders().at(5)->mapTo(app.get(), card()->sliders().at(5)->rect().center()));
    settle();
    ASSERT_TRUE(bars->hasBar());
    EXPECT_TRUE(bars->currentText().contains(SoundModeUtils::getCurrentSoundModeName(*vm().state())));
    EXPECT_EQ(dev->count(0x34), 0);
    // A custom mode, combined: band 3 moves band 15 too.
    vm().events().onNotifySoundModeReceived(vm().state()->uuid, 6);
    settle();
    ASSERT_TRUE(band3->slider()->interactive());
    area->ensureWidgetVisible(band3);
    QApplication::processEvents();
    dev->clearRecord();
    MySlider* s = band3->slider();
    const double from = s->value();
    QTest::mousePress(window(), Qt::LeftButton, {}, s->mapTo(app.get(), s->positionOf(from)));
    QTest::mouseMove(window(), s->mapTo(app.get(), s->positionOf(from + 1)));
    QTest::mouseMove(window(), s->mapTo(app.get(), s->positionOf(from + 2)));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, s->mapTo(app.get(), s->positionOf(from + 2)));
    run(100);
    const auto& values = vm().state()->customEq[0]->values;
    EXPECT_EQ(values[3], from + 2);
    EXPECT_EQ(values[15], from + 2);
    EXPECT_GE(dev->count(0x34), 1);
}

// The sliders' row spreads over the card's width at every window size (at 900 x 800 it filled only the left
// half): the card at the height of the new scale, the last slider and the background ending at the card's right,
// within the sides' gaps, in both arrangements and again after a resize; a card narrower than the design widths
// draws them narrower (the twelfth slider was cut off below 414 wide).
TEST_F(PhoneEqCardTest, TheSlidersSpreadOverTheCardsWidth) {
    putRecord("eq-wide", [](CorvaneModel& m) { m.soundMode = m.getSoundMode(6); });
    openPage(QSize(900, 800));
    auto check = [&] {
        // Within the card's side gaps, whatever its width.
        const int right = card()->width() - 10;
        const auto& sliders = card()->sliders();
        ASSERT_EQ(sliders.size(), card()->showsCombined() ? 12u : 24u);
        for (EqualizerSlider* s : sliders) EXPECT_EQ(s->height(), wmax(80));
        // The card's height and row at the new scale.
        EXPECT_EQ(card()->height(), wmax(card()->showsCombined() ? 240 : 380));
        EXPECT_EQ(card()->rowTop(), wmax(card()->showsCombined() ? 175 : 310));
        // The first section's last band (the rear section lies under it, the same).
        const int lastRight = sliders.at(11)->mapTo(card(), QPoint(sliders.at(11)->width(), 0)).x();
        EXPECT_NEAR(lastRight, right, 2) << "card " << card()->width();
        const int gap = sliders.at(1)->x() - sliders.at(0)->x();
        EXPECT_NEAR(sliders.at(11)->x() - sliders.at(10)->x(), gap, 1);
        // The background is 351 of the row's 356 design widths.
        const double imageRight = 10 + (right - 10) * 351.0 / 356.0;
        for (QWidget* image : card()->findChildren<QWidget*>(QStringLiteral("equalizerBackground")))
            if (image->isVisibleTo(card())) {
                EXPECT_NEAR(image->mapTo(card(), QPoint(image->width(), 0)).x(), imageRight, 2);
            }
    };
    for (QSize size : {QSize(900, 800), QSize(1200, 900), QSize(420, 850), QSize(336, 489)}) {
        SCOPED_TRACE(size.width());
        app->resize(size);
        settle();
        run(50);  // the card's 1-ms resize
        settle();
        check();
        vm().actions().updateDisplayBothFrontRearEq(!vm().state()->displayBothFrontRearEq);
        run(50);
        settle();
        check();
    }
}

TEST_F(PhoneEqCardTest, TheRowFollowsTheRecord) {
    putRecord("row", {});
    openPage();
    ASSERT_NE(card()->soundModeMenu(), nullptr);
    ASSERT_NE(card()->nextButton(), nullptr);
    const CorvaneModelPtr before = card()->nextButton()->model();
    putRecord("row", [](CorvaneModel& m) { m.volume = 3; });
    settle();
    EXPECT_EQ(card()->nextButton()->model(), vm().state()) << "the next-mode button acts on the current record";
    EXPECT_NE(card()->nextButton()->model(), before);
    EXPECT_TRUE(card()->editButton()->isVisible());
    EXPECT_EQ(card()->editButton()->width(), wmax(82));
}

TEST(TurnedImageTest, LiesOnItsSideTurnedCounterClockwise) {
    // Upright 20 x 40: red top quarter, green bottom quarter, blue between; a black mark at the top left.
    QImage picture(20, 40, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QPainter p(&picture);
    p.fillRect(0, 0, 20, 10, Qt::red);
    p.fillRect(0, 30, 20, 10, Qt::green);
    p.fillRect(0, 0, 4, 4, Qt::black);
    p.end();
    TurnedImage turned;
    turned.resize(80, 40);
    turned.setImage(picture);
    const QImage shot = turned.grab().toImage();
    auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    // A quarter turn counter-clockwise: the top goes to the left, the left edge to the bottom.
    struct Probe {
        int x, y;
        QColor colour;
    } probes[] = {
        {10, 20, Qt::red},   {70, 20, Qt::green}, {40, 20, Qt::blue},
        {3, 36, Qt::black},  // the top-left mark ends at the bottom left
        {3, 4, Qt::red},     {76, 36, Qt::green},
    };
    for (const auto& pr : probes) {
        SCOPED_TRACE(testing::Message() << pr.x << "," << pr.y);
        const QColor c = at(pr.x, pr.y);
        EXPECT_NEAR(c.red(), pr.colour.red(), 40);
        EXPECT_NEAR(c.green(), pr.colour.green(), 40);
        EXPECT_NEAR(c.blue(), pr.colour.blue(), 40);
    }
}

TEST_F(PhoneEqCardTest, TheStatusRowShowsTheBatteryPictureOfTheLevel) {
    putRecord("bat", [](CorvaneModel& m) { m.batteryLevel = 15; });
    openPage();
    TurnedImage* battery = screen->statusRow()->battery();
    EXPECT_EQ(battery->image(), QImage(QStringLiteral(":/assets/images/020_012_battery_powered_20percent.png")));
    EXPECT_GT(battery->width(), battery->height()) << "lying down";
    putRecord("bat", [](CorvaneModel& m) { m.batteryLevel = 255; });
    EXPECT_EQ(battery->image(), QImage(QStringLiteral(":/assets/images/018_012_battery_powered_100percent.png")));
}

}  // namespace
