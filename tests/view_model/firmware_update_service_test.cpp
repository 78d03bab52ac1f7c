// The firmware update service's state: the page shown and the navigation lock it sets for the run; and its
// place among the device manager's listeners.
#include <vector>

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

TEST(FirmwareUpdateService, LockIsPublishedBeforeThePage) {
    CorvaneManager manager;
    FirmwareUpdateService service(&manager);
    std::vector<FirmwareUpdateState> seen;
    service.state().watch(nullptr, [&](const FirmwareUpdateState& s) { seen.push_back(s); });
    service.setScreen(FirmwareUpdateScreenType::updating);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].navigationLocked);
    EXPECT_EQ(seen[0].updateScreen, FirmwareUpdateScreenType::top);
    EXPECT_EQ(seen[1].updateScreen, FirmwareUpdateScreenType::updating);
    // Once locked, the top page keeps the lock; an error page publishes only its page.
    seen.clear();
    service.setScreen(FirmwareUpdateScreenType::top);
    service.setScreen(FirmwareUpdateScreenType::error);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].navigationLocked);
    EXPECT_EQ(seen[1].updateScreen, FirmwareUpdateScreenType::error);
}
