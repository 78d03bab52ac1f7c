// Once a firmware update has entered its updating page, the phone home page's navigation is locked for the
// run: no entry is selected, every icon is white, the bar takes no taps and the pages do not swipe, while
// the firmware page stays shown. (One test in its own program: nothing ever clears the lock.)
#include "view/phone/phone_home_fixture.h"

namespace {

TEST_F(PhoneHomeFixture, LockedNavigationTakesNoTapsSwipesOrSelection) {
    navigationProvider().set(NavigationSection::firmwareUpdate);
    Home* home = openPhoneHome();
    putRecord("lock-dk", [](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::duskmire;
    });
    auto* bar = home->bar();
    ASSERT_TRUE(bar->item(NavigationSection::firmwareUpdate)->isSelected());
    firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::updating);
    ASSERT_TRUE(firmwareUpdateServiceProvider().value().navigationLocked);

    for (int i = 0; i < 3; ++i) {
        auto* item = bar->item(NavigationSection(i));
        EXPECT_FALSE(item->isSelected());
        EXPECT_FALSE(item->duskmireFace());
        EXPECT_EQ(item->iconColor(), QColor::fromRgba(0xE6FFFFFF));
    }
    const QPoint middle = centreOf(home->pageView());
    const int w = home->pageView()->width();
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(bar->item(NavigationSection::control)));
    touchSwipe(middle, w * 3 / 5);
    trackpadSwipe(middle, w * 3 / 5);
    wheelNotch(middle, +1);
    run(400);
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    EXPECT_DOUBLE_EQ(home->pageView()->position(), 2.0);
    EXPECT_EQ(home->currentSectionPage(), home->sectionPage(NavigationSection::firmwareUpdate));
    EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::updating);
    EXPECT_TRUE(sectionsSet.empty());
    // Diagnostic mode meanwhile: its entry shows, unselected and untappable too.
    diagnosticProvider().update();
    auto* diagnostic = bar->item(NavigationSection::diagnostic);
    ASSERT_FALSE(diagnostic->isHidden());
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(diagnostic));
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    EXPECT_FALSE(diagnostic->isSelected());
}

}  // namespace
