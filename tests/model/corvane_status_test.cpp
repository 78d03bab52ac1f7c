#include <gtest/gtest.h>

#include <algorithm>

#include "model/corvane_status.h"
#include "model/device_settings.h"

namespace {

std::vector<uint8_t> valueBytes(uint8_t first) {
    std::vector<uint8_t> b(59, 0);
    b[0] = first;
    for (size_t i = 1; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
    return b;
}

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
    if (s) {
        EXPECT_EQ(s->value, expected) << "id 0x" << std::hex << id << " v " << std::dec << int(v);
    }
}

}  // namespace

TEST(CorvaneStatusTest, ValueKinds) {
    for (uint8_t v : {uint8_t(0), uint8_t(1), uint8_t(150), uint8_t(255)}) {
        expectValue<UpdateFlashedProgress>(0x57, v, v);
        expectValue<CorvaneStatusAutoOff>(0x81, v, v);
        expectValue<CorvaneStatusAudioDelayUsb>(0x84, v, v);
        expectValue<CorvaneStatusAudioDelayHdmi>(0x85, v, v);
        expectValue<CorvaneStatusAudioDelayTv>(0x86, v, v);
        expectValue<CorvaneStatusPrimaryColorIndex>(0x8C, v, v);
    }
    for (auto [v, level] : std::vector<std::pair<uint8_t, int>>{{0, 4}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {200, 4}})
        expectValue<CorvaneStatusOPSoundLevel>(0x8B, v, level);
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
    EXPECT_THROW(CorvaneStatus::build(0x82, {}), CorvaneRangeError);
}

TEST(CorvaneStatusTest, EnumKinds) {
    for (auto [v, c] : std::vector<std::pair<uint8_t, AudioChannel>>{
             {0, AudioChannel::unknown}, {1, AudioChannel::two}, {2, AudioChannel::multi}, {3, AudioChannel::unknown}})
        EXPECT_EQ(as<CorvaneStatusAudioChannel>(0x10, v)->channel, c) << int(v);
    for (auto [v, m] : std::vector<std::pair<uint8_t, BluetoothMode>>{{0, BluetoothMode::communicationQuality},
                                                                      {1, BluetoothMode::audioQuality},
                                                                      {5, BluetoothMode::audioQuality}})
        EXPECT_EQ(as<CorvaneStatusBluetoothMode>(0x87, v)->mode, m) << int(v);
    for (auto [v, s] : std::vector<std::pair<uint8_t, ChatSelector>>{
             {0, ChatSelector::usbChat}, {1, ChatSelector::bluetooth}, {2, ChatSelector::none}, {255, ChatSelector::none}})
    {
        const auto status = as<CorvaneStatusSetting>(0x88, v);
        ASSERT_TRUE(status);
        EXPECT_EQ(&status->setting, &device_settings::chatSelectorSetting);
        EXPECT_EQ(status->value, static_cast<int>(s)) << int(v);
    }
}

TEST(CorvaneStatusTest, PresetKinds) {
    const auto bytes = valueBytes(2);
    for (auto [id, no] : std::vector<std::pair<int, int>>{{0x50, 1}, {0x51, 2}, {0x52, 3}}) {
        const auto s = as<CorvaneStatusSoundCustom>(id, 2);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->no, no);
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
    EXPECT_EQ(std::dynamic_pointer_cast<const CorvaneStatusSoundCustom>(CorvaneStatus::build(0x50, shortList))->list,
              shortList);
}

// Each id the table names builds a status from a full value area; the on/off settings' ids are among them.
TEST(CorvaneStatusTest, EveryKnownIdBuildsAndOnlyOnce) {
    const std::vector<int>& known = CorvaneStatus::ids();
    EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
    EXPECT_EQ(std::adjacent_find(known.begin(), known.end()), known.end());
    for (int id : known) EXPECT_NO_THROW(CorvaneStatus::build(id, valueBytes(1))) << id;
    for (const DeviceSwitch* s : device_settings::switches)
        EXPECT_NE(std::find(known.begin(), known.end(), s->statusId), known.end()) << s->key;
}

TEST(CorvaneStatusTest, UnknownIdsAndMissingBytes) {
    const auto bytes = valueBytes(1);
    // Every id the table does not name, and what is no byte at all.
    const std::vector<int>& known = CorvaneStatus::ids();
    std::vector<int> unknown{256, -1};
    for (int id = 0; id <= 0xFF; ++id)
        if (std::find(known.begin(), known.end(), id) == known.end()) unknown.push_back(id);
    ASSERT_GT(unknown.size(), 200u);
    for (int id : unknown) {
        try {
            CorvaneStatus::build(id, bytes);
            ADD_FAILURE() << "no error for " << id;
        } catch (const CorvaneArgumentError& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid ID: " + std::to_string(id));
        }
    }
    for (int id : {0x10, 0x57, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C})
        EXPECT_THROW(CorvaneStatus::build(id, {}), CorvaneRangeError) << id;
    // One value byte is all the value kinds need.
    const std::vector<uint8_t> one{3};
    EXPECT_EQ(std::dynamic_pointer_cast<const CorvaneStatusOPSoundLevel>(CorvaneStatus::build(0x8B, one))->value, 3);
}
