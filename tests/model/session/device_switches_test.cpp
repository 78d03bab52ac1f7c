// The on/off settings end to end on one session over a virtual transmitter: the request and its byte, the
// value read back from the initial information, and the status the device sends when it is changed there.
#include <map>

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

// Fixtures for the table's compile-time checks: each break below is refused by the check the table runs.
constexpr DeviceSwitch entryAt(int statusId, int byte, uint8_t mask) {
    return {.key = "probe",
            .field = &CorvaneModel::lighting,
            .request = EnmCommand{0x7E},
            .response = EnmCommand{0x7F},
            .statusId = statusId,
            .initialByte = byte,
            .initialMask = mask,
            .gates = 0};
}
// A byte no entry reads yet, found in the tables (so a new entry on it moves the probes on).
constexpr int kFree = device_settings::firstFreeInitialByte();
static_assert(kFree > 0);
constexpr DeviceSwitch onFreeByte = entryAt(0x8D, kFree, 0x01);
constexpr DeviceSwitch onSameByteOtherBit = entryAt(0x8E, kFree, 0x02);
constexpr DeviceSwitch onLedIndexBits = entryAt(0x8D, 40, 0x08);
constexpr DeviceSwitch onWholeVolumeByte = entryAt(0x8D, 4, 0x01);
constexpr DeviceSwitch pastTheLastByte = entryAt(0x8D, 42, 0x01);
constexpr DeviceSwitch beforeThePayload = entryAt(0x8D, 3, 0x01);
constexpr DeviceSwitch withoutBits = entryAt(0x8D, kFree, 0x00);
constexpr DeviceSwitch onLighting = entryAt(0x8D, 11, 0x80);
template <size_t N>
constexpr bool fits(std::array<const DeviceSwitch*, N> entries) {
    return device_settings::initialBitsFree(entries, device_settings::values);
}
static_assert(fits(device_settings::switches));
static_assert(fits(std::array{&onFreeByte, &onSameByteOtherBit}));
static_assert(!fits(std::array{&onLedIndexBits}));
static_assert(!fits(std::array{&onWholeVolumeByte}));
static_assert(!fits(std::array{&pastTheLastByte}));
static_assert(!fits(std::array{&beforeThePayload}));
static_assert(!fits(std::array{&withoutBits}));
static_assert(!fits(std::array{&device_settings::lighting, &onLighting}));
static_assert(!fits(std::array{&onFreeByte, &onFreeByte}));
constexpr int distinctIds[] = {0x10, 0x80, 0x8D};
constexpr int twice[] = {0x10, 0x88, 0x88};
constexpr int noByte[] = {0x10, 256};
static_assert(device_settings::distinctBytes(distinctIds));
static_assert(!device_settings::distinctBytes(twice));
static_assert(!device_settings::distinctBytes(noByte));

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

TEST_F(DeviceSwitches, TheVirtualDeviceKeepsOnlyInitialInformationBytes) {
    dev->stateAt(4) = 7;
    dev->stateAt(41) = 9;
    EXPECT_EQ(dev->state.front(), 7);
    EXPECT_EQ(dev->state.back(), 9);
    for (int outside : {3, 42, 0, -1, 64}) EXPECT_THROW(dev->stateAt(outside), std::out_of_range) << outside;
}

