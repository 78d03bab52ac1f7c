// Switch, switch tile, blink, tooltip, app bar, icons and the volume and battery images.
#include <vector>

#include <QEnterEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include "gen/assets.gen.h"
#include "platform/scheduler.h"
#include "state/theme/look.h"
#include "view/common/animated_blink.h"
#include "view/common/chevron_right_icon.h"
#include "view/common/icon_glyph.h"
#include "view/common/my_app_bar.h"
#include "view/common/my_switch.h"
#include "view/common/my_switch_list_tile.h"
#include "view/common/my_tooltip.h"
#include "view/common/qor_widget.h"
#include "view/common/slider_theme_data.h"
#include "view/navigation/navigator.h"
#include <QToolButton>
#include "view/util/size_extension.h"

namespace {

// Sets the window size that SizeExtension scales by, so that the sizes below are fixed numbers,
// such as 44 by 24 for a switch. The setting is static: it outlives this object, and a test that
// picks another size has to put it back.
struct DesignWindow {
    DesignWindow() { SizeExtension::setWindowSize(QSizeF(1024, 768)); }
};

// Sends the press and release to the native window, so target only gives the position and Qt picks
// the widget that receives them. That lets a test see how a child and its parent share a tap. The
// window must be shown, or it has no handle.
void click(QWidget& window, QWidget* target, QPoint local) {
    const QPoint p = target->mapTo(&window, local);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, p);
}

TEST(MySwitch, SizesAndColoursOnAndOff) {
    DesignWindow design;
    MySwitch on(true, {});
    MySwitch off(false, {});
    EXPECT_EQ(on.size(), QSize(44, 24));
    EXPECT_EQ(MySwitch::width(), 44);
    EXPECT_EQ(on.knobRect().size(), QSizeF(12, 12));
    EXPECT_EQ(on.trackColor(), look().myColorPrimary());
    EXPECT_EQ(on.knobColor(), look().myColorActiveToggle());
    // An invalid colour stands for no border; only the off switch has one.
    EXPECT_FALSE(on.borderColor().isValid());
    EXPECT_EQ(off.trackColor(), look().myColorCardBackground());
    EXPECT_EQ(off.knobColor(), QColor(Qt::white));
    EXPECT_EQ(off.borderColor().rgba(), 0xE6FFFFFFu);
    EXPECT_EQ(off.knobRect().left(), MySwitch::padding);
    EXPECT_EQ(on.knobRect().right(), 44 - MySwitch::padding);
    // Painted: the off switch's edge shows the light border, the on switch's edge the track colour.
    const QImage offImg = off.grab().toImage();
    const QImage onImg = on.grab().toImage();
    // x = 22 is the middle of the 44 wide switch, away from the rounded ends. The off edge is
    // tested as bright and not as an exact colour, since the border is translucent and may be
    // smoothed.
    EXPECT_GT(qGray(offImg.pixel(22, 0)), 150);
    EXPECT_EQ(onImg.pixelColor(22, 1).rgb(), look().myColorPrimary().rgb());
}

// The fake clock is made before the switch, so its animation runs on fake time. At 100 of 200 ms
// the knob has to be exactly halfway, which an eased curve would not assure at other times but a
// stop or a jump would fail.
TEST(MySwitch, KnobSlidesIn200MsAtConstantSpeed) {
    DesignWindow design;
    ScopedFakeScheduler clock;
    MySwitch s(false, {});
    const double left = s.knobRect().left();
    // The knob's left edge when on: the width less the padding and the knob's own 12.
    const double right = 44 - MySwitch::padding - 12;
    s.setValue(true);
    // Setting the value starts the slide and does not move the knob at once.
    EXPECT_EQ(s.knobRect().left(), left);
    clock->advance(Millis(100));
    EXPECT_NEAR(s.knobRect().left(), (left + right) / 2, 0.01);
    clock->advance(Millis(100));
    EXPECT_EQ(s.knobRect().left(), right);
    // Gives the ticker time for one more frame, in which it can find the slide finished and not
    // ask for another.
    clock->advance(Millis(20));
    EXPECT_EQ(clock->pendingCount(), 0);  // the ticker stops once the knob is there
}

