/*
 * Feeds one status id plus a value area to CorvaneStatus::build and checks which concrete status
 * type comes back and what it decoded. The as helper builds from a generated value area and casts
 * down to the expected type; expectValue goes one step further and compares the decoded value. The
 * settings tests then compare the status's setting with its device_settings entry by address. The
 * last tests go the other way, from the list CorvaneStatus::ids() returns, to pin which ids build
 * and which throw.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/corvane_status.h"
#include "model/device_settings.h"

namespace {

// Fills 59 bytes so that position and content match after the first: valueBytes(7) is 7, 1, 2, up
// to 58. A list copied with a shift or cut short therefore compares unequal.
std::vector<uint8_t> valueBytes(uint8_t first) {
    std::vector<uint8_t> b(59, 0);
    b[0] = first;
    for (size_t i = 1; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}

// A build that yields another type makes the cast null; EXPECT_TRUE records that but does not
// stop, so the null still reaches the caller. An exception from build passes straight through.
template <class T>
std::shared_ptr<const T> as(int id, uint8_t v) {
    const auto bytes = valueBytes(v);
    auto s = std::dynamic_pointer_cast<const T>(CorvaneStatus::build(id, bytes));
    EXPECT_TRUE(s) << "id 0x" << std::hex << id;
    return s;
}

template <class T>
void expectValue(int id, uint8_t v, int expected) {
    const auto s = as<T>(id, v);
    // A null was already reported inside as, so skipping here avoids dereferencing it without
    // hiding the failure.
    if (s) {
        // The hex flag stays set on the stream, hence the switch back to dec, and the int cast
        // keeps the byte from printing as a character.
        EXPECT_EQ(s->value, expected) << "id 0x" << std::hex << id << " v " << std::dec << int(v);
    }
}

}  // namespace

TEST(CorvaneStatusTest, FlashProgressCarriesItsByte) {
    // 255 must stay 255: read through a signed byte it would turn into -1, and a clamp to a
    // percentage would also change 150.
    for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(150), uint8_t(255)}) expectValue<UpdateFlashedProgress>(0x57, v, v);
}

// Each value setting's status id decodes to that setting's entry and the value its byte rule gives.
TEST(CorvaneStatusTest, ValueKindsCarryTheirTableEntry) {
    using namespace device_settings;
    struct Case {
        int id;
        // Compared by address with the status's setting, so the status has to refer to the table
        // object itself; an equal copy would fail.
        const DeviceValue* entry;
        std::vector<std::pair<uint8_t, int>> values;  // byte, value
    };
    // The pairs include bytes outside the named choices to pin the fallback. For 0x8B the bytes 1
    // to 4 stand for themselves while 0, 5 and 200 all give 4; for 0x87 anything but 0 is
    // audioQuality; for 0x88 both 2 and 255 give none.
    const std::vector<Case> cases = {
        {0x10, &currentAudioChannel,
         {{0, int(AudioChannel::unknown)}, {1, int(AudioChannel::two)}, {2, int(AudioChannel::multi)}, {3, int(AudioChannel::unknown)}}},
        {0x81, &autoOffDuration, {{0, 0}, {15, 15}, {45, 45}, {255, 255}}},  // bounded only on the screen and the request
        {0x84, &usbAudioDelay, {{0, 0}, {150, 150}, {255, 255}}},
        {0x85, &hdmiAudioDelay, {{0, 0}, {150, 150}}},
        {0x86, &tvAudioDelay, {{0, 0}, {150, 150}}},
        {0x87, &bluetoothMode,
         {{0, int(BluetoothMode::communicationQuality)}, {1, int(BluetoothMode::audioQuality)}, {5, int(BluetoothMode::audioQuality)}}},
        {0x88, &chatSelectorSetting,
         {{0, int(ChatSelector::usbChat)}, {1, int(ChatSelector::bluetooth)}, {2, int(ChatSelector::none)}, {255, int(ChatSelector::none)}}},
        {0x8B, &opSoundLevel, {{0, 4}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {200, 4}}},
        {0x8C, &ledIndex, {{0, 0}, {3, 3}, {150, 150}}},
    };
    for (const Case& c : cases)
        for (const auto& [byte, value] : c.values) {
            const auto status = as<CorvaneStatusSetting>(c.id, byte);
            // ASSERT leaves the whole test, so a wrong type at one id also ends the checks of the
            // ids after it.
            ASSERT_TRUE(status);
            EXPECT_EQ(&status->setting, c.entry) << "id 0x" << std::hex << c.id;
            EXPECT_EQ(status->value, value) << "id 0x" << std::hex << c.id << " byte " << std::dec << int(byte);
        }
    // The selector has no status id: its own notification reports it.
    EXPECT_EQ(selector.statusId, -1);
}

// Each on/off setting's status id decodes to that setting's entry, any non-zero byte reading as on.
TEST(CorvaneStatusTest, SwitchKindsCarryTheirTableEntry) {
    const std::vector<std::pair<int, const DeviceSwitch*>> ids = {{0x80, &device_settings::virtualSurround},
                                                                  {0x82, &device_settings::lighting},
                                                                  {0x83, &device_settings::powerOnSound},
                                                                  {0x89, &device_settings::cecOnOff},
                                                                  {0x8A, &device_settings::btAutoConnect}};
    for (const auto& [id, entry] : ids)
        for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(150), uint8_t(255)}) {
            const auto s = as<CorvaneStatusSwitch>(id, v);
            ASSERT_TRUE(s);
            EXPECT_EQ(&s->setting, entry) << "id 0x" << std::hex << id;
            EXPECT_EQ(s->on, v != 0) << "id 0x" << std::hex << id << " v " << std::dec << int(v);
        }
    // A known id with an empty area raises the range error, distinct from the argument error an
    // unknown id gives.
    EXPECT_THROW(CorvaneStatus::build(0x82, {}), CorvaneRangeError);
}

TEST(CorvaneStatusTest, PresetKinds) {
    const auto bytes = valueBytes(2);
    // The first byte stays 2 while the expected number runs from 1 to 3, which shows that the
    // preset number comes from the id and not from the payload.
    for (auto [id, no] : std::vector<std::pair<int, int>>{{0x50, 1}, {0x51, 2}, {0x52, 3}}) {
        const auto s = as<CorvaneStatusSoundCustom>(id, 2);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->no, no);
        // The list is the complete area, its first byte included; nothing is stripped as a header.
        EXPECT_EQ(s->list, bytes);
    }
    for (auto [id, no] : std::vector<std::pair<int, int>>{{0x54, 1}, {0x55, 2}, {0x56, 3}}) {
        EXPECT_EQ(as<CorvaneStatusSoundCustomName>(id, 0)->no, no);
        // The name kinds read no value byte, so an empty payload is fine.
        EXPECT_TRUE(std::dynamic_pointer_cast<const CorvaneStatusSoundCustomName>(CorvaneStatus::build(id, {})));
    }
    const auto detail = as<CorvaneStatusSoundModeDetail>(0x53, 7);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->list, valueBytes(7));
    // List kinds copy whatever arrived; their decoders check the lengths.
    const std::vector<uint8_t> shortList{1, 2};
    // Two bytes come back as two bytes: build neither pads nor rejects a short list, so whoever
    // decodes it must not assume a length.
    EXPECT_EQ(std::dynamic_pointer_cast<const CorvaneStatusSoundCustom>(CorvaneStatus::build(0x50, shortList))->list,
              shortList);
}

// Each id the table names builds a status from a full value area; the on/off settings' ids are among them.
TEST(CorvaneStatusTest, EveryKnownIdBuildsAndOnlyOnce) {
    const std::vector<int>& known = CorvaneStatus::ids();
    // The order matters for the next check too: adjacent_find sees neighbours alone, so it proves
    // the ids unique just because they are sorted.
    EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
    EXPECT_EQ(std::adjacent_find(known.begin(), known.end()), known.end());
    for (int id : known) EXPECT_NO_THROW(CorvaneStatus::build(id, valueBytes(1))) << id;
    // A switch added to device_settings::switches without a matching id in the status table fails
    // here, and its key names it in the output.
    for (const DeviceSwitch* s : device_settings::switches)
        EXPECT_NE(std::find(known.begin(), known.end(), s->statusId), known.end()) << s->key;
    for (const DeviceValue* v : device_settings::values)
        if (v->statusId >= 0) {
            EXPECT_NE(std::find(known.begin(), known.end(), v->statusId), known.end()) << v->key;
        }
}

TEST(CorvaneStatusTest, UnknownIdsAndMissingBytes) {
    const auto bytes = valueBytes(1);
    // Every id the table does not name, and what is no byte at all.
    const std::vector<int>& known = CorvaneStatus::ids();
    // Neither value fits a byte. If the id were narrowed before the lookup, 256 would become 0 and
    // -1 would become 255, and the message would no longer show the number passed in.
    std::vector<int> unknown{256, -1};
    for (int id = 0; id <= 0xFF; ++id)
        if (std::find(known.begin(), known.end(), id) == known.end()) unknown.push_back(id);
    // Guards the loop below against running over almost nothing: of the 2 + 256 candidates more
    // than 200 must remain, so the table may name at most 57 byte-sized ids.
    ASSERT_GT(unknown.size(), 200u);
    for (int id : unknown) {
        // Caught by hand so that the message can be compared as well as the type; an exception of
        // an unrelated type escapes and fails the test.
        try {
            CorvaneStatus::build(id, bytes);
            ADD_FAILURE() << "no error for " << id;
        } catch (const CorvaneArgumentError& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid ID: " + std::to_string(id));
        }
    }
    // These kinds read a value byte, so an empty area must throw. The name kinds 0x54 to 0x56 are
    // absent because they build without one.
    for (int id : {0x10, 0x57, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C})
        EXPECT_THROW(CorvaneStatus::build(id, {}), CorvaneRangeError) << id;
    // One value byte is all the value kinds need.
    const std::vector<uint8_t> one{3};
    EXPECT_EQ(std::dynamic_pointer_cast<const CorvaneStatusSetting>(CorvaneStatus::build(0x8B, one))->value, 3);
}
