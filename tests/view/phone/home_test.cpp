// The phone home page: the layout choice, its pages and bar, and navigation by the bar, by swipes (touch,
// trackpad, wheel, never a mouse drag) and by others setting the section, with the page moves that follow.
#include <QScrollBar>

#include "view/common/message_bar_host_widget.h"
#include "view/common/my_slider.h"
#include "view/diagnostic/diagnostic_screen.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/phone/phone_control_screen.h"
#include "view/phone/phone_settings_main_screen.h"
#include "view/phone/phone_home_fixture.h"

namespace {

// Drives the open page through window events and provider changes, then checks three things
// together: the section in the navigation provider, the page view's position and the bar entry.
// Positions count pages from 0, so 1.0 is the settings page at rest and a fraction is a move under
// way. Page moves last 300 ms, hence the usual run(400) before a final position is read.
// sectionsSet lists the sections set so far in order, which exposes a stray or repeated report
// that the final section would hide; tests with several cases clear it first.
class PhoneHomeTest : public PhoneHomeFixture {};

TEST_F(PhoneHomeTest, WidthWhenHomeOpensChoosesTheLayout) {
    struct Case {
        int width;
        bool phone;
    };
    // The boundary lies between 1023 and 1024: the phone page opens below 1024 and the tablet page
    // from 1024 up.
    for (const Case c : {Case{1000, true}, Case{1023, true}, Case{1024, false}, Case{1280, false}}) {
        SCOPED_TRACE(c.width);
        // A new app for each width, because the choice is made as /home opens and is not revisited
        // for a page that is already there.
        app = std::make_unique<MyApp>(QString());
        app->resize(c.width, 768);
        // The scale is given the case's size before the route is pushed, so the page is built with
        // the same width as the window.
        SizeExtension::setWindowSize(QSizeF(c.width, 768));
        app->navigator()->pushNamed(QStringLiteral("/home"));
        QWidget* page = app->navigator()->currentRoute()->page();
        // Both casts are checked, so a page of neither kind fails too, not only the wrong one of
        // the two.
        EXPECT_EQ(qobject_cast<Home*>(page) != nullptr, c.phone);
        EXPECT_EQ(qobject_cast<HomeTablet*>(page) != nullptr, !c.phone);
    }
}

TEST_F(PhoneHomeTest, PagesBarAndWhatEveryHomePageDoes) {
    Home* home = openPhoneHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->objectName(), "Home");
    EXPECT_EQ(discoveryStarts, 1);
    auto* host = home->findChild<MessageBarHostWidget*>();
    ASSERT_NE(host, nullptr);
    // The cast makes this a comparison of MessageBarHost pointers; with several base classes, that
    // base can have another address than the widget itself.
    EXPECT_EQ(vm().homeContext(), static_cast<MessageBarHost*>(host));
    EXPECT_NE(home->wallPaper(), nullptr);
    EXPECT_EQ(home->gatePage(), nullptr);
    ASSERT_EQ(home->pageView()->count(), 3);
    EXPECT_NE(qobject_cast<phone::ControlScreen*>(home->sectionPage(NavigationSection::control)), nullptr);
    EXPECT_NE(qobject_cast<phone::SettingsMainScreen*>(home->sectionPage(NavigationSection::settings)), nullptr);
    EXPECT_NE(qobject_cast<FirmwareUpdateScreen*>(home->sectionPage(NavigationSection::firmwareUpdate)), nullptr);
    // There is no page for this section until diagnostic mode is on; the count of 3 above depends
    // on that.
    EXPECT_EQ(home->sectionPage(NavigationSection::diagnostic), nullptr);
    // Each page fills the view; the bar lies below it at the bottom of the window.
    QWidget* view = home->pageView();
    EXPECT_EQ(home->currentSectionPage()->size(), view->size());
    // QPoint(0, height()) is one past the bar's last row, so it must equal the window height
    // exactly. The next check does the same for the view's bottom and the bar's top: neither a gap
    // nor an overlap passes.
    EXPECT_EQ(home->bar()->mapTo(home, QPoint(0, home->bar()->height())).y(), home->height());
    EXPECT_EQ(view->mapTo(home, QPoint(0, view->height())).y(), home->bar()->mapTo(home, QPoint()).y());

