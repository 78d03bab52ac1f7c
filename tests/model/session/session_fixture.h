/*
 * Runs a session against simulated hardware, so a test can act as the device and check both what
 * the session wrote and what listeners heard. An open function puts a virtual device on the fake
 * backend and builds the session on a handle to the same path. Replies then come in as the fake
 * clock advances, and session events reach the listener through the shared manager. Open first:
 * the helpers dereference session and dev, which start out null.
 */
#pragma once
// A transmitter (or USB neck speaker) session over a virtual device, on the fake clock, with a recording
// listener registered.
#include <gtest/gtest.h>

#include <QStringList>

#include "model/corvane_device.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/managers/corvane_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "model/protocol/protocol_constants.h"
#include "support/fake_hid_backend.h"

// Each callback appends one string that starts with its kind, so tests can filter by that word; a
// volume of 17 becomes "volume <uuid> 17".
class RecordingListener : public CorvaneProtocolListener {
public:
    QStringList events;
    void onAuthenticationResponseReceived(const QString& uuid) override { events << "auth " + uuid; }
    void onGetNeckspeakerVersionResponseReceived(const QString& uuid, QorDeviceType via, const QString& mcu,
                                                 const QString& skyworks, const QString& intelligo,
                                                 int clientId) override {
        // The five strings fill %1 to %5 in one call; the number needs its own call and takes the
        // remaining %6.
        events << QStringLiteral("nsver %1 %2 %3 %4 %5 %6")
                      .arg(uuid, enumName(via), mcu, skyworks, intelligo)
                      .arg(clientId);
    }
    void onNotifyVolumeReceived(const QString& uuid, int value) override {
        events << QStringLiteral("volume %1 %2").arg(uuid).arg(value);
    }
    void onNotifyBatteryLevelReceived(const QString& uuid, int level) override {
        events << QStringLiteral("battery %1 %2").arg(uuid).arg(level);
    }
    void onSetChatSelectorResponseReceived(const QString& uuid, ChatSelector s, ChatSelector c) override {
        events << QStringLiteral("chat %1 %2 %3").arg(uuid, enumName(s), enumName(c));
    }
    void onGetPrimaryColorResponseReceived(const QString& uuid, const CorvaneColor&, const CorvaneColor&) override {
        events << "color " + uuid;
    }
    void onGetInitialInformationResponseReceived(const CorvaneModelPtr&) override { events << "initial"; }
    void onNotifyUsbBusResetReceived(const QString& uuid, bool active) override {
        events << QStringLiteral("busreset %1 %2").arg(uuid).arg(active);
    }
    void onDisconnected(QorDeviceType type, const QString& uuid) override {
        events << QStringLiteral("disconnected %1 %2").arg(enumName(type), uuid);
    }
};

class SessionTest : public ::testing::Test {
protected:
    static inline const QString kPath = QStringLiteral("/dev/hidraw3");
    // What a transmitter session gives as its uuid; the neck speaker session reports kPath
    // instead.
    static inline const QString kUuid = QStringLiteral("UUID-Halvetra TK-VRM20");

    SessionTest() { manager.addListener(&listener); }
    // The listener is destroyed before the manager, so it must be unregistered here; doing it
    // first also keeps the session's teardown out of its events.
    ~SessionTest() override {
        manager.removeListener(&listener);
        session.reset();
    }

    // A quiet TK-VRM20 transmitter: authentication is answered, everything else only on demand.
    void openTransmitter(bool quiet = true) {
        dev = hid.addDevice({kPath, kCorvaneVendorId, kTransmitterLegacyProductId, QStringLiteral("SN1"), {},
                             QString::fromLatin1(kProductNameVrm20)});
        dev->setAutoAcknowledge(!quiet);
        session = createCorvaneDeviceFromHid(hid.openDevice(kPath), true, SessionTargets{manager, registry});
    }
    void openNeckspeaker() {
        dev = hid.addDevice({kPath, kCorvaneVendorId, kNeckspeakerProductId, {}, {}, QStringLiteral("Halvetra NS")});
        dev->setAutoAcknowledge(false);
        session = createCorvaneDeviceFromHid(hid.openDevice(kPath), false, SessionTargets{manager, registry});
    }
    // Authenticates and lets the reply in (which asks for the initial information).
    void authenticate() {
        ASSERT_TRUE(session->authenticationRequest());
        pump();
        ASSERT_TRUE(dev->authenticated());
        // Tests count requests from zero after this. On a quiet device the initial information
        // stays awaited, so many clear responseWaitingQueue as well.
        dev->clearRecord();
    }
    // Pumped time counts towards reply deadlines: 1000 + 2 + 1997 ms is still 1 ms short of a 3000
    // ms check.
    void pump(int ms = 2) { sched->advance(Millis(ms)); }
    // Needs at least one recorded request, as back() on an empty record is undefined.
    const VirtualDevice::Request& last() const { return dev->requests().back(); }

    // Declared first so that the fake clock outlives every other member.
    ScopedFakeScheduler sched;
    CorvaneManager manager;
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    FakeHidBackend hid;
    RecordingListener listener;
    std::shared_ptr<VirtualDevice> dev;
    std::shared_ptr<CorvaneDevice> session;
};
