// Once a firmware update has entered its updating page the home page's navigation is locked for the run:
// every rail button disabled and none selected, the edition panel gone, the section shown kept. (Its own
// program: nothing ever clears the lock.)
#include "view/home/home_edition_panel.h"
#include "view/home/home_fixture.h"
#include "view/theme/elevated_button.h"
#include "view_model/firmware_update_service.h"

namespace {

TEST_F(HomeFixture, LockedNavigationDisablesTheRailAndHidesThePanel) {
    HomeTablet* home = openHome();
    putRecord("lumen", [](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::lumenfall;
    });
    diagnosticProvider().update();
    navigationProvider().set(NavigationSection::firmwareUpdate);
    ASSERT_NE(home->editionPanel(), nullptr);
    firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::updating);
    for (auto s : {NavigationSection::control, NavigationSection::settings, NavigationSection::firmwareUpdate,
                   NavigationSection::diagnostic}) {
        EXPECT_FALSE(home->rail()->button(s)->isEnabled());
        EXPECT_FALSE(home->rail()->isSelected(s));
    }
    EXPECT_EQ(home->editionPanel(), nullptr);
    EXPECT_EQ(home->currentSectionPage(), home->sectionPage(NavigationSection::firmwareUpdate));
    click(home->rail()->button(NavigationSection::control));
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    // Going back to the first firmware page keeps the lock.
    firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
    EXPECT_FALSE(home->rail()->button(NavigationSection::control)->isEnabled());
}

}  // namespace