    auto* bar = home->bar();
    const std::vector<std::pair<NavigationSection, QString>> entries{
        {NavigationSection::control, "Sound"}, {NavigationSection::settings, "Setting"},
        {NavigationSection::firmwareUpdate, "Update"}};
    for (const auto& [s, label] : entries) {
        EXPECT_EQ(bar->item(s)->label(), label);
        EXPECT_FALSE(bar->item(s)->isHidden());
        EXPECT_EQ(bar->item(s)->isSelected(), s == NavigationSection::control);
        EXPECT_EQ(bar->item(s)->box().size(), QSize(int(std::lround(SizeExtension::wMax(44))), int(std::lround(SizeExtension::wMax(44)))));
    }
    EXPECT_TRUE(bar->item(NavigationSection::diagnostic)->isHidden());
    EXPECT_LT(bar->item(NavigationSection::control)->x(), bar->item(NavigationSection::settings)->x());
    EXPECT_LT(bar->item(NavigationSection::settings)->x(), bar->item(NavigationSection::firmwareUpdate)->x());

    // The language changes while the page is open and the same bar items are read again, so the
    // labels must update in place.
    localeProvider().set(QStringLiteral("ja"));
    EXPECT_EQ(bar->item(NavigationSection::control)->label(), "サウンド");
    EXPECT_EQ(bar->item(NavigationSection::settings)->label(), "設定");
    EXPECT_EQ(bar->item(NavigationSection::firmwareUpdate)->label(), "更新");
}

// A resize rescales the bar at once: as high as its entries' icon and label need at the new scale (opened at
// 900 and widened, the labels were cut at the window's bottom), still at the bottom under the pages.
TEST_F(PhoneHomeTest, TheBarTakesTheHeightOfANewScaleAtOnce) {
    Home* home = openPhoneHome(QSize(900, 800));
    ASSERT_NE(home, nullptr);
    auto* bar = home->bar();
    // Grows, shrinks and grows again, so a height that only ever increases would fail at 900. 1600
    // and 1200 are tablet widths, yet the phone page opened at 900 stays in use.
    for (QSize size : {QSize(1600, 1000), QSize(900, 800), QSize(1200, 1000)}) {
        SCOPED_TRACE(size.width());
        app->resize(size);
        // Posted layout events and work waiting on the clock can each give rise to the other, so a
        // few rounds let both settle. No time is advanced here.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            clock->runPending();
        }
        EXPECT_EQ(bar->height(), bar->item(NavigationSection::control)->sizeHint().height());
        EXPECT_EQ(bar->mapTo(home, QPoint(0, bar->height())).y(), home->height());
        EXPECT_EQ(bar->item(NavigationSection::settings)->box().height(), int(std::lround(SizeExtension::wMax(44))));
    }
}

TEST_F(PhoneHomeTest, OpensOnTheCurrentSection) {
    // Set before the page exists. The test reads position 2.0 with no run() after opening, so the
    // view has to start on that page and not slide to it.
    navigationProvider().set(NavigationSection::firmwareUpdate);
    Home* home = openPhoneHome();
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 2.0);
    EXPECT_EQ(home->currentSectionPage(), home->sectionPage(NavigationSection::firmwareUpdate));
    EXPECT_TRUE(home->bar()->item(NavigationSection::firmwareUpdate)->isSelected());
}