// The frame tickers of the small controls run only while something moves on screen.
TEST(FrameTicker, SwitchAndBlinkTickOnlyWhileShownAndMoving) {
    DesignWindow design;
    ScopedFakeScheduler clock;
    QWidget window;
    auto* l = new QVBoxLayout(&window);
    auto* s = new MySwitch(false, {});
    // Starts with the flag clear. Such a blink stays transparent, so it must not ask for frames,
    // and the count after show() is zero.
    auto* blink = new AnimatedBlink(new QLabel(QStringLiteral("x")), false, Millis(500));
    l->addWidget(s);
    l->addWidget(blink);
    window.show();
    EXPECT_EQ(clock->pendingCount(), 0);  // nothing moves: nothing ticks
    s->setValue(true);
    // A running ticker keeps one callback pending, so the count tells how many controls are
    // ticking.
    EXPECT_EQ(clock->pendingCount(), 1);
    window.hide();
    EXPECT_EQ(clock->pendingCount(), 0);  // off screen
    clock->advance(Millis(100));
    window.show();
    EXPECT_EQ(clock->pendingCount(), 1);  // still sliding: the frames go on
    // The slide goes by the clock and not by the frames drawn: the 100 ms spent hidden count, and
    // 100 + 150 passes the 200 ms it takes. Were hidden time left out, the knob would be at 150 of
    // 200 and still ticking.
    clock->advance(Millis(150));
    EXPECT_EQ(s->knobPosition(), 1);
    EXPECT_EQ(clock->pendingCount(), 0);
    blink->setBlinking(true);
    EXPECT_EQ(clock->pendingCount(), 1);
    window.hide();
    EXPECT_EQ(clock->pendingCount(), 0);
    window.show();
    // Cleared while the window is on screen, so here it is the flag and not the hiding that stops
    // the ticker.
    blink->setBlinking(false);
    EXPECT_EQ(clock->pendingCount(), 0);
}

// A press and a release together make one report, of the value the switch does not have. The
// switch does not change itself; it waits for its owner to call setValue().
TEST(MySwitch, TapReportsTheOppositeOnce) {
    DesignWindow design;
    std::vector<bool> calls;
    QWidget window;
    auto* l = new QVBoxLayout(&window);
    auto* s = new MySwitch(true, [&](bool v) { calls.push_back(v); });
    l->addWidget(s);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    click(window, s, s->rect().center());
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    EXPECT_TRUE(s->value());  // the owner sets the value
}

// The callback only records, so the tile stays on and each tap reports false again. The count
// shows that a tap on the switch inside the tile is not handled twice, once by the switch and once
// by the tile.
TEST(MySwitchListTile, OneToggleWhereverTheTapLands) {
    DesignWindow design;
    std::vector<bool> calls;
    QWidget window;
    window.resize(400, 80);
    auto* l = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Power-on sound"));
    auto* tile = new MySwitchListTile(label, true, [&](bool v) { calls.push_back(v); });
    l->addWidget(tile);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(tile->switchBox()->width(), 44);

    click(window, label, label->rect().center());
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    MySwitch* sw = tile->switchWidget();
    click(window, sw, sw->rect().center());
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    // A spot 4 pixels from the tile's right edge, to show that the tap need not land on the label
    // or on the switch's middle.
    click(window, tile, QPoint(tile->width() - 4, tile->height() / 2));
    EXPECT_EQ(calls.size(), 3u);
}

// The value rises for 500 ms and falls for the next 500. At 750 ms it is halfway down at 0.5, and
// at 1125 ms it is 125 ms into the next rise, which gives 0.25. The background goes with it from
// clear to the primary colour at alpha 0x33.
TEST(AnimatedBlink, BackgroundAtFakeClockTimes) {
    ScopedFakeScheduler clock;
    AnimatedBlink blink(new QWidget, true, Millis(500));
    QColor full = look().myColorPrimary();
    full.setAlpha(0x33);
    struct Sample { int atMs; double value; };
    int now = 0;
    for (const Sample& s : std::vector<Sample>{{0, 0}, {250, 0.5}, {500, 1}, {750, 0.5}, {1000, 0}, {1125, 0.25}}) {
        // advance() takes a distance, so the sample's absolute time is turned into the gap since
        // the last one.
        clock->advance(Millis(s.atMs - now));
        now = s.atMs;
        EXPECT_NEAR(blink.controllerValue(), s.value, 1e-9) << s.atMs;
        EXPECT_EQ(blink.backgroundColor(), lerpColor(QColor::fromRgba(0), full, s.value)) << s.atMs;
    }
}