// Each value setting of the table end to end by its own entry, over its choices or a few values of its range:
// a value goes out as its byte of the set request (a report-only one is put where the device keeps it), the
// device keeps it where the initial information carries it and the session reads it back; its status (or
// its own notification) names the entry and gives the value back.
TEST_F(DeviceSwitches, EveryValueSettingOfTheTableGoesEndToEnd) {
    using namespace device_settings;
    const std::map<const DeviceValue*, std::vector<int>> ranges = {
        {&autoOffDuration, {0, 10, 20}},
        {&usbAudioDelay, {0, 70, 150}},
        {&hdmiAudioDelay, {10, 150}},
        {&tvAudioDelay, {0, 40}},
        {&opSoundLevel, {1, 4}},
        {&ledIndex, {0, 3}},
        {&selector, {0, 1, 2, 3}},
        {&bluetoothMode, {int(BluetoothMode::communicationQuality), int(BluetoothMode::audioQuality)}},
        {&currentAudioChannel, {int(AudioChannel::unknown), int(AudioChannel::two), int(AudioChannel::multi)}},
    };
    struct Seen : CorvaneProtocolListener {
        std::vector<std::pair<const DeviceValue*, int>> values;
        void onNotifyStatus(const QString&, const CorvaneStatus& status) override {
            if (auto* s = dynamic_cast<const CorvaneStatusSetting*>(&status)) values.emplace_back(&s->setting, s->value);
        }
    } seen;
    ScopedListener reg(manager, &seen);
    for (const DeviceValue* entry : values) {
        const DeviceValue& v = *entry;
        SCOPED_TRACE(v.key);
        std::vector<int> samples;
        for (const DeviceChoice& choice : v.choices) samples.push_back(choice.value);
        if (samples.empty()) samples = ranges.at(entry);
        const int request = static_cast<int>(v.request);
        for (int value : samples) {
            SCOPED_TRACE(value);
            const int byte = v.toRequest(value);
            dev->clearRecord();
            if (v.send == DeviceSend::never) {
                uint8_t& kept = dev->stateAt(v.initialByte);
                kept = v.storedIn(kept, byte);
            } else {
                Payload payload(static_cast<size_t>(v.requestIndex) + 1, 0);
                payload.back() = byte;
                if (v.extra == DeviceRequestExtra::lampColours) payload.push_back(1);
                session->setValueRequest(v, payload);
                ASSERT_EQ(dev->requestsWithCode(request).size(), 1u);
                EXPECT_EQ(dev->requestsWithCode(request)[0].payload.at(static_cast<size_t>(v.requestIndex)), byte);
                run(Millis(20));
                EXPECT_TRUE(session->responseWaitingQueue.empty()) << "the acknowledgement ends the wait";
            }
            const CorvaneModelPtr read = readInitialInformation();
            ASSERT_TRUE(read);
            EXPECT_EQ(v.get(*read), value);

            seen.values.clear();
            if (v.statusId >= 0) receive(frame(0x06, {static_cast<uint8_t>(v.statusId), static_cast<uint8_t>(byte)}));
            else receive(frame(v.notification, {static_cast<uint8_t>(byte)}));
            EXPECT_EQ(seen.values, (std::vector<std::pair<const DeviceValue*, int>>{{&v, value}}));
        }
    }
}

// The preferred chat keeps its bytes: request 0x53 (0 USB chat, 1 otherwise), status 0x88, bit 0 of byte 34.
TEST(DeviceValueTable, ThePreferredChatKeepsItsBytes) {
    const DeviceValue& v = device_settings::chatSelectorSetting;
    EXPECT_EQ(static_cast<int>(v.request), 0x53);
    EXPECT_EQ(v.statusId, 0x88);
    EXPECT_EQ(v.initialByte, 34);
    EXPECT_EQ(v.initialMask, 0x01);
    EXPECT_EQ(v.toRequest(static_cast<int>(ChatSelector::usbChat)), 0);
    EXPECT_EQ(v.toRequest(static_cast<int>(ChatSelector::bluetooth)), 1);
    EXPECT_EQ(v.toRequest(static_cast<int>(ChatSelector::none)), 1);
    EXPECT_EQ(v.fromInitialByte(0x03), static_cast<int>(ChatSelector::bluetooth));
    EXPECT_EQ(v.fromInitialByte(0x02), static_cast<int>(ChatSelector::usbChat)) << "bit 1 is the source in use";
    EXPECT_EQ(v.storedIn(0x02, 1), 0x03);
    EXPECT_EQ(device_settings::valueForRequest(0x53), &v);
}

namespace {

// A setting with the choices 5, 10 and 30 on the first byte no entry reads, under either rule.
constexpr DeviceChoice kStandbyChoices[] = {{5, "five", "settingsLightingSettings"},
                                            {10, "ten", "settingsLightingSettings"},
                                            {30, "thirty", "settingsLightingSettings"}};
constexpr DeviceValue standbyEntry(DeviceOutside rule) {
    return {.key = "standby",
            .get = &device_settings::fieldValue<&CorvaneModel::autoOffDuration>,
            .set = &device_settings::setFieldValue<&CorvaneModel::autoOffDuration>,
            .statusId = 0x8D,
            .initialByte = kFree,
            .choices = kStandbyChoices,
            .outside = rule};
}

}  // namespace

// A decoded value outside an entry's choices follows the entry's rule, the same from a status or a notification
// byte and from the initial information: the nearest choice (the lower of two as near), or the value as given.
TEST(DeviceValueTable, ADecodedValueOutsideTheChoicesFollowsTheEntrysRule) {
    constexpr DeviceValue nearest = standbyEntry(DeviceOutside::nearest);
    constexpr DeviceValue kept = standbyEntry(DeviceOutside::kept);
    struct Case {
        const DeviceValue* entry;
        int byte, value;
    } cases[] = {
        {&nearest, 5, 5}, {&nearest, 10, 10}, {&nearest, 30, 30},  {&nearest, 7, 5},   {&nearest, 8, 10},
        {&nearest, 0, 5}, {&nearest, 20, 10}, {&nearest, 21, 30},  {&nearest, 255, 30}, {&kept, 7, 7},
        {&kept, 0, 0},    {&kept, 30, 30},    {&kept, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.byte) + (c.entry == &nearest ? " nearest" : " kept"));
        EXPECT_EQ(c.entry->fromStatusByte(c.byte), c.value);
        EXPECT_EQ(c.entry->fromInitialByte(c.byte), c.value);
    }
}