TEST_F(PhoneHomeTest, EverySwipeKindSetsTheSectionWithoutResettingTheFirmwarePage) {
    Home* home = openPhoneHome();
    const QPoint middle = centreOf(home->pageView());
    const int w = home->pageView()->width();
    struct Case {
        const char* kind;
        std::function<void(int direction)> swipe;  // +1: to the next page
    };
    // Going to the next page is a negative movement in all three kinds, hence the minus signs.
    // Touch and trackpad travel 3/5 of the width, past the half at which a slow stroke turns the
    // page.
    const std::vector<Case> cases{
        {"touch", [&](int d) { touchSwipe(middle - QPoint(d * w / 4, 0), -d * w * 3 / 5); }},
        {"trackpad", [&](int d) { trackpadSwipe(middle, -d * w * 3 / 5); }},
        {"wheel", [&](int d) { wheelNotch(middle, -d); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Puts the firmware page on a screen other than its first, so that a reset would be
        // noticed. A tap on the bar does reset it; a swipe must not.
        firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::download);
        sectionsSet.clear();
        c.swipe(+1);
        run(400);
        EXPECT_EQ(navigationProvider().value(), NavigationSection::settings);
        EXPECT_DOUBLE_EQ(home->pageView()->position(), 1.0);
        EXPECT_TRUE(home->bar()->item(NavigationSection::settings)->isSelected());
        EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::download);
        c.swipe(-1);
        run(400);
        EXPECT_EQ(navigationProvider().value(), NavigationSection::control);
        EXPECT_DOUBLE_EQ(home->pageView()->position(), 0.0);
        // Exactly one report for each page turn, in order. The further swipe back below must leave
        // the count at 2.
        EXPECT_EQ(sectionsSet, (std::vector{NavigationSection::settings, NavigationSection::control}));
        // Nothing lies before the first page.
        c.swipe(-1);
        run(400);
        EXPECT_DOUBLE_EQ(home->pageView()->position(), 0.0);
        EXPECT_EQ(sectionsSet.size(), 2u);
    }
    EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::download);
}

TEST_F(PhoneHomeTest, ShortOrUpwardTouchesAndMouseDragsDoNotSwipe) {
    Home* home = openPhoneHome();
    const QPoint middle = centreOf(home->pageView());
    const int w = home->pageView()->width();
    touchSwipe(middle, -w / 5);  // less than half, no fling: back
    run(400);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 0.0);
    // Moves w/10 sideways but w/2 upwards, five times as much, so the stroke counts as vertical.
    touchSwipe(middle, -w / 10, -w / 2);  // mostly upwards
    run(400);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 0.0);
    wheel(middle, {}, QPoint(0, -120), Qt::NoScrollPhase);  // a vertical wheel
    run(400);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 0.0);
    // The mouse covers 8/10 of the width, further than the touch swipe that does turn a page, so
    // distance cannot be why nothing moves.
    QTest::mousePress(window(), Qt::LeftButton, {}, middle);
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(window(), middle - QPoint(w * i / 10, 0));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, middle - QPoint(w * 8 / 10, 0));
    run(400);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 0.0);
    // The position alone would miss a section that was set and then set back.
    EXPECT_TRUE(sectionsSet.empty());
}

TEST_F(PhoneHomeTest, FlungTouchGoesToTheNextPage) {
    Home* home = openPhoneHome();
    const QPoint middle = centreOf(home->pageView());
    // A short quick stroke: 60 px in 30 ms.
    QTest::touchEvent(window(), touchScreen()).press(0, middle, window());
    // The clock is stepped by hand between the points because a fling depends on speed: 20 px in
    // 10 ms is 2000 px/s.
    for (int i = 1; i <= 3; ++i) {
        clock->advance(Millis(10));
        QTest::touchEvent(window(), touchScreen()).move(0, middle - QPoint(20 * i, 0), window());
    }
    QTest::touchEvent(window(), touchScreen()).release(0, middle - QPoint(60, 0), window());
    run(400);
    EXPECT_EQ(navigationProvider().value(), NavigationSection::settings);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 1.0);
}

