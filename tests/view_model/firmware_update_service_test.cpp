// The firmware update service's state: the page shown and the navigation lock it sets for the run; and its
// place among the device manager's listeners.
#include <gtest/gtest.h>

#include "model/managers/corvane_manager.h"
#include "view_model/firmware_update_service.h"

TEST(FirmwareUpdateService, RegistersAndLocksNavigationForGood) {
    CorvaneManager manager;
    FirmwareUpdateService service(&manager);
    ASSERT_EQ(manager.listeners().size(), 1u);
    EXPECT_EQ(manager.listeners()[0], &service);

    EXPECT_EQ(service.value(), FirmwareUpdateState{});
    using S = FirmwareUpdateScreenType;
    struct Step {
        S screen;
        bool locked;
    } steps[] = {{S::transmitter, false}, {S::download, false}, {S::top, false}, {S::updating, true},
                 {S::top, true},          {S::upToDate, true},  {S::error, true}, {S::top, true}};
    for (const auto& s : steps) {
        service.setScreen(s.screen);
        EXPECT_EQ(service.value().updateScreen, s.screen);
        EXPECT_EQ(service.value().navigationLocked, s.locked) << toString(s.screen).toStdString();
    }
    EXPECT_EQ(toString(S::transmitterSelect), "FirmwareUpdateScreenType.transmitterSelect");
}
