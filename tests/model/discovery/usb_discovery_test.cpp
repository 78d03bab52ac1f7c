// Discovery passes: what is reported, opened, kept and closed as devices come and go.
#include "model/discovery/discovery_fixture.h"
#include "model/drivers/qor_hid_driver.h"

using Profile = VirtualTransmitter::Profile;

class UsbDiscovery : public DiscoveryFixture {};

TEST_F(UsbDiscovery, FirstPassRunsAtOnceThenEverySecond) {
    addTransmitter(Profile::vrm20, "/dev/hidraw1");
    monitor->start();
    EXPECT_EQ(rec.events.value(0), "connected transmitter UUID-Halvetra TK-VRM20");
    EXPECT_EQ(backend.openCalls, 1);
    monitor->start();  // a second start changes nothing
    run(Millis(5000));
    EXPECT_EQ(rec.count("connected "), 1);
    EXPECT_EQ(backend.openCalls, 1);
    EXPECT_EQ(monitor->repository.entries().size(), 1u);
}

TEST_F(UsbDiscovery, OnlyTheMakersTransmittersAreReported) {
    struct Case {
        uint16_t vendor;
        uint16_t product;
        QString productString;
        bool transmitter;
    };
    const std::vector<Case> cases = {
        {kCorvaneVendorId, kTransmitterLegacyProductId, "anything", true},
        {kCorvaneVendorId, kTransmitterSharedProductId, kProductNameVrm20x, true},
        {kCorvaneVendorId, kTransmitterSharedProductId, kProductNameVrm40, true},
        {kCorvaneVendorId, kTransmitterVrm40ProductId, kProductNameVrm40, true},
        {kCorvaneVendorId, kTransmitterVrm40ProductId, kProductNameVrm20x, true},
        {kCorvaneVendorId, kTransmitterSharedProductId, kProductNameVrm20, false},
        {kCorvaneVendorId, kTransmitterSharedProductId, "halvetra tk-vrm40", false},
        {kCorvaneVendorId, 0x0999, kProductNameVrm40, false},
        {0x046D, kTransmitterLegacyProductId, kProductNameVrm20, false},
    };
    for (const auto& c : cases) {
        HidDeviceInfo d;
        d.vendorId = c.vendor;
        d.productId = c.product;
        d.productString = c.productString;
        EXPECT_EQ(UsbHidDeviceMonitor::isTransmitter(d), c.transmitter) << c.productString.toStdString() << " " << c.product;
    }

    VirtualDevice::Identity other;
    other.path = "/dev/hidraw9";
    other.vendorId = 0x046D;
    other.productId = kTransmitterLegacyProductId;
    other.productString = kProductNameVrm20;
    backend.addDevice(other);
    VirtualDevice::Identity lookalike = other;
    lookalike.path = "/dev/hidraw8";
    lookalike.vendorId = kCorvaneVendorId;
    lookalike.productId = kTransmitterSharedProductId;
    backend.addDevice(lookalike);
    monitor->start();
    run(Millis(2000));
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_EQ(backend.openCalls, 0);
}

TEST_F(UsbDiscovery, UnplugReportsOneDisconnectionAndClosesTheSession) {
    addTransmitter(Profile::vrm40, "/dev/hidraw1", "SN-1");
    monitor->start();
    run(Millis(1500));
    auto s = session();
    ASSERT_TRUE(s);
    rec.events.clear();
    backend.removeDevice("/dev/hidraw1");
    run(Millis(3000));
    EXPECT_EQ(rec.events, QStringList({"disconnected transmitter SN-1"}));
    EXPECT_TRUE(s->isClosed());
    EXPECT_FALSE(s->transmitterConnected());
    EXPECT_TRUE(monitor->repository.empty());
    EXPECT_EQ(backend.openHandles(), 0);
}

