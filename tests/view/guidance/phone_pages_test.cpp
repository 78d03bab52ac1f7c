// The phone-platform pages: reachable by their routes, the unavailable native channel, the return to the
// foreground, and the lamp timers.
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "view/guidance/guidance_fixture.h"
#include "services/device_objects.h"

// Pages are pushed by route name onto the navigator, settled, then checked by the name of the top
// page, by their texts and buttons, or by lamp flags read straight from the page object. The
// fixture makes the run an Android one, and tests that need the iOS variant switch the platform
// kind before building the next page. Timers run on the fake clock, so a lamp changes when a test
// advances it. The device registry is shared by the whole process, which makes the order of the
// tests matter.
class PhonePages : public GuidanceTest {
protected:
    void SetUp() override {
        // Set ahead of the base setup, so whatever that setup starts already finds the in-memory
        // store. The platform kind comes after it and so has the last word.
        setEncryptedStore(&secure);
        GuidanceTest::SetUp();
        setPlatformKindForTesting(PlatformKind::android);
    }
    // A member, so it outlives the test body and each test begins with an empty store.
    InMemoryEncryptedStore secure;
};

TEST_F(PhonePages, EveryRouteOpensItsPage) {
    const std::pair<const char*, const char*> table[] = {
        {"/home/add_device/ble_add_device", "BluetoothAddDeviceScreen"},
        {"/home/add_device/ready_for_device", "BluetoothDeviceInPairingGuidanceScreen"},
        {"/home/add_device/pairing_guide", "BluetoothiOSPairingGuidanceScreen"},
        {"/home/add_device/pairing_complete_ok", "BluetoothAndroidPairingCompleteScreen"},
        {"/home/bluetooth_activation", "BluetoothActivateiOS"},
        {"/home/bluetooth_activation2", "BluetoothActivateiOS2"},
        {"/home/pairing_guidance/neckspeaker", "PairingGuidanceNeckSpeakerScreen"},
        {"/home/pairing_guidance/android_top", "PairingGuidanceAndroidTop"},
    };
    for (const auto& [route, name] : table) {
        nav()->pushNamed(route);
        settle();
        EXPECT_EQ(topName(), name) << route;
        // Back to the home route, so the next push starts from the same stack and a failed route
        // does not disturb the one after it.
        nav()->popUntil("/home");
    }
    nav()->pushNamed("/home/pairing_guidance/first");
    EXPECT_NE(page<PairingGuidanceAndroidTop>(), nullptr);
    tap(frameOf(page<PairingGuidanceAndroidTop>())->button());
    settle();
    EXPECT_EQ(topName(), "PairingGuidanceNeckSpeakerScreen");
    nav()->popUntil("/home");
    // Built directly: the activation page, Android variant pops, iOS variant pushes its follow-up.
    BluetoothActivationScreen android;
    EXPECT_TRUE(android.isAndroidVariant());
    EXPECT_EQ(android.button()->text(), "Turn on Bluetooth");
    setPlatformKindForTesting(PlatformKind::ios);
    BluetoothActivationScreen ios;
    EXPECT_FALSE(ios.isAndroidVariant());
}

TEST_F(PhonePages, SearchEndsOnTheFailurePageThroughTheUnavailableChannel) {
    nav()->pushNamed("/home/add_device/search_device");
    settle();
    // No tap is made: the search page gives way to the result page by itself within these two
    // settles.
    settle();
    ASSERT_EQ(topName(), "BluetoothAndroidPairingCompleteScreen");
    EXPECT_FALSE(page<BluetoothAndroidPairingCompleteScreen>()->success());
    EXPECT_TRUE(texts(top()).contains("Pairing failed.\nPlease try again from the beginning."));
    // Home plus the result page: the search page was replaced, not left underneath, so a single
    // pop returns to home.
    EXPECT_EQ(nav()->depth(), 2);
    // Its button ends the guidance: the route goes.
    tap(frameOf(top())->button());
    settle();
    EXPECT_EQ(nav()->depth(), 1);
}

