// The run's device objects: discovery's sessions report to the run's manager and read the run's registry,
// which keeps its list in the process-wide encrypted store.
#include <gtest/gtest.h>

#include "model/custom_eq.h"
#include "model/discovery/recording_listener.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/managers/usb_hid_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/scheduler.h"
#include "services/device_objects.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"

// Runs the shared manager, HID manager and list manager together on a fake clock and a fake HID
// back end. A record registered beforehand must come back in the model the listener gets when a
// transmitter with the same uuid connects. The encrypted store is a process-wide pointer to a
// local object, so it is installed before the first registration and detached before the test
// ends.
TEST(DeviceObjects, TheRunsDiscoveryReportsToTheRunsManagerAndReadsTheRunsRegistry) {
    ScopedFakeScheduler clock;
    ScopedFakeHidBackend hid;
    InMemoryEncryptedStore store;  // the registry's saves
    setEncryptedStore(&store);
    const QString uuid = QStringLiteral("SN-RUN");
    auto known = std::make_shared<CorvaneModel>();
    known->uuid = uuid;
    known->model = Model::tkvrm40;
    known->rxMcuVersion = QStringLiteral("140");
    known->customEq = CustomEq::defaults(*known);
    corvaneListManager().registerModel(known);

    RecordingListener rec;
    ScopedListener registration(corvaneManager(), &rec);
    hid->addDevice(VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, "/dev/hidraw1", uuid));
    corvaneManager().start(usbHidManager());
    // 300 steps of 10 ms give 3 s of fake time; nothing timed runs between these calls.
    for (int i = 0; i < 300; ++i) clock->advance(Millis(10));
    EXPECT_EQ(rec.count("connected transmitter " + uuid), 1);
    EXPECT_EQ(rec.count("authenticated " + uuid), 1);
    ASSERT_TRUE(rec.lastModel);
    // In this test only the registered record sets 140, so finding it here shows that the registry
    // was read.
    EXPECT_EQ(rec.lastModel->rxMcuVersion, QStringLiteral("140"));

    // An open the back end refuses reaches the listeners with the back end's reason, not a guess.
    hid->addDevice(VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, "/dev/hidraw2", "SN-DENIED"));
    hid->setOpenFails("/dev/hidraw2", true, HidOpenFailure::permissionDenied);
    for (int i = 0; i < 150; ++i) clock->advance(Millis(10));
    EXPECT_EQ(rec.matching("open failure "), QStringList{"open failure transmitter SN-DENIED permissionDenied"});
    hid->removeDevice("/dev/hidraw2");

    // Nothing outlives the fake backend.
    hid->removeDevice("/dev/hidraw1");
    for (int i = 0; i < 150; ++i) clock->advance(Millis(10));
    EXPECT_EQ(rec.count("disconnected transmitter " + uuid), 1);
    EXPECT_EQ(hid->openHandles(), 0);
    // These callbacks are static and would stay set for later tests in the process.
    UsbHidCallbacks::onConnected = nullptr;
    UsbHidCallbacks::onDisconnected = nullptr;
    UsbHidCallbacks::onOpenFailure = nullptr;
    // The flush must come before the detach, so that a delayed save still finds the store.
    corvaneListManager().flushPendingSave();
    setEncryptedStore(nullptr);
}

TEST(DeviceObjects, TheRunsRegistryUsesTheProcessWideEncryptedStore) {
    InMemoryEncryptedStore s;
    setEncryptedStore(&s);
    auto g = std::make_shared<CorvaneModel>();
    g->uuid = QStringLiteral("G");
    corvaneListManager().registerModel(g);
    corvaneListManager().save();
    setEncryptedStore(nullptr);
    EXPECT_TRUE(s.values.value("list").contains("\"G\""));
}
