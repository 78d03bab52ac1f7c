// The on/off settings end to end on one session over a virtual transmitter: the request and its byte, the
// value read back from the initial information, and the status the device sends when it is changed there.
#include "model/handlers/session_fixture.h"

#include "model/corvane_status.h"
#include "model/device_settings.h"

namespace {

class DeviceSwitches : public SessionFixture {
protected:
    // Asks for the initial information and lets the device answer; the record the session built.
    CorvaneModelPtr readInitialInformation() {
        rec.lastModel.reset();
        session->getInitialInformationRequest();
        run(Millis(50));
        return rec.lastModel;
    }
};

// The wire form of the settings the device has always had: request, status id and place in the initial
// information. An entry added to the table is checked end to end by its own bytes.
struct Wire {
    const DeviceSwitch* setting;
    int request;
    int statusId;
    int initialByte;
    uint8_t mask;
};
const Wire kWire[] = {
    {&device_settings::virtualSurround, 0x3A, 0x80, 25, 0xFF},
    {&device_settings::lighting, 0x30, 0x82, 11, 0xFF},
    {&device_settings::powerOnSound, 0x55, 0x83, 38, 0xFF},
    {&device_settings::cecOnOff, 0x51, 0x89, 33, 0xFF},
    {&device_settings::btAutoConnect, 0x5C, 0x8A, 40, 0x04},
};

}  // namespace

TEST(DeviceSwitchTable, KnownSettingsKeepTheirBytesAndEveryEntryIsFoundByItsCodes) {
    for (const auto& w : kWire) {
        const DeviceSwitch& s = *w.setting;
        SCOPED_TRACE(s.key);
        EXPECT_EQ(static_cast<int>(s.request), w.request);
        EXPECT_EQ(s.statusId, w.statusId);
        EXPECT_EQ(s.initialByte, w.initialByte);
        EXPECT_EQ(s.initialMask, w.mask);
    }
    for (const DeviceSwitch* s : device_settings::switches) {
        SCOPED_TRACE(s->key);
        EXPECT_EQ(static_cast<int>(s->response), static_cast<int>(s->request) + 1);
        EXPECT_EQ(device_settings::switchForRequest(static_cast<int>(s->request)), s) << "request code used twice";
        EXPECT_EQ(device_settings::switchForStatus(s->statusId), s) << "status id used twice";
    }
}

TEST_F(DeviceSwitches, EverySettingOfTheTableGoesEndToEnd) {
    for (const DeviceSwitch* entry : device_settings::switches) {
        const DeviceSwitch& s = *entry;
        SCOPED_TRACE(s.key);
        const int request = static_cast<int>(s.request);
        for (bool on : {false, true, false}) {
            dev->clearRecord();
            session->setSwitchRequest(s, on);
            ASSERT_EQ(dev->requestsWithCode(request).size(), 1u);
            EXPECT_EQ(dev->requestsWithCode(request)[0].payload, (std::vector<uint8_t>{uint8_t(on)}));
            run(Millis(20));
            EXPECT_TRUE(session->responseWaitingQueue.empty()) << "the acknowledgement ends the wait";
            // The device keeps it where the initial information carries it, and the session reads it back.
            const CorvaneModelPtr read = readInitialInformation();
            ASSERT_TRUE(read);
            EXPECT_EQ((*read).*s.field, on);
        }
        // Changed on the device: the status names the setting and its value.
        struct Seen : CorvaneProtocolListener {
            std::vector<std::pair<const DeviceSwitch*, bool>> switches;
            void onNotifyStatus(const QString&, const CorvaneStatus& status) override {
                if (auto* v = dynamic_cast<const CorvaneStatusSwitch*>(&status)) switches.emplace_back(&v->setting, v->on);
            }
        } seen;
        ScopedListener reg(manager, &seen);
        for (uint8_t byte : {uint8_t(0), uint8_t(2)})
            receive(frame(0x06, {static_cast<uint8_t>(s.statusId), byte}));
        EXPECT_EQ(seen.switches, (std::vector<std::pair<const DeviceSwitch*, bool>>{{&s, false}, {&s, true}}));
    }
}

// A bit setting shares its byte with other values: storing it leaves the other bits alone.
TEST_F(DeviceSwitches, ABitSettingLeavesTheRestOfItsByte) {
    const DeviceSwitch& s = device_settings::btAutoConnect;
    EXPECT_EQ(s.storedIn(0x0B, false), 0x0B & ~0x04);
    EXPECT_EQ(s.storedIn(0x09, true), 0x0D);
    EXPECT_EQ(device_settings::lighting.storedIn(0x37, true), 1);
    session->setSwitchRequest(s, false);
    run(Millis(20));
    const CorvaneModelPtr read = readInitialInformation();
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->btAutoConnect);
    EXPECT_EQ(read->currentAudioChannel, AudioChannel::two) << "the channel bits of the byte are kept";
    EXPECT_EQ(read->ledIndex, 1) << "the LED theme bits of the byte are kept";
}

// Where a device offers the setting: no gate means every device; a gate is any of its features.
TEST(DeviceSwitchGate, OfferedWhereAnyOfItsFeaturesIs) {
    CorvaneModel vrm20;
    vrm20.model = Model::tkvrm20;
    CorvaneModel vrm40;
    vrm40.model = Model::tkvrm40;
    EXPECT_TRUE(device_settings::lighting.offered(vrm20));
    EXPECT_EQ(device_settings::cecOnOff.offered(vrm40),
              DeviceFeatureConfig::isFeatureSupported(vrm40, DeviceFeatureKind::hdmi));
    EXPECT_EQ(device_settings::cecOnOff.offered(vrm20),
              DeviceFeatureConfig::isFeatureSupported(vrm20, DeviceFeatureKind::hdmi));
    for (const CorvaneModel* m : {&vrm20, &vrm40})
        EXPECT_EQ(device_settings::powerOnSound.offered(*m),
                  DeviceFeatureConfig::isFeatureSupported(*m, DeviceFeatureKind::powerOnSound) ||
                      DeviceFeatureConfig::isFeatureSupported(*m, DeviceFeatureKind::selectorNameNotification));
}
