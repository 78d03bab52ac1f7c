// CorvaneManager::start: installs the connection callbacks (reporting to that manager) and starts discovery.
#include <gtest/gtest.h>

#include "model/discovery/recording_listener.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/managers/usb_hid_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/scheduler.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"

// The parts are put together by hand instead of through DiscoveryFixture, because that fixture
// installs the callbacks itself and here start has to do it.
TEST(CorvaneManagerStart, StartingTwiceRunsOneDiscoveryAndEveryListenerHearsEachEventOnce) {
    ScopedFakeScheduler clock;
    ScopedFakeHidBackend hid;
    auto dev = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm20, "/dev/hidraw1");
    hid->addDevice(dev);
    CorvaneManager manager;
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    UsbHidReceiverRepository receivers;
    // Declared after the objects it is given, so it is destroyed before them.
    UsbHidManager discovery(hid.fake, hid->poller(), SessionTargets{manager, registry}, receivers);

    // With nobody listening, discovery still runs.
    manager.start(discovery);
    EXPECT_TRUE(discovery.monitor().started());
    // The clock has not moved yet, so the first pass ran inside start.
    EXPECT_EQ(hid->openCalls, 1);

    RecordingListener a, b;
    ScopedListener ra(manager, &a), rb(manager, &b);
    manager.start(discovery);
    ASSERT_TRUE(UsbHidCallbacks::onConnected);
    ASSERT_TRUE(UsbHidCallbacks::onDisconnected);
    // 300 steps of 10 ms make three seconds, enough for several passes; a second discovery would
    // have opened the device again by then.
    for (int i = 0; i < 300; ++i) clock->advance(Millis(10));
    EXPECT_EQ(hid->openCalls, 1);
    EXPECT_EQ(a.count("connected"), 0);  // the device was found before they registered

    a.events.clear();
    b.events.clear();
    hid->removeDevice("/dev/hidraw1");
    for (int i = 0; i < 150; ++i) clock->advance(Millis(10));
    // The exact list matters: a callback installed twice by the second start would show up as a
    // second line.
    EXPECT_EQ(a.events, QStringList({"disconnected transmitter UUID-Halvetra TK-VRM20"}));
    EXPECT_EQ(b.events, a.events);

    hid->addDevice(VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, "/dev/hidraw2", "SN-2"));
    for (int i = 0; i < 150; ++i) clock->advance(Millis(10));
    EXPECT_EQ(a.count("connected transmitter SN-2"), 1);
    EXPECT_EQ(b.count("connected transmitter SN-2"), 1);
    EXPECT_EQ(a.count("authenticated SN-2"), 1);

    // Nothing outlives the fake backend: the devices go, and their sessions close with them.
    hid->removeDevice("/dev/hidraw2");
    for (int i = 0; i < 150; ++i) clock->advance(Millis(10));
    EXPECT_TRUE(discovery.monitor().repository.empty());
    EXPECT_EQ(hid->openHandles(), 0);
    // The callbacks are static and would otherwise still report to this test's manager after it is
    // destroyed.
    UsbHidCallbacks::onConnected = nullptr;
    UsbHidCallbacks::onDisconnected = nullptr;
}