TEST_F(PhoneHomeTest, TapSetsTheSectionAndSendsTheFirmwarePageToItsFirstScreen) {
    Home* home = openPhoneHome();
    // Settings comes twice on purpose: the second tap hits the entry already selected, where no
    // page moves, and must still reset the firmware page.
    for (auto s : {NavigationSection::firmwareUpdate, NavigationSection::settings, NavigationSection::settings}) {
        firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::download);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(home->bar()->item(s)));
        // Read before any time passes: section, firmware screen and selection change with the tap
        // itself, and only the page needs the run below.
        EXPECT_EQ(navigationProvider().value(), s);
        EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::top);
        EXPECT_TRUE(home->bar()->item(s)->isSelected());
        run(400);
        // Works because the section values are in page order: control 0, settings 1,
        // firmwareUpdate 2.
        EXPECT_DOUBLE_EQ(home->pageView()->position(), double(int(s)));
        EXPECT_FALSE(home->isPageAnimating());
    }
    // A tap by touch too (the bar is outside the page view).
    QTest::touchEvent(window(), touchScreen()).press(0, centreOf(home->bar()->item(NavigationSection::control)), window());
    QTest::touchEvent(window(), touchScreen()).release(0, centreOf(home->bar()->item(NavigationSection::control)), window());
    EXPECT_EQ(navigationProvider().value(), NavigationSection::control);
}

TEST_F(PhoneHomeTest, OutsideChangeSlidesIn300MsWithoutRecordingThePagesPassed) {
    Home* home = openPhoneHome();
    navigationProvider().set(NavigationSection::firmwareUpdate);  // as the new-firmware banner does
    EXPECT_TRUE(home->isPageAnimating());
    run(150);
    // Ease in and out: half-way in time is half-way in place, over the settings page.
    EXPECT_NEAR(home->pageView()->position(), 1.0, 0.1);
    // 150 + 130 = 280 ms, just short of the end, so the page must still be moving. The 40 ms that
    // follow make 320, past the 300.
    run(130);
    EXPECT_LT(home->pageView()->position(), 2.0);
    EXPECT_TRUE(home->isPageAnimating());
    run(40);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 2.0);
    EXPECT_FALSE(home->isPageAnimating());
    // The view crossed position 1.0 on its way, but the settings page must not be reported as a
    // section.
    EXPECT_EQ(sectionsSet, std::vector{NavigationSection::firmwareUpdate});
    EXPECT_EQ(home->currentSectionPage(), home->sectionPage(NavigationSection::firmwareUpdate));
}

TEST_F(PhoneHomeTest, OverlappingChangesEndOnTheLatest) {
    Home* home = openPhoneHome();
    struct Case {
        NavigationSection first, second;
        int after;  // ms between the two
    };
    // Back from part-way to the last page: the move passes the settings page on its way back.
    for (const Case c : {Case{NavigationSection::firmwareUpdate, NavigationSection::control, 200},
                         Case{NavigationSection::firmwareUpdate, NavigationSection::settings, 100},
                         Case{NavigationSection::control, NavigationSection::firmwareUpdate, 250}}) {
        SCOPED_TRACE(int(c.second));
        // The cases share one page, and each starts where the last one ended: on control, control
        // and settings. The first change therefore always starts a real move.
        sectionsSet.clear();
        navigationProvider().set(c.first);
        run(c.after);
        navigationProvider().set(c.second);
        // The first move's own end time passes: reports stay closed until the latest move ends.
        run(300 - c.after + 20);
        EXPECT_TRUE(home->isPageAnimating());
        run(400);
        EXPECT_FALSE(home->isPageAnimating());
        EXPECT_EQ(navigationProvider().value(), c.second);
        EXPECT_DOUBLE_EQ(home->pageView()->position(), double(int(c.second)));
        // Just the two sections set from outside. A report from a page crossed on the way would
        // add a third entry and could also redirect the navigation.
        EXPECT_EQ(sectionsSet, (std::vector{c.first, c.second}));
    }
}