TEST_F(UsbDiscovery, FastReplugUnderTheSamePathIsReopened) {
    auto dev = addTransmitter(Profile::vrm20, "/dev/hidraw1");
    monitor->start();
    run(Millis(1500));
    auto first = session();
    // Gone and back between two enumerations: the old session's reads failed.
    dev->unplug();
    run(Millis(150));  // longer than the quiet poll interval, shorter than the enumeration interval
    dev->replug();
    rec.events.clear();
    run(Millis(2100));
    EXPECT_EQ(rec.events.value(0), "disconnected transmitter UUID-Halvetra TK-VRM20");
    EXPECT_EQ(rec.events.value(1), "connected transmitter UUID-Halvetra TK-VRM20");
    EXPECT_TRUE(first->isClosed());
    ASSERT_TRUE(session());
    EXPECT_NE(session(), first);
    EXPECT_TRUE(session()->initialized());
    EXPECT_EQ(backend.openHandles(), 1);
}

// A transmitter that cannot be opened is never reported connected (so nothing makes it a known device before it
// answered): its failure and reason are told once, the open is tried again every second, and the failure is
// told over once the device opens or leaves the list.
struct OpenFailureCase {
    const char* name;
    HidOpenFailure why;
    bool unplugged;  // the failure ends by an unplug, else by a successful open
};
class UsbDiscoveryOpenFailure : public DiscoveryFixture, public testing::WithParamInterface<OpenFailureCase> {};

TEST_P(UsbDiscoveryOpenFailure, IsToldOnceRetriedEverySecondAndNeverReportedConnected) {
    const OpenFailureCase& c = GetParam();
    const QString failed = "open failure transmitter UUID-Halvetra TK-VRM20 ";
    addTransmitter(Profile::vrm20, "/dev/hidraw1");
    backend.setOpenFails("/dev/hidraw1", true, c.why);
    monitor->start();
    run(Millis(2500));
    EXPECT_EQ(rec.events, QStringList({failed + enumName(c.why)}));
    EXPECT_EQ(backend.openCalls, 3) << "tried in every pass";
    EXPECT_TRUE(monitor->repository.empty());
    rec.events.clear();
    if (c.unplugged) {
        backend.removeDevice("/dev/hidraw1");
        run(Millis(1500));
        EXPECT_EQ(rec.events, QStringList({failed + "none"}));
    } else {
        backend.setOpenFails("/dev/hidraw1", false);
        run(Millis(1500));
        EXPECT_EQ(rec.events.mid(0, 2), QStringList({failed + "none", "connected transmitter UUID-Halvetra TK-VRM20"}));
        EXPECT_EQ(rec.count("disconnected"), 0);
        EXPECT_TRUE(session()->initialized());
    }
}

INSTANTIATE_TEST_SUITE_P(Reasons, UsbDiscoveryOpenFailure,
                         testing::Values(OpenFailureCase{"denied_then_opened", HidOpenFailure::permissionDenied, false},
                                         OpenFailureCase{"other_then_opened", HidOpenFailure::other, false},
                                         OpenFailureCase{"denied_then_unplugged", HidOpenFailure::permissionDenied, true}),
                         [](const testing::TestParamInfo<OpenFailureCase>& i) { return std::string(i.param.name); });

TEST_F(UsbDiscovery, TwoTransmittersGetTwoSessionsInListOrder) {
    auto a = addTransmitter(Profile::vrm40, "/dev/hidraw1", "SN-A");
    auto b = addTransmitter(Profile::vrm40, "/dev/hidraw2", "SN-B");
    monitor->start();
    run(Millis(1500));
    EXPECT_EQ(rec.matching("connected"), QStringList({"connected transmitter SN-A", "connected transmitter SN-B"}));
    ASSERT_EQ(monitor->repository.entries().size(), 2u);
    EXPECT_NE(session(0), session(1));
    EXPECT_EQ(session(0)->uuid(), "SN-A");
    EXPECT_EQ(session(1)->uuid(), "SN-B");
    EXPECT_TRUE(session(0)->initialized());
    EXPECT_TRUE(session(1)->initialized());
    EXPECT_EQ(a->keyErrors() + b->keyErrors(), 0);
    // Each session's events carry its own uuid.
    rec.events.clear();
    b->changeVolume(3);
    a->changeVolume(9);
    run(Millis(50));
    EXPECT_TRUE(rec.events.contains("volume SN-B 3"));
    EXPECT_TRUE(rec.events.contains("volume SN-A 9"));
}