TEST_F(PhonePages, PairingPageStaysWhenTheApplicationReturnsWithNoDevice) {
    // A device left in the shared registry by an earlier test would void the premise, so the test
    // stops here.
    ASSERT_TRUE(corvaneListManager().list().empty());
    nav()->pushNamed("/home/add_device/pairing_guide");
    settle();
    Q_EMIT ApplicationLifecycle::instance().resumed();
    settle();
    EXPECT_EQ(topName(), "BluetoothiOSPairingGuidanceScreen");
    // Android shows the settings button (no action), iOS none.
    EXPECT_NE(frameOf(top())->button(), nullptr);
    setPlatformKindForTesting(PlatformKind::ios);
    // Replacing the route builds a new page under the iOS kind; the page already open was built as
    // Android.
    nav()->pushReplacementNamed("/home/add_device/pairing_guide");
    settle();
    EXPECT_EQ(frameOf(top())->button(), nullptr);
    EXPECT_EQ(frameOf(top())->band(), nullptr);
}

TEST_F(PhonePages, LampTimersOnTheFakeClock) {
    nav()->pushNamed("/home/add_device/ready_for_device");
    settle();
    auto* prep = page<BluetoothDeviceInPairingGuidanceScreen>();
    std::vector<bool> lamp;
    for (int i = 0; i < 4; ++i) {
        clock->advance(Millis(500));
        lamp.push_back(prep->lampOn());
    }
    // The flag flips every 500 ms, starting with on at the first step.
    EXPECT_EQ(lamp, (std::vector<bool>{true, false, true, false}));
    nav()->pop();
    settle();

    nav()->pushNamed("/home/pairing_guidance/neckspeaker");
    settle();
    auto* neck = page<PairingGuidanceNeckSpeakerScreen>();
    std::vector<bool> blink, pattern;
    for (int i = 0; i < 18; ++i) {
        clock->advance(Millis(200));
        blink.push_back(neck->lampOn());
        pattern.push_back(neck->patternLampOn());
    }
    // Plain blink: on at odd ticks of 200 ms, off at even ones.
    EXPECT_EQ(blink, (std::vector<bool>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    // The pattern repeats every 9 ticks (1.8 s), lit at ticks 1 and 3 of each round: 1, 3, 10 and
    // 12 here. Tick 19 opens the third round, and being odd it lights the plain lamp too.
    EXPECT_EQ(pattern, (std::vector<bool>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    // The shown picture follows the flag: the upper one only while it is set.
    auto overlays = [&] {
        int shown = 0;
        // Asks for visibility relative to the page, so a picture counts by its own shown state
        // even if the page's window is not on screen.
        for (auto* w : neck->findChildren<QWidget*>("overlayPicture"))
            if (w->isVisibleTo(neck)) ++shown;
        return shown;
    };
    clock->advance(Millis(200));  // tick 19: lamp on, pattern on
    settle();
    EXPECT_EQ(overlays(), 2);
    clock->advance(Millis(200));  // lamp off, pattern off
    settle();
    EXPECT_EQ(overlays(), 0);
}

// Registers a device in the process-wide registry, which the tests above need empty: defined last.
TEST_F(PhonePages, TransmitterListShowsDeviceNamesAsPlainText) {
    auto m = std::make_shared<CorvaneModel>();
    m->uuid = "<b>X</b>";
    m->name = "<b>bold</b>";
    corvaneListManager().registerModel(m, true);
    nav()->pushNamed("/home/pairing_guidance/transmitter");
    settle();
    auto* list = page<PairingGuidanceTransmitter>()->transmitterList();
    ASSERT_NE(list, nullptr);
    bool found = false;
    // Compares the raw string, so a name whose tags were stripped or escaped on the way to the
    // button would not match.
    for (auto* r : list->findChildren<QRadioButton*>()) found = found || r->text() == "<b>bold</b>";
    EXPECT_TRUE(found);

}