TEST_F(PhoneHomeTest, SwipesDuringAMoveAreIgnored) {
    Home* home = openPhoneHome();
    navigationProvider().set(NavigationSection::firmwareUpdate);
    run(100);
    // Both gestures point to the previous page, against the running move, so if either took effect
    // the page would not end at 2.0.
    touchSwipe(centreOf(home->pageView()), home->pageView()->width() * 3 / 5);
    wheelNotch(centreOf(home->pageView()), +1);
    run(400);
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 2.0);
    EXPECT_EQ(sectionsSet, std::vector{NavigationSection::firmwareUpdate});
}

TEST_F(PhoneHomeTest, DiagnosticModeAddsTheEntryAndThePage) {
    Home* home = openPhoneHome();
    // Kept to compare later: adding the diagnostic page must not rebuild the pages already there,
    // which would lose their state.
    QWidget* control = home->sectionPage(NavigationSection::control);
    diagnosticProvider().update();
    auto* entry = home->bar()->item(NavigationSection::diagnostic);
    ASSERT_FALSE(entry->isHidden());
    EXPECT_EQ(entry->label(), "Diagnostic");
    EXPECT_GT(entry->x(), home->bar()->item(NavigationSection::firmwareUpdate)->x());
    ASSERT_EQ(home->pageView()->count(), 4);
    EXPECT_NE(qobject_cast<DiagnosticScreen*>(home->sectionPage(NavigationSection::diagnostic)), nullptr);
    EXPECT_EQ(home->sectionPage(NavigationSection::control), control);  // the other pages stay
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(entry));
    run(400);
    EXPECT_EQ(navigationProvider().value(), NavigationSection::diagnostic);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 3.0);
    // This page joined after the view had been laid out, so it must be given the view's size
    // separately.
    EXPECT_EQ(home->sectionPage(NavigationSection::diagnostic)->size(), home->pageView()->size());
    // Swiping back from the diagnostic page.
    wheelNotch(centreOf(home->pageView()), +1);
    run(400);
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    localeProvider().set(QStringLiteral("ja"));
    EXPECT_EQ(entry->label(), "診断");
}

TEST_F(PhoneHomeTest, SliderDragsNeverSwipe) {
    // A page view of two pages in its own window, a slider across the first page.
    QWidget top;
    top.resize(400, 300);
    auto* view = new PageView(0, &top);
    view->setGeometry(top.rect());
    auto* first = new QWidget;
    double last = -1;
    MySlider* slider = nullptr;
    // Captures slider by reference because the slider is created only afterwards, with this very
    // callback. It writes the value back, so the thumb follows the drag and the next stroke can
    // start from its new place.
    const auto follow = [&](double v) {
        last = v;
        slider->setValue(v);
    };
    slider = new MySlider(5, follow, follow, 0, 10, 1, true, first);
    slider->setGeometry(20, 100, 360, 40);
    view->addPage(first);
    view->addPage(new QWidget);
    int changes = 0;
    QObject::connect(view, &PageView::pageChanged, [&](int) { ++changes; });
    top.show();
    // windowHandle() can be null until the widget has a native window, so the window is shown and
    // exposed before it is asked for.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QWindow* w = top.windowHandle();
    // Drags start on the thumb.
    const QPoint thumb = slider->mapTo(&top, slider->positionOf(5));
    const QPoint from = slider->mapTo(&top, slider->positionOf(10));
    const QPoint to = slider->mapTo(&top, slider->positionOf(0));

    QTest::mousePress(w, Qt::LeftButton, {}, thumb);
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(w, thumb + (to - thumb) * i / 8);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    run(400);
    EXPECT_DOUBLE_EQ(last, 0);  // the slider had the drag
    EXPECT_DOUBLE_EQ(view->position(), 0.0);

    // A finger on the slider moves the slider, not the pages.
    QTest::touchEvent(w, touchScreen()).press(0, to, w);
    // The finger starts at value 0, where the mouse drag left the thumb, and crosses to 10. That
    // is most of the view's width, enough to turn a page if the slider did not take the touch.
    for (int i = 1; i <= 8; ++i) QTest::touchEvent(w, touchScreen()).move(0, to + (from - to) * i / 8, w);
    QTest::touchEvent(w, touchScreen()).release(0, from, w);
    run(400);
    EXPECT_DOUBLE_EQ(last, 10);
    EXPECT_DOUBLE_EQ(view->position(), 0.0);
    EXPECT_EQ(changes, 0);

    // The same stroke beside the slider swipes.
    const QPoint below(from.x(), 250);
    // y = 250 is clear of the slider, which covers 100 to 140. The length is the same as before,
    // so only the starting place makes the difference.
    QTest::touchEvent(w, touchScreen()).press(0, below, w);
    for (int i = 1; i <= 8; ++i) QTest::touchEvent(w, touchScreen()).move(0, below + QPoint((to.x() - from.x()) * i / 8, 0), w);
    QTest::touchEvent(w, touchScreen()).release(0, QPoint(to.x(), 250), w);
    run(400);
    EXPECT_DOUBLE_EQ(view->position(), 1.0);
    // One signal for one page turn, counted from the start, so the slider drags added none.
    EXPECT_EQ(changes, 1);
}

