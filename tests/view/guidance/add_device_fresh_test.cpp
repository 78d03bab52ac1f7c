// In a fresh process the USB pages describe the TK-VRM20 family until a product is chosen.
#include "view/guidance/guidance_fixture.h"

TEST_F(GuidanceTest, UsbConnectionInAFreshProcessShowsTheVrm20Family) {
    nav()->pushNamed("/home/add_device/usb_connect");
    settle();
    const QStringList shown = texts(frameOf(top())->body());
    EXPECT_TRUE(shown.contains(AppLocalizations::of().addDeviceUsbVrm20Step1()));
    EXPECT_FALSE(shown.contains("2. "));
}