TEST(AnimatedBlink, ClearFlagIsTransparentWhileTheControllerRuns) {
    ScopedFakeScheduler clock;
    AnimatedBlink blink(new QWidget, false);
    clock->advance(Millis(200));
    EXPECT_TRUE(blink.controllerRunning());
    EXPECT_GT(blink.controllerValue(), 0);
    EXPECT_EQ(blink.backgroundColor().alpha(), 0);
    // A rebuild with the flag clear stops it at 0; with the flag set it repeats again from there.
    blink.setBlinking(false);
    EXPECT_FALSE(blink.controllerRunning());
    EXPECT_EQ(blink.controllerValue(), 0);
    blink.setBlinking(true);
    clock->advance(Millis(100));
    EXPECT_NEAR(blink.controllerValue(), 0.2, 1e-9);
    // Set again while going back: forward again from the current value.
    clock->advance(Millis(500));  // 1.2 -> going back, value 0.8
    EXPECT_NEAR(blink.controllerValue(), 0.8, 1e-9);
    // Turns the direction: 50 ms is a tenth of the period, so the value goes up from 0.8 to 0.9.
    // Had it gone on falling, it would be 0.7.
    blink.setBlinking(true);
    clock->advance(Millis(50));
    EXPECT_NEAR(blink.controllerValue(), 0.9, 1e-9);
}

// The tip is centred on the target in x and kept 24 away in y, with a margin of 10 at the window's
// edges. For a target at y = 60 the place above would start at 60 - 24 - 40 = -4, so it goes
// below. At x = 395 the tip is held at 400 - 10 - 100 = 290.
TEST(MyTooltip, PlacementPrefersAboveAndStaysInTheWindow) {
    const QSizeF window(400, 300);
    const QSizeF tip(100, 40);
    struct Case { QPointF target; QPointF expected; };
    const std::vector<Case> cases{
        {{200, 150}, {150, 150 - 24 - 40}},  // room above
        {{200, 60}, {150, 60 + 24}},         // no room above: below
        {{20, 150}, {10, 86}},               // near the left edge: held at the margin
        {{395, 150}, {290, 86}},             // near the right edge
    };
    for (const Case& c : cases) EXPECT_EQ(MyTooltip::tipPosition(window, tip, c.target), c.expected) << c.target.x();
    // A tip wider than the window is centred.
    EXPECT_EQ(MyTooltip::tipPosition(window, QSizeF(390, 40), QPointF(50, 150)).x(), 5);
}

TEST(MyTooltip, ShownAfterItsWaitAboveTheChildWithinTheWidthLimit) {
    DesignWindow design;
    ScopedFakeScheduler clock;
    QWidget window;
    window.resize(600, 400);
    auto* child = new QLabel(QStringLiteral("x"));
    // Long enough to reach the limits, so that the two size checks below have something to hold
    // back.
    const QString message = QString(QStringLiteral("A long hint that wraps over several lines. ")).repeated(12);
    auto* tip = new MyTooltip(message, child, Millis(1000), &window);
    tip->setGeometry(250, 300, 60, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The positions are local, in the window and global. The event is sent straight to the
    // tooltip, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(255, 305), QPointF(255, 305));
    QApplication::sendEvent(tip, &enter);
    // One millisecond short of the wait, then exactly at it, so that both a tip that comes early
    // and one that comes late are caught.
    clock->advance(Millis(999));
    EXPECT_FALSE(tip->isTipShown());
    clock->advance(Millis(1));
    ASSERT_TRUE(tip->isTipShown());
    const QRect g = tip->tip()->geometry();
    EXPECT_LE(g.width(), SizeExtension::scaled(350));
    EXPECT_LE(g.height(), SizeExtension::scaled(350));
    // The child's centre is at 300 + 15 = 315, so the tip must end at 291 or higher.
    EXPECT_LE(g.bottom(), 300 + 15 - 24);  // above the child's centre by the vertical offset
    EXPECT_EQ(tip->tip()->text(), message);
    // Plain text keeps a message that contains markup signs from being read as rich text.
    EXPECT_EQ(tip->tip()->textFormat(), Qt::PlainText);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tip, &leave);
    // The clock is not advanced after the leave event, so the tip has to go at once.
    EXPECT_FALSE(tip->isTipShown());
}