TEST_F(UsbDiscovery, EmptyEnumerationIsAnEmptyListNotTheEnd) {
    addTransmitter(Profile::vrm20, "/dev/hidraw1");
    monitor->start();
    run(Millis(1500));
    rec.events.clear();
    // Nothing listed for a moment: reported gone; discovery goes on and finds it again.
    auto dev = backend.device("/dev/hidraw1");
    backend.removeDevice("/dev/hidraw1");
    run(Millis(1000));
    backend.addDevice(dev);
    dev->replug();
    run(Millis(1500));
    EXPECT_EQ(rec.events.value(0), "disconnected transmitter UUID-Halvetra TK-VRM20");
    EXPECT_EQ(rec.events.value(1), "connected transmitter UUID-Halvetra TK-VRM20");
    EXPECT_TRUE(session()->initialized());
    EXPECT_GE(backend.exitCalls, 1);  // hidapi shut down while nothing was open
}

TEST_F(UsbDiscovery, UsbNeckSpeakerSlot) {
    auto ns1 = VirtualUsbNeckspeaker::create("/dev/hidraw5");
    auto ns2 = VirtualUsbNeckspeaker::create("/dev/hidraw6");
    backend.addDevice(ns1);
    backend.addDevice(ns2);
    monitor->start();
    run(Millis(500));
    // The last one listed takes the slot; the other is not reported.
    const QString taken = receivers.hidDevice ? receivers.hidDevice->path : QString();
    const QString listedLast = backend.enumerate().back().path;
    EXPECT_EQ(taken, listedLast);
    EXPECT_EQ(rec.matching("connected"), QStringList({"connected neckspeaker " + listedLast}));
    auto active = listedLast == "/dev/hidraw5" ? ns1 : ns2;
    EXPECT_EQ(active->codes(), (std::vector<int>{0x01, 0x12}));
    EXPECT_EQ(rec.matching("rxversion").value(0), "rxversion " + listedLast + " neckspeaker 118 106 02030405 5");
    EXPECT_EQ(rec.count("authenticated"), 0);

    // Its path vanishes while the other is still listed: the slot is freed and the other one taken.
    rec.events.clear();
    backend.removeDevice(listedLast);
    run(Millis(1100));
    const QString other = listedLast == "/dev/hidraw5" ? "/dev/hidraw6" : "/dev/hidraw5";
    EXPECT_EQ(rec.events.value(0), "disconnected neckspeaker " + listedLast);
    EXPECT_EQ(rec.events.value(1), "connected neckspeaker " + other);
    ASSERT_TRUE(receivers.hidDevice);
    EXPECT_EQ(receivers.hidDevice->path, other);

    // None listed: reported gone, slot empty.
    rec.events.clear();
    backend.removeDevice(other);
    run(Millis(1100));
    EXPECT_EQ(rec.events, QStringList({"disconnected neckspeaker " + other}));
    EXPECT_FALSE(receivers.hidDevice);
    EXPECT_FALSE(receivers.corvaneDevice);
}

TEST_F(UsbDiscovery, UsbNeckSpeakerThatCannotBeOpenedIsRetried) {
    backend.addDevice(VirtualUsbNeckspeaker::create("/dev/hidraw5"));
    backend.setOpenFails("/dev/hidraw5", true);
    monitor->start();
    run(Millis(1500));
    EXPECT_EQ(rec.events, QStringList({"connected neckspeaker /dev/hidraw5", "disconnected neckspeaker /dev/hidraw5",
                                       "connected neckspeaker /dev/hidraw5", "disconnected neckspeaker /dev/hidraw5"}));
    EXPECT_FALSE(receivers.hidDevice);
    backend.setOpenFails("/dev/hidraw5", false);
    run(Millis(1000));
    EXPECT_TRUE(receivers.corvaneDevice);
}

TEST_F(UsbDiscovery, AFailingListenerEndsThatPassOnly) {
    struct Failing : CorvaneProtocolListener {
        int left = 1;
        void onConnected(QorDeviceType, const QString&) override {
            if (left-- > 0) throw CorvaneError("listener failed");
        }
    } failing;
    ScopedListener reg(manager, &failing);
    addTransmitter(Profile::vrm20, "/dev/hidraw1");
    monitor->start();
    // The first pass stopped at the report, the device closed again; the next pass finds and opens it again.
    EXPECT_EQ(backend.openCalls, 1);
    EXPECT_EQ(backend.openHandles(), 0);
    EXPECT_TRUE(monitor->repository.empty());
    run(Millis(1500));
    EXPECT_EQ(backend.openCalls, 2);
    EXPECT_EQ(rec.count("connected transmitter"), 2);
    EXPECT_TRUE(session()->initialized());
}