TEST_F(PhoneHomeTest, UprightTouchScrollsAScrollingPage) {
    QWidget top;
    top.resize(300, 400);
    auto* view = new PageView(0, &top);
    view->setGeometry(top.rect());
    auto* area = new QScrollArea;
    auto* tall = new QWidget;
    tall->setFixedSize(280, 1200);
    area->setWidget(tall);
    view->addPage(area);
    view->addPage(new QWidget);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QWindow* w = top.windowHandle();
    const QPoint at(150, 300);
    QTest::touchEvent(w, touchScreen()).press(0, at, w);
    // Five steps of 2 px sideways and 40 px up make 10 and 200 in total. The scroll value must
    // then be exactly 200, so nothing is lost while the direction is being decided.
    for (int i = 1; i <= 5; ++i) QTest::touchEvent(w, touchScreen()).move(0, at - QPoint(i * 2, i * 40), w);
    QTest::touchEvent(w, touchScreen()).release(0, at - QPoint(10, 200), w);
    run(400);
    EXPECT_EQ(area->verticalScrollBar()->value(), 200);
    EXPECT_DOUBLE_EQ(view->position(), 0.0);
}

TEST_F(PhoneHomeTest, DuskmireSelectionShowsABlackIconOverTheEditionButton) {
    Home* home = openPhoneHome();
    struct Case {
        const char* name;
        Model model;
        Region region;
        bool duskmire;
    };
    // The model is the same throughout, so the region alone decides. The third case shows that
    // another special region does not get the black icon.
    for (const Case c : {Case{"dk", Model::tkvrm20x, Region::duskmire, true},
                         Case{"plain", Model::tkvrm20x, Region::common, false},
                         Case{"lm", Model::tkvrm20x, Region::lumenfall, false}}) {
        SCOPED_TRACE(c.name);
        putRecord(c.name, [&](CorvaneModel& m) {
            m.model = c.model;
            m.region = c.region;
        });
        auto* selected = home->bar()->item(NavigationSection::control);
        EXPECT_EQ(selected->duskmireFace(), c.duskmire);
        EXPECT_EQ(selected->iconColor(), c.duskmire ? QColor(Qt::black) : QColor::fromRgba(0xE6FFFFFF));
        auto* other = home->bar()->item(NavigationSection::settings);
        EXPECT_FALSE(other->duskmireFace());
        EXPECT_EQ(other->iconColor(), QColor::fromRgba(0xE6FFFFFF));
        // The selected box is filled, the other is not: probe just inside each box's corner.
        const QImage shot = home->bar()->grab().toImage();
        const auto probe = [&](PhoneNavigationItem* item) {
            const QPoint p = item->mapTo(home->bar(), item->box().topLeft() + QPoint(3, 3));
            // The grabbed image is in device pixels while the point is in widget units. At a ratio
            // of 2, the point (13, 9) is read at (26, 18).
            return shot.pixelColor(p * shot.devicePixelRatio());
        };
        EXPECT_NE(probe(selected), probe(other));
    }
}

}  // namespace
