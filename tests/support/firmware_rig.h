#pragma once
// A session over a virtual TK-VRM40 transmitter or USB neck speaker (each with its firmware responder), on the
// fake clock, authenticated and ready for a firmware run.
#include <memory>

#include "model/corvane_device.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/managers/corvane_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/scheduler.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"

struct FirmwareRig {
    static inline const QString kTxPath = QStringLiteral("/dev/hidraw-fw-tx");
    static inline const QString kNsPath = QStringLiteral("/dev/hidraw-fw-ns");
    static inline const QString kTxUuid = QStringLiteral("SN-FW40");

    // The session reports to the rig's own manager and registry, or to the targets handed in.
    explicit FirmwareRig(FakeScheduler& clock) : clock(clock), targets{ownManager, ownRegistry} {}
    FirmwareRig(FakeScheduler& clock, SessionTargets targets) : clock(clock), targets(targets) {}
    ~FirmwareRig() { session.reset(); }

    // Opens and authenticates the session of a transmitter (true) or of a USB neck speaker (false).
    void open(bool transmitter = true) {
        if (transmitter) {
            tx = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, kTxPath, kTxUuid);
            hid.addDevice(tx);
            device = tx.get();
            fw = &tx->firmware;
            session = createCorvaneDeviceFromHid(hid.openDevice(kTxPath), true, targets);
        } else {
            ns = VirtualUsbNeckspeaker::create(kNsPath);
            hid.addDevice(ns);
            device = ns.get();
            fw = &ns->firmware;
            session = createCorvaneDeviceFromHid(hid.openDevice(kNsPath), false, targets);
        }
        session->authenticationRequest();
        pump(50);
        device->clearRecord();
    }

    // Moves the fake clock in 1-ms steps (the poller's fast tick).
    void pump(int ms) {
        for (int i = 0; i < ms; ++i) clock.advance(Millis(1));
    }

    FakeScheduler& clock;
    CorvaneManager ownManager;
    InMemoryEncryptedStore ownStore;
    CorvaneListManager ownRegistry{ownStore};
    SessionTargets targets;
    FakeHidBackend hid;  // outlives the session over it
    std::shared_ptr<VirtualTransmitter> tx;
    std::shared_ptr<VirtualUsbNeckspeaker> ns;
    VirtualDevice* device = nullptr;
    FirmwareResponder* fw = nullptr;
    std::shared_ptr<CorvaneDevice> session;
};