TEST_F(UsbDiscovery, AFailingListenerDoesNotStrandTheUsbNeckSpeaker) {
    struct Failing : CorvaneProtocolListener {
        int left = 1;
        void onConnected(QorDeviceType t, const QString&) override {
            if (t == QorDeviceType::neckspeaker && left-- > 0) throw CorvaneError("listener failed");
        }
    } failing;
    ScopedListener reg(manager, &failing);
    backend.addDevice(VirtualUsbNeckspeaker::create("/dev/hidraw5"));
    monitor->start();
    // As for a transmitter: neither opened nor kept by the failed pass, opened by the next one.
    EXPECT_EQ(backend.openCalls, 0);
    EXPECT_FALSE(receivers.hidDevice);
    run(Millis(1500));
    EXPECT_EQ(backend.openCalls, 1);
    ASSERT_TRUE(receivers.corvaneDevice);
    EXPECT_EQ(receivers.hidDevice->path, "/dev/hidraw5");
    EXPECT_EQ(rec.count("connected neckspeaker"), 2);
    EXPECT_EQ(rec.count("rxversion /dev/hidraw5"), 1);
}

TEST_F(UsbDiscovery, BusResetEndedByTheTransmittersReturn) {
    auto dev = addTransmitter(Profile::vrm40, "/dev/hidraw1", "SN-1");
    monitor->start();
    run(Millis(1500));
    rec.events.clear();
    dev->busReset();
    run(Millis(200));
    dev->unplug();  // the bus resets: the device vanishes and comes back under the same path
    run(Millis(300));
    dev->returnFromBusReset();
    run(Millis(3000));
    EXPECT_EQ(rec.events.value(0), "busreset SN-1 1");
    EXPECT_TRUE(rec.events.contains("disconnected transmitter SN-1"));
    EXPECT_EQ(rec.count("connected transmitter SN-1"), 1);
    EXPECT_EQ(rec.count("busreset SN-1 0"), 1);
    // The episode ended before the record was built, so the new session's record is ready at once.
    ASSERT_TRUE(rec.lastModel);
    EXPECT_EQ(rec.lastModel->transmitterConnectionState, QorConnectionState::ready);
    EXPECT_FALSE(manager.busReset(QStringLiteral("SN-1")).active());
    run(Millis(15000), Millis(100));
    EXPECT_EQ(rec.count("busreset SN-1 0"), 1);
    EXPECT_EQ(rec.count("disconnected"), 1);
    EXPECT_TRUE(session()->initialized());
}

TEST_F(UsbDiscovery, FailedEnumerationEndsDiscoveryWithoutReportingDevicesGone) {
    struct FailingBackend : FakeHidBackend {
        int enumerations = 0;
        int failAt = 2;
        std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override {
            if (++enumerations == failAt) throw std::runtime_error("enumeration failed");
            return FakeHidBackend::enumerate(vendorId, productId);
        }
    } failing;
    failing.addDevice(VirtualTransmitter::create(Profile::vrm20, "/dev/hidraw1"));
    UsbHidDeviceMonitor m(failing, failing.poller(), receivers, SessionTargets{manager, registry});
    m.start();
    run(Millis(1500));  // the second enumeration fails
    ASSERT_EQ(m.repository.entries().size(), 1u);
    auto s = m.repository.entries()[0].corvaneDevice;
    EXPECT_EQ(rec.events.value(0), "connected transmitter UUID-Halvetra TK-VRM20");
    EXPECT_EQ(rec.count("disconnected "), 0);
    EXPECT_FALSE(s->isClosed());

    // No further enumeration, also not after a later start; a device plugged in now is never reported.
    failing.addDevice(VirtualTransmitter::create(Profile::vrm40, "/dev/hidraw2", "SN-2"));
    m.start();
    run(Millis(5000));
    EXPECT_EQ(failing.enumerations, 2);
    EXPECT_EQ(rec.count("connected "), 1);
    EXPECT_EQ(rec.count("disconnected "), 0);
    // The sessions use this test's own backend: close them before it goes.
    s->close();
    rec.lastModel.reset();
}
