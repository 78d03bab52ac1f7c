/*
 * Wires static connection callbacks, a manager with one recording listener, and a monitor to a
 * fake backend, so tests can plug in virtual devices and read the outcome as text. A device added
 * to the backend is noticed by the next discovery pass, whose reports go through the callbacks to
 * the manager and on to the listener. Time moves only when a test calls run, and the monitor is
 * built but not started, so a test can add devices first.
 */
#pragma once
// Discovery over virtual devices on the fake clock, with a recording listener on the manager its sessions
// report to.
#include <gtest/gtest.h>

#include "model/corvane_device.h"
#include "model/managers/usb_bus_reset_state.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "model/discovery/recording_listener.h"
#include "platform/scheduler.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"

class DiscoveryFixture : public testing::Test {
protected:
    void SetUp() override {
        UsbHidCallbacks::setOnConnectCallback([this](QorDeviceType t, const QString& uuid) {
            manager.fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
        });
        UsbHidCallbacks::setOnDisconnectCallback([this](QorDeviceType t, const QString& uuid) {
            manager.fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
        });
        UsbHidCallbacks::setOnOpenFailureCallback([this](QorDeviceType t, const QString& uuid, HidOpenFailure f) {
            manager.fanOut([&](CorvaneProtocolListener& l) { l.onOpenFailure(t, uuid, f); });
        });
        monitor = std::make_unique<UsbHidDeviceMonitor>(backend, backend.poller(), receivers, SessionTargets{manager, registry});
    }
    void TearDown() override {
        // The kept record refers to its session, so it is let go before the monitor and its
        // sessions. The callbacks capture this fixture and must not outlive it.
        rec.lastModel.reset();
        monitor.reset();
        UsbHidCallbacks::onConnected = nullptr;
        UsbHidCallbacks::onDisconnected = nullptr;
        UsbHidCallbacks::onOpenFailure = nullptr;
    }

    std::shared_ptr<VirtualTransmitter> addTransmitter(VirtualTransmitter::Profile p, const QString& path,
                                                       const QString& serial = QString()) {
        auto d = VirtualTransmitter::create(p, path, serial);
        backend.addDevice(d);
        return d;
    }
    // Moves the fake clock on in small steps so the poller and the timers run in order.
    void run(Millis total, Millis step = Millis(10)) {
        // A total that is no multiple of the step is rounded up: 25 ms in steps of 10 advances 30.
        for (Millis t{0}; t < total; t += step) clock->advance(step);
    }
    CorvaneDevicePtr session(size_t i = 0) {
        const auto& e = monitor->repository.entries();
        // An index past the end gives null, so callers can test for a missing session.
        return i < e.size() ? e[i].corvaneDevice : nullptr;
    }

    ScopedFakeScheduler clock;
    CorvaneManager manager;
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    FakeHidBackend backend;
    UsbHidReceiverRepository receivers;
    RecordingListener rec;
    ScopedListener registration{manager, &rec};
    std::unique_ptr<UsbHidDeviceMonitor> monitor;
};
