#pragma once
// One transmitter session over a virtual device, on the fake clock, with a recording listener.
#include <gtest/gtest.h>

#include "model/corvane_device.h"
#include "model/discovery/recording_listener.h"
#include "model/handlers/notification_handler.h"
#include "model/handlers/response_command_handler.h"
#include "model/managers/corvane_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/scheduler.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"

class SessionFixture : public testing::Test {
protected:
    void SetUp() override {
        dev = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm20xCommon, "/dev/hidraw1");
        backend.addDevice(dev);
        session = createCorvaneDeviceFromHid(backend.openDevice("/dev/hidraw1"), true, targets());
    }
    void TearDown() override {
        rec.lastModel.reset();
        if (session) session->close();
        session.reset();
    }

    // An input frame as the device sends it (64 bytes).
    static Frame frame(int code, const std::vector<uint8_t>& payload = {}) { return VirtualDevice::inputReport(code, payload); }
    // Delivers a frame to the session as the receive loop would.
    void receive(const Frame& f) { session->txSequencer(f); }
    void run(Millis total, Millis step = Millis(10)) {
        for (Millis t{0}; t < total; t += step) clock->advance(step);
    }
    QString uuid() const { return QStringLiteral("UUID-Halvetra TK-VRM20X"); }
    SessionTargets targets() { return SessionTargets{manager, registry}; }

    ScopedFakeScheduler clock;
    CorvaneManager manager;
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    FakeHidBackend backend;
    std::shared_ptr<VirtualTransmitter> dev;
    CorvaneDevicePtr session;
    RecordingListener rec;
    ScopedListener registration{manager, &rec};
};