// The tip is as wide as its longest line, up to the limit, and wraps only at the limit: a long hint without line
// breaks of its own (the Auto Off hint) fills the 350 in two lines instead of a narrow column of six.
TEST(MyTooltip, TakesTheWidthItsTextNeedsUpToTheLimit) {
    DesignWindow design;
    ScopedFakeScheduler clock;
    QWidget window;
    window.resize(1000, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int limit = int(SizeExtension::scaled(350));
    struct Case {
        const char* name;
        QString message;
        int lines;     // lines of text the tip shows
        bool atLimit;  // as wide as the limit, else narrower
    };
    // The line count is read only for the tips below the limit, so the 0 of the first case is not
    // used.
    const std::vector<Case> cases{
        {"long without breaks",
         QStringLiteral("When set to ON, the wireless neck speaker will automatically turn off if there is no sound for "
                        "more than 5 minutes during wireless connection."),
         0, true},
        {"short", QStringLiteral("Turn off"), 1, false},
        {"own short lines", QStringLiteral("Mode: Custom 1\nSource: Cinema"), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tip = new MyTooltip(c.message, new QLabel(QStringLiteral("x")), Millis(0), &window);
        tip->setGeometry(450, 400, 60, 30);
        QEnterEvent enter(QPointF(5, 5), QPointF(455, 405), QPointF(455, 405));
        // With a wait of 0 the tip appears while the event is being handled; the fake clock is not
        // advanced here.
        QApplication::sendEvent(tip, &enter);
        ASSERT_TRUE(tip->isTipShown());
        QLabel* shown = tip->tip();
        const QFontMetrics fm(shown->font());
        int longest = 0;
        // Measures the message by its own line breaks, in the font the tip really uses. This is
        // the width it would need if nothing were wrapped.
        for (const QString& line : c.message.split(QLatin1Char('\n'))) longest = std::max(longest, fm.horizontalAdvance(line));
        const int text = shown->contentsRect().width();
        if (c.atLimit) {
            EXPECT_EQ(shown->width(), limit);
            EXPECT_LE(shown->height(), limit);
            // Wrapped at the limit: as few lines as the width allows (two for the Auto Off hint at design scale).
            const int lines = (shown->contentsRect().height() + fm.leading()) / fm.lineSpacing();
            // The line count is the text height divided by the line spacing, with one leading
            // added because the last line has none below it. The limit rounds the needed lines up:
            // 600 of text in a width of 330 gives 600 / 330 + 1 = 2.
            EXPECT_LE(lines, longest / text + 1) << "text width " << text;
        } else {
            EXPECT_LT(shown->width(), limit);
            EXPECT_GE(text, longest) << "no line is wrapped";
            // The two height checks together pin the number of lines: the text has room for
            // c.lines of them, but not for one more.
            EXPECT_GE(shown->contentsRect().height(), c.lines * fm.height());
            EXPECT_LT(shown->contentsRect().height(), (c.lines + 1) * fm.lineSpacing());
        }
        // Removes the tooltip before the next case puts another in the same place. The label read
        // above must not be used after this.
        delete tip;
    }
}

TEST(MyTooltip, IconsShowAtOnce) {
    DesignWindow design;
    ScopedFakeScheduler clock;
    QWidget window;
    window.resize(300, 300);
    auto* info = new MyTooltipInfoIcon(QStringLiteral("info"), &window);
    info->move(100, 150);
    auto* led = new MyTooltipLedBlinkIcon(QStringLiteral("led"), &window);
    led->move(200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(info->wait(), Millis(0));
    QEnterEvent enter(QPointF(1, 1), QPointF(101, 151), QPointF(101, 151));
    QApplication::sendEvent(info, &enter);
    // No clock step between the event and this check: a wait of 0 must not leave the tip for a
    // later turn of the scheduler.
    EXPECT_TRUE(info->isTipShown());
    // The glyph is a child of the tooltip, so it is looked up by type. The asserts stop the test
    // before a null pointer is used.
    auto* glyph = info->findChild<IconGlyph*>();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->codepoint(), MaterialIcons::infoOutline);
    EXPECT_EQ(glyph->iconSize(), 20);
    EXPECT_EQ(glyph->color().rgba(), 0xFF9E9E9Eu);
    auto* sun = led->findChild<IconGlyph*>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->iconSize(), 16);
    EXPECT_EQ(sun->color().rgba(), 0xFF000000u);
    EXPECT_EQ(led->sizeHint(), QSize(24, 24));  // 16 and a padding of 4
}

TEST(Icons, MaterialIconsFontHasEveryGlyphWeDraw) {
    QFont f(MaterialIcons::family());
    f.setPixelSize(24);
    // QFontInfo tells which font is really in use. If the icon font is not loaded, Qt falls back
    // to another family without an error, and the glyph checks below would then be about the wrong
    // font.
    EXPECT_EQ(QFontInfo(f).family(), MaterialIcons::family());
    const QFontMetrics m(f);
    for (char16_t cp : {MaterialIcons::infoOutline, MaterialIcons::lightMode, MaterialIcons::arrowBackIos,
                        MaterialIcons::chevronRight})
        EXPECT_TRUE(m.inFont(QChar(cp))) << int(cp);
    DesignWindow design;
    ChevronRightIcon chevron;
    EXPECT_EQ(chevron.codepoint(), MaterialIcons::chevronRight);
    EXPECT_EQ(chevron.size(), QSize(24, 24));
    EXPECT_EQ(chevron.color().rgba(), 0xE6FFFFFFu);
}

TEST(MyAppBar, BackArrowPopsTheRouteOrCallsTheCallback) {
    DesignWindow design;
    // Without transitions the pop is complete after runPending(), so the depth can be checked at
    // once. The switch is static and stays off after this test.
    Navigator::setTransitionsEnabled(false);
    ScopedFakeScheduler clock;
    Navigator nav;
    nav.resize(800, 600);
    // Filled in when the navigator builds the second page, so it is checked for null before use.
    MyAppBar* bar = nullptr;
    nav.push(std::make_shared<Route>(QStringLiteral("/home"), [](Route&) { return new QWidget; }));
    nav.push(std::make_shared<Route>(QString(), [&](Route&) {
        auto* page = new QWidget;
        auto* l = new QVBoxLayout(page);
        bar = new MyAppBar(QStringLiteral("Title"));
        l->addWidget(bar);
        return page;
    }));
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    clock->runPending();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(nav.depth(), 2);
    EXPECT_EQ(bar->height(), 56);
    ASSERT_NE(bar->backButton(), nullptr);
    // This bar was given no callback, so its arrow pops the route it stands on and the depth goes
    // from 2 to 1.
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    clock->runPending();
    EXPECT_EQ(nav.depth(), 1);

    int backs = 0;
    // A bar outside any navigator: the callback takes the place of the pop, so no route is needed.
    MyAppBar withCallback(QStringLiteral("T"), [&] { ++backs; });
    QTest::mouseClick(withCallback.backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
    // The last argument leaves the arrow out, and backButton() is then null.
    MyAppBar noBack(QStringLiteral("T"), {}, false);
    EXPECT_EQ(noBack.backButton(), nullptr);
}

// Both sides of each threshold are tried. Volume changes its image after 0, 5 and 10, and -1
// counts as silent. Battery changes above 5, 20 and 70; the values 254 and 255 lie beyond a
// percentage and still give the full image.
TEST(QorWidget, VolumeAndBatteryThresholds) {
    struct Case { int value; AssetGenImage image; };
    for (const Case& c : std::vector<Case>{{-1, Assets::images.a014008VolumeIconNon},
                                           {0, Assets::images.a014008VolumeIconNon},
                                           {1, Assets::images.a014008VolumeIcon1},
                                           {5, Assets::images.a014008VolumeIcon1},
                                           {6, Assets::images.a014008VolumeIcon2},
                                           {10, Assets::images.a014008VolumeIcon2},
                                           {11, Assets::images.a014008VolumeIcon3},
                                           {16, Assets::images.a014008VolumeIcon3}})
        EXPECT_EQ(QorWidget::volumeIconAsset(c.value).path(), c.image.path()) << c.value;
    for (const Case& c : std::vector<Case>{{255, Assets::images.a018012BatteryPowered100percent},
                                           {254, Assets::images.a018012BatteryPowered100percent},
                                           {71, Assets::images.a018012BatteryPowered100percent},
                                           {70, Assets::images.a019012BatteryPowered70percent},
                                           {21, Assets::images.a019012BatteryPowered70percent},
                                           {20, Assets::images.a020012BatteryPowered20percent},
                                           {6, Assets::images.a020012BatteryPowered20percent},
                                           {5, Assets::images.a021012BatteryPowered5percent},
                                           {0, Assets::images.a021012BatteryPowered5percent}})
        EXPECT_EQ(QorWidget::batteryIconAsset(c.value).path(), c.image.path()) << c.value;
}

TEST(QorWidget, ImageSizesScaleWithTheWindow) {
    SizeExtension::setWindowSize(QSizeF(1280, 800));
    // The functions return widgets without a parent, so the caller owns them and the pointers
    // delete them.
    std::unique_ptr<QWidget> volume(QorWidget::volumeIconImage(3));
    std::unique_ptr<QWidget> battery(QorWidget::batteryIconImage(50));
    EXPECT_EQ(volume->size(), QSize(30, 30));
    // toSize() rounds to the nearest whole number, so the height of 53.75 is expected as 54.
    EXPECT_EQ(battery->size(), QSizeF(30, 53.75).toSize());
    auto* image = qobject_cast<AssetImageWidget*>(battery.get());
    ASSERT_NE(image, nullptr);
    // The size is right even if no picture was loaded, so the image itself is checked as well.
    EXPECT_FALSE(image->isNull());
    // Puts the shared window size back to the one the other tests count on.
    SizeExtension::setWindowSize(QSizeF(1024, 768));
}

}  // namespace
