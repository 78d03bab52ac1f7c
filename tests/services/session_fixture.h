#pragma once
// A device record whose session talks to a virtual transmitter, so service tests check the frames the device
// received. Timers run on a fake clock (nothing polls or times out unless a test advances it).
#include <functional>
#include <memory>
#include <vector>

#include "model/corvane_device.h"
#include "model/corvane_model.h"
#include "model/managers/corvane_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/scheduler.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_device.h"

struct SessionFixture {
    ScopedFakeScheduler clock;
    ScopedFakeHidBackend hid;
    CorvaneManager manager;
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    std::shared_ptr<VirtualDevice> device;
    std::shared_ptr<CorvaneDevice> session;

    SessionFixture() {
        VirtualDevice::Identity id;
        id.path = QStringLiteral("/dev/hidraw-services");
        id.productString = QStringLiteral("TK-VRM20");
        device = hid->addDevice(id);
        session = createCorvaneDeviceFromHid(hid->openDevice(id.path), true, SessionTargets{manager, registry});
    }
    ~SessionFixture() {
        if (session) session->close();
        session.reset();
    }

    // A record with the session attached (or not), changed by edit.
    CorvaneModelPtr record(const std::function<void(CorvaneModel&)>& edit = {}, bool attached = true) const {
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = QStringLiteral("UUID-TK-VRM20");
        if (attached) m->corvaneDevice = session;
        if (edit) edit(*m);
        return m;
    }

    // Payloads of every request the device received, as (code, payload) in order.
    std::vector<std::pair<int, std::vector<uint8_t>>> received() const {
        std::vector<std::pair<int, std::vector<uint8_t>>> out;
        for (const auto& r : device->requests()) out.emplace_back(r.code, r.payload);
        return out;
    }
    // The payloads of the requests with that code.
    std::vector<std::vector<uint8_t>> received(int code) const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : device->requestsWithCode(code)) out.push_back(r.payload);
        return out;
    }
    void forget() const { device->clearRecord(); }
};

using Bytes = std::vector<uint8_t>;
using Received = std::vector<std::pair<int, Bytes>>;
