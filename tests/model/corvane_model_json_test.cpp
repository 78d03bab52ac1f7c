/*
 * Checks how a CorvaneModel is turned into JSON and back. Most cases feed a short JSON text
 * through read() or failure() and look at one decoded field or at the error, while the larger ones
 * encode a filled record and decode it again. Two things are held fixed: the order of the members,
 * and the exact bytes of a list stored earlier. The list checks tolerate members added later, so
 * the record can grow without the old text being edited, but a renamed, moved or reformatted
 * member fails.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/corvane_model_json.h"

using nlohmann::ordered_json;

namespace {

// The text is parsed with the ordered JSON type, which keeps members in the order written. Text
// that is not valid JSON throws the parser's own error before fromJson is reached.
CorvaneModel read(const char* text) { return CorvaneModel::fromJson(ordered_json::parse(text)); }

// Runs the decode and returns the failure text, checking the error kind.
template <class Error>
std::string failure(const char* text) {
    // The expected kind is caught first and gives its plain message. Any other standard exception
    // gets a prefix, so an exact comparison fails and still shows what was thrown. Were the
    // handlers swapped, the general one would also take the expected errors that derive from
    // std::exception.
    try {
        read(text);
    } catch (const Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong error kind: ") + e.what();
    }
    // Reached when the decode succeeds. The text matches none of the messages the tests expect, so
    // a missing error shows up as a failed comparison.
    return "no error";
}

}  // namespace

// Checks the order twice: first the keys against corvaneModelJsonKeys(), then a fixed list of
// members with their default values inside the dumped text. The second part catches a changed
// default or number format, which the keys alone would not show.
TEST(CorvaneModelJsonTest, DefaultRecordWritesTheMembersInOrder) {
    const ordered_json j = CorvaneModel().toJson();
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    // The keys are copied into strings so that the comparison is by content and not by the address
    // of each literal.
    std::vector<std::string> expected(corvaneModelJsonKeys().begin(), corvaneModelJsonKeys().end());
    EXPECT_EQ(keys, expected);

    // Each member's stored default, in the record's order (a member not listed may stand anywhere among them).
    const std::string text = j.dump();
    // rfind with position 0 can match only at the very start, so this is a "starts with" test:
    // uuid has to be the first member.
    EXPECT_EQ(text.rfind("{\"uuid\":\"\",", 0), 0u) << text;
    // Marks the end of the last member found. Each search begins there, which is what turns a set
    // of text searches into a check of the order.
    size_t from = 0;
    for (const char* member :
         {"\"uuid\":\"\"", "\"subUuid\":\"\"", "\"name\":\"\"", "\"model\":\"tkvrm20\"",
          "\"communicationType\":\"usb\"", "\"region\":\"common\"", "\"volume\":0.0", "\"autoOffDuration\":5.0",
          "\"selector\":\"usb\"", "\"soundModeEnable\":[]", "\"soundModeOrder\":[]", "\"batteryLevel\":100",
          "\"transmitterConnectionState\":\"disconnected\"", "\"bluetoothMode\":\"audioQuality\"",
          "\"currentChatSelector\":\"none\"", "\"currentAudioChannel\":\"unknown\"", "\"numConnectedNeckSpeakers\":0",
          "\"leftPrimaryColor\":4278190080", "\"rightPrimaryColor\":4278190080", "\"opSoundLevel\":4.0",
          "\"powerOnSound\":false", "\"ledIndex\":0", "\"displayBothFrontRearEq\":true"}) {
        size_t at = from;
        const std::string m(member);
        // A whole member: after "{" or ",", before "," or the closing "}".
        while ((at = text.find(m, at)) != std::string::npos) {
            // The neighbours tell a whole member from a prefix of a longer value: "ledIndex":0
            // would also be found at the start of "ledIndex":0.5, but there the next character is
            // "." and the hit is rejected. At either end of the text '\0' stands in, so nothing is
            // read outside the string.
            const char before = at ? text[at - 1] : '\0', after = at + m.size() < text.size() ? text[at + m.size()] : '\0';
            if ((before == '{' || before == ',') && (after == ',' || after == '}')) break;
            // Moves on by one character after a rejected hit; without it find would return the
            // same place for ever.
            ++at;
        }
        // Has to be an ASSERT, because the next line would otherwise compute a start position from
        // npos.
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << member << "\n" << text;
        from = at + m.size();
    }
    EXPECT_EQ(text.back(), '}');
}

TEST(CorvaneModelJsonTest, RoundTripKeepsEveryStoredField) {
    // Each value set below differs from its default, so a member lost in writing or reading comes
    // back as the default and breaks the equality. A new stored field needs its own line here to
    // get the same cover.
    CorvaneModel m;
    m.uuid = "ABC-1";
    m.subUuid = "sub";
    m.name = "Neck ü";
    m.model = Model::tkvrm40;
    m.communicationType = CommunicationType::bluetooth;
    m.region = Region::duskmire;
    m.volume = 7.5;
    m.speakerBalance = 3;
    m.bassLevel = 2;
    m.virtualSurround = false;
    m.chatVolume = 4;
    m.volumeBalance = 9;
    m.autoOff = false;
    m.autoOffDuration = 20;
    m.lighting = false;
    m.selector = Selector::bluetooth;
    m.soundModeEnable = {true, false, true};
    m.soundModeOrder = {2, 0, 1};
    m.batteryLevel = 55;
    m.micMute = true;
    m.neckspeakerConnected = true;
    m.firstNeckspeakerConnected = true;
    m.secondNeckspeakerConnected = true;
    m.isFirstNeckspeakerMain = true;
    // The connection state is written and read like the other enums; decoding does not reset it to
    // disconnected.
    m.transmitterConnectionState = QorConnectionState::controlTaken;
    m.txNxpVersion = "612";
    m.txSkyworksVersion = "101";
    m.txDspVersion = "102";
    m.txHdmiVersion = "12345678";
    m.txBluetoothVersion = "103";
    m.rxMcuVersion = "465";
    m.rxSkyworksVersion = "104";
    m.rxIntelligoVersion = "87654321";
    m.rx2ndMcuVersion = "466";
    m.rx2ndSkyworksVersion = "105";
    m.rx2ndIntelligoVersion = "11112222";
    m.isNewFirmwareAvailable = true;
    m.isNewFirmwareAvailableButtonVisible = true;
    m.bluetoothMode = BluetoothMode::communicationQuality;
    m.cecOnOff = false;
    m.usbAudioDelay = 10;
    m.hdmiAudioDelay = 20;
    m.tvAudioDelay = 150;
    m.chatSelectorSetting = ChatSelector::bluetooth;
    m.currentChatSelector = ChatSelector::usbChat;
    m.underUsbBusReset = true;
    m.neckspeakerUsbConnected = true;
    m.currentAudioChannel = AudioChannel::multi;
    m.numConnectedNeckSpeakers = 2;
    m.btAutoConnect = false;
    m.txBluetoothAddress = "00:11:22:33:44:55";
    m.leftPrimaryColor = CorvaneColor::fromArgb(0xFF009C1C);
    // An alpha of 0x80 shows that transparency is kept too; an opaque colour would hide a decoder
    // that fills in 0xFF.
    m.rightPrimaryColor = CorvaneColor::fromArgb(0x80FF0035);
    m.opSoundLevel = 1;
    m.powerOnSound = true;
    m.ledIndex = 3;
    m.displayBothFrontRearEq = false;

    // The text is kept so that two things can be compared: the decoded record with the source, and
    // a second encoding with the first. The second check catches a difference that record equality
    // overlooks, such as the sign of a zero.
    const std::string text = m.toJson().dump();
    const CorvaneModel back = CorvaneModel::fromJson(ordered_json::parse(text));
    EXPECT_EQ(back, m) << back.toString().toStdString();
    EXPECT_EQ(back.toJson().dump(), text);
    // The plain (sorted) json type reads alike.
    EXPECT_EQ(CorvaneModel::fromJson(nlohmann::json::parse(text)), m);
}

// The presets, the current sound mode and the colour levels are left out of the JSON. Changing
// them gives the same output as a default record, so their values cannot be recovered from a
// stored record.
TEST(CorvaneModelJsonTest, UnstoredFieldsDoNotChangeTheStoredForm) {
    CorvaneModel changed;
    changed.customEq = CustomEq::defaults(changed);
    changed.soundMode = changed.getSoundMode(3);
    changed.primaryColorSettings = {{0, 4}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(changed.toJson(), CorvaneModel().toJson());
}

TEST(CorvaneModelJsonTest, EmptyAndNullMembersGiveTheDefaults) {
    EXPECT_EQ(read("{}"), CorvaneModel());
    // Null is treated like an absent member and not as a wrong type. Going through
    // corvaneModelJsonKeys() puts a later member under the same rule without a change here.
    ordered_json allNull = ordered_json::object();
    for (const char* key : corvaneModelJsonKeys()) allNull[key] = nullptr;
    EXPECT_EQ(CorvaneModel::fromJson(allNull), CorvaneModel());
    // Unknown members are ignored.
    EXPECT_EQ(read(R"({"future": [1, 2], "uuid": "x"})").uuid, "x");
}

// A member of integer type takes a fractional number and cuts it toward zero: 55.9 gives 55 and
// -1.5 gives -1, not -2. The same holds inside lists, where -3.2 gives -3. A number beyond the
// 64-bit range stops at the limit, so 1e300 gives the largest int64_t; a plain cast of such a
// value would be undefined. In the other direction, a whole number is accepted for a double.
TEST(CorvaneModelJsonTest, NumberConversions) {
    EXPECT_EQ(read(R"({"autoOffDuration": 7})").autoOffDuration, 7.0);
    EXPECT_EQ(read(R"({"batteryLevel": 55.9})").batteryLevel, 55);
    EXPECT_EQ(read(R"({"ledIndex": -1.5})").ledIndex, -1);
    EXPECT_EQ(read(R"({"numConnectedNeckSpeakers": 1e300})").numConnectedNeckSpeakers,
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(read(R"({"soundModeOrder": [0, 2.7, -3.2]})").soundModeOrder, (std::vector<int64_t>{0, 2, -3}));
    EXPECT_EQ(read(R"({"soundModeEnable": [true, false]})").soundModeEnable, (std::vector<bool>{true, false}));
    EXPECT_EQ(read(R"({"region": "lumenfall"})").region, Region::lumenfall);
}

TEST(CorvaneModelJsonTest, ColoursAsArgbIntegers) {
    // 4294901760 is 0xFFFF0000, so alpha and red are full and the rest is zero. The components of
    // CorvaneColor stand in the order alpha, red, green, blue.
    const CorvaneModel red = read(R"({"leftPrimaryColor": 4294901760})");
    EXPECT_EQ(red.leftPrimaryColor, (CorvaneColor{1.0, 1.0, 0.0, 0.0}));
    EXPECT_EQ(red.toJson()["leftPrimaryColor"].get<uint64_t>(), 4294901760u);
    // The fraction is dropped before the channels are split: 4278230044 is 0xFF009C1C.
    EXPECT_EQ(read(R"({"rightPrimaryColor": 4278230044.9})").rightPrimaryColor.toArgb(), 0xFF009C1Cu);

    // Components round half away from zero and keep 8 bits per channel.
    struct Case {
        // Components run from 0.0 to 1.0 and are listed alpha first, as in the packed number
        // beside them.
        CorvaneColor color;
        uint32_t argb;
    };
    // In the first row 0.5 * 255 is 127.5, which rounds up to 128, or 0x80. In the last row 0.002
    // * 255 is 0.51 and gives 1, while 0.998 * 255 is 254.49 and gives 254, or 0xFE. Cutting
    // instead of rounding would give 0x7F and 0x00 for the first two of these.
    for (const Case& c : std::vector<Case>{{{1.0, 0.5, 0.0, 1.0 / 255}, 0xFF800001u},
                                           {{0.0, 0.0, 0.0, 0.0}, 0x00000000u},
                                           {{1.0, 156 / 255.0, 0.002, 0.998}, 0xFF9C01FEu}})
        EXPECT_EQ(c.color.toArgb(), c.argb) << std::hex << c.argb;
}

TEST(CorvaneModelJsonTest, EnumNamesMustMatchExactly) {
    // The message quotes the rejected value and lists the accepted names in enum order, so adding
    // or reordering a name changes the text expected here.
    EXPECT_EQ(failure<CorvaneArgumentError>(R"({"selector": "purple"})"),
              "`purple` is not one of the supported values: usb, hdmi, tv, bluetooth");
    // The editions: every name of the enum, in its order.
    std::string regions;
    // The list of regions is built from the enum's own names, so a new edition does not break the
    // message check below.
    for (std::string_view name : EnumInfo<Region>::names) regions += (regions.empty() ? "" : ", ") + std::string(name);
    // Fixes the first three names and their order, since a list taken from the enum alone would
    // agree with any order.
    ASSERT_EQ(regions.rfind("common, lumenfall, duskmire", 0), 0u) << regions;
    EXPECT_EQ(failure<CorvaneArgumentError>(R"({"region": "Lumenfall"})"),
              "`Lumenfall` is not one of the supported values: " + regions);
    // A number in place of a name is not a type error for an enum member: it is turned into text
    // and rejected as an unknown name, hence `2`. It is not taken as an index into the names.
    EXPECT_EQ(failure<CorvaneArgumentError>(R"({"transmitterConnectionState": 2})"),
              "`2` is not one of the supported values: disconnected, connected, ready, controlTaken");
    EXPECT_EQ(failure<CorvaneArgumentError>(R"({"model": "tkvrm30"})"),
              "`tkvrm30` is not one of the supported values: tkvrm20, tkvrm40, tkvrm20x");
}

TEST(CorvaneModelJsonTest, WrongTypesFailTheDecode) {
    // No kind of JSON value is converted into another here: "5" is not read as a number, true is
    // not 1, and 1 is not true. One wrong element is enough to fail a whole list, and a record
    // that is an array instead of an object fails too.
    for (const char* text : {R"({"uuid": 5})", R"({"volume": "5"})", R"({"volume": true})",
                             R"({"soundModeOrder": [1, "2"]})", R"({"soundModeOrder": 3})",
                             R"({"soundModeEnable": [true, 1]})", R"({"leftPrimaryColor": "red"})",
                             R"({"autoOff": 1})", R"({"batteryLevel": "100"})", R"([1, 2])"})
        EXPECT_NE(failure<CorvaneTypeError>(text).find("must be"), std::string::npos) << text;
}

namespace {

// A registry list as written before the record's fields were declared in one table: the default record, a
// record with every stored member away from its default, and one with edge numbers. The bytes must not change.
const char* const storedList =
    "[{\"uuid\":\"\",\"subUuid\":\"\",\"name\":\"\",\"model\":\"tkvrm20\",\"communicationType\":\"usb\","
    "\"region\":\"common\",\"volume\":0.0,\"speakerBalance\":0.0,\"bassLevel\":0.0,\"virtualSurround\":true,"
    "\"chatVolume\":0.0,\"volumeBalance\":0.0,\"autoOff\":true,\"autoOffDuration\":5.0,\"lighting\":true,"
    "\"selector\":\"usb\",\"soundModeEnable\":[],\"soundModeOrder\":[],\"batteryLevel\":100,\"micMute\":false,"
    "\"neckspeakerConnected\":false,\"firstNeckspeakerConnected\":false,\"secondNeckspeakerConnected\":false,"
    "\"isFirstNeckspeakerMain\":false,\"transmitterConnectionState\":\"disconnected\",\"txNxpVersion\":\"\","
    "\"txSkyworksVersion\":\"\",\"txDspVersion\":\"\",\"txHdmiVersion\":\"\",\"txBluetoothVersion\":\"\","
    "\"rxMcuVersion\":\"\",\"rxSkyworksVersion\":\"\",\"rxIntelligoVersion\":\"\",\"rx2ndMcuVersion\":\"\","
    "\"rx2ndSkyworksVersion\":\"\",\"rx2ndIntelligoVersion\":\"\",\"isNewFirmwareAvailable\":false,"
    "\"isNewFirmwareAvailableButtonVisible\":false,\"bluetoothMode\":\"audioQuality\",\"cecOnOff\":true,"
    "\"usbAudioDelay\":0.0,\"hdmiAudioDelay\":0.0,\"tvAudioDelay\":0.0,\"chatSelectorSetting\":\"usbChat\","
    "\"currentChatSelector\":\"none\",\"underUsbBusReset\":false,\"neckspeakerUsbConnected\":false,"
    "\"currentAudioChannel\":\"unknown\",\"numConnectedNeckSpeakers\":0,\"btAutoConnect\":true,"
    "\"txBluetoothAddress\":\"\",\"leftPrimaryColor\":4278190080,\"rightPrimaryColor\":4278190080,"
    "\"opSoundLevel\":4.0,\"powerOnSound\":false,\"ledIndex\":0,\"displayBothFrontRearEq\":true},"
    "{\"uuid\":\"TX-0001-ÄÖ\",\"subUuid\":\"sub\\\"1\\\\\",\"name\":\"Neck ü 首\",\"model\":\"tkvrm40\","
    "\"communicationType\":\"bluetooth\",\"region\":\"lumenfall\",\"volume\":12.5,\"speakerBalance\":3.0,"
    "\"bassLevel\":0.1,\"virtualSurround\":false,\"chatVolume\":6.0,\"volumeBalance\":10.0,\"autoOff\":false,"
    "\"autoOffDuration\":20.0,\"lighting\":false,\"selector\":\"tv\",\"soundModeEnable\":[true,true,false,true,true,"
    "true,true,false,true,true,true,false],\"soundModeOrder\":[11,0,1,2,3,4,5,6,7,8,9,10],\"batteryLevel\":42,"
    "\"micMute\":true,\"neckspeakerConnected\":true,\"firstNeckspeakerConnected\":true,"
    "\"secondNeckspeakerConnected\":true,\"isFirstNeckspeakerMain\":true,\"transmitterConnectionState\":\"ready\","
    "\"txNxpVersion\":\"612\",\"txSkyworksVersion\":\"101\",\"txDspVersion\":\"102\",\"txHdmiVersion\":\"12345678\","
    "\"txBluetoothVersion\":\"103\",\"rxMcuVersion\":\"465\",\"rxSkyworksVersion\":\"104\","
    "\"rxIntelligoVersion\":\"87654321\",\"rx2ndMcuVersion\":\"466\",\"rx2ndSkyworksVersion\":\"105\","
    "\"rx2ndIntelligoVersion\":\"11112222\",\"isNewFirmwareAvailable\":true,"
    "\"isNewFirmwareAvailableButtonVisible\":true,\"bluetoothMode\":\"communicationQuality\",\"cecOnOff\":false,"
    "\"usbAudioDelay\":10.0,\"hdmiAudioDelay\":70.0,\"tvAudioDelay\":150.0,\"chatSelectorSetting\":\"bluetooth\","
    "\"currentChatSelector\":\"usbChat\",\"underUsbBusReset\":true,\"neckspeakerUsbConnected\":true,"
    "\"currentAudioChannel\":\"multi\",\"numConnectedNeckSpeakers\":2,\"btAutoConnect\":false,"
    "\"txBluetoothAddress\":\"00:1A:7D:DA:71:13\",\"leftPrimaryColor\":4278230044,\"rightPrimaryColor\":2164195381,"
    "\"opSoundLevel\":1.0,\"powerOnSound\":true,\"ledIndex\":3,\"displayBothFrontRearEq\":false},{\"uuid\":\"edge\","
    "\"subUuid\":\"\",\"name\":\"\",\"model\":\"tkvrm20x\",\"communicationType\":\"usb\",\"region\":\"duskmire\","
    "\"volume\":1e+16,\"speakerBalance\":-0.0,\"bassLevel\":1e-07,\"virtualSurround\":true,\"chatVolume\":-2.25,"
    "\"volumeBalance\":0.0,\"autoOff\":true,\"autoOffDuration\":5.0,\"lighting\":true,\"selector\":\"usb\","
    "\"soundModeEnable\":[],\"soundModeOrder\":[-3,0],\"batteryLevel\":-1,\"micMute\":false,"
    "\"neckspeakerConnected\":false,\"firstNeckspeakerConnected\":false,\"secondNeckspeakerConnected\":false,"
    "\"isFirstNeckspeakerMain\":false,\"transmitterConnectionState\":\"disconnected\",\"txNxpVersion\":\"\","
    "\"txSkyworksVersion\":\"\",\"txDspVersion\":\"\",\"txHdmiVersion\":\"\",\"txBluetoothVersion\":\"\","
    "\"rxMcuVersion\":\"\",\"rxSkyworksVersion\":\"\",\"rxIntelligoVersion\":\"\",\"rx2ndMcuVersion\":\"\","
    "\"rx2ndSkyworksVersion\":\"\",\"rx2ndIntelligoVersion\":\"\",\"isNewFirmwareAvailable\":false,"
    "\"isNewFirmwareAvailableButtonVisible\":false,\"bluetoothMode\":\"audioQuality\",\"cecOnOff\":true,"
    "\"usbAudioDelay\":0.0,\"hdmiAudioDelay\":0.0,\"tvAudioDelay\":0.0,\"chatSelectorSetting\":\"usbChat\","
    "\"currentChatSelector\":\"none\",\"underUsbBusReset\":false,\"neckspeakerUsbConnected\":false,"
    "\"currentAudioChannel\":\"unknown\",\"numConnectedNeckSpeakers\":9223372036854775807,\"btAutoConnect\":true,"
    "\"txBluetoothAddress\":\"\",\"leftPrimaryColor\":0,\"rightPrimaryColor\":4294967295,\"opSoundLevel\":2.5,"
    "\"powerOnSound\":false,\"ledIndex\":-9223372036854775808,\"displayBothFrontRearEq\":true}]";

// Builds the records that storedList describes, in the same order: default, full, edges. The test
// pairs them by index, so a record added or moved in one place has to be added or moved in the
// other.
std::vector<CorvaneModel> storedListRecords() {
    CorvaneModel full;
    full.uuid = "TX-0001-ÄÖ";
    full.subUuid = "sub\"1\\";
    full.name = "Neck ü 首";
    full.model = Model::tkvrm40;
    full.communicationType = CommunicationType::bluetooth;
    full.region = Region::lumenfall;
    full.volume = 12.5;
    full.speakerBalance = 3;
    // 0.1 has no exact binary form. The writer has to use the shortest digits that read back to
    // the same double, or the bytes would show a long tail.
    full.bassLevel = 0.1;
    full.virtualSurround = false;
    full.chatVolume = 6;
    full.volumeBalance = 10;
    full.autoOff = false;
    full.autoOffDuration = 20;
    full.lighting = false;
    full.selector = Selector::tv;
    // Twelve entries with a mixed pattern, so a shifted or reversed list does not compare equal.
    full.soundModeEnable = {true, true, false, true, true, true, true, false, true, true, true, false};
    full.soundModeOrder = {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    full.batteryLevel = 42;
    full.micMute = true;
    full.neckspeakerConnected = true;
    full.firstNeckspeakerConnected = true;
    full.secondNeckspeakerConnected = true;
    full.isFirstNeckspeakerMain = true;
    full.transmitterConnectionState = QorConnectionState::ready;
    full.txNxpVersion = "612";
    full.txSkyworksVersion = "101";
    full.txDspVersion = "102";
    full.txHdmiVersion = "12345678";
    full.txBluetoothVersion = "103";
    full.rxMcuVersion = "465";
    full.rxSkyworksVersion = "104";
    full.rxIntelligoVersion = "87654321";
    full.rx2ndMcuVersion = "466";
    full.rx2ndSkyworksVersion = "105";
    full.rx2ndIntelligoVersion = "11112222";
    full.isNewFirmwareAvailable = true;
    full.isNewFirmwareAvailableButtonVisible = true;
    full.bluetoothMode = BluetoothMode::communicationQuality;
    full.cecOnOff = false;
    full.usbAudioDelay = 10;
    full.hdmiAudioDelay = 70;
    full.tvAudioDelay = 150;
    full.chatSelectorSetting = ChatSelector::bluetooth;
    full.currentChatSelector = ChatSelector::usbChat;
    full.underUsbBusReset = true;
    full.neckspeakerUsbConnected = true;
    full.currentAudioChannel = AudioChannel::multi;
    full.numConnectedNeckSpeakers = 2;
    full.btAutoConnect = false;
    full.txBluetoothAddress = "00:1A:7D:DA:71:13";
    full.leftPrimaryColor = CorvaneColor::fromArgb(0xFF009C1Cu);
    // Packed as 0x80FF0035, this is 2164195381 in the stored text. It is above the largest signed
    // 32-bit number, so the colour must not pass through an int.
    full.rightPrimaryColor = CorvaneColor::fromArgb(0x80FF0035u);
    full.opSoundLevel = 1;
    full.powerOnSound = true;
    full.ledIndex = 3;
    full.displayBothFrontRearEq = false;

    // Fields not set here keep their defaults; the ones that are set sit at the limits of their
    // type or of the number format.
    CorvaneModel edges;
    edges.uuid = "edge";
    edges.model = Model::tkvrm20x;
    edges.region = Region::duskmire;
    // Written as 1e+16 in JSON. The record's text form spells the same number out in digits, so
    // the two writers cannot share their formatting.
    edges.volume = 1e16;
    // Record equality treats -0.0 and 0.0 as the same, so reading cannot show a lost sign. Only
    // the byte comparison at the end of the test does.
    edges.speakerBalance = -0.0;
    edges.bassLevel = 1e-7;
    edges.chatVolume = -2.25;
    edges.batteryLevel = -1;
    // The largest and smallest int64_t have to be read and written as integers. A detour through
    // double would turn 9223372036854775807 into 9223372036854775808, which no longer fits.
    edges.numConnectedNeckSpeakers = std::numeric_limits<int64_t>::max();
    edges.ledIndex = std::numeric_limits<int64_t>::min();
    edges.soundModeOrder = {-3, 0};
    // The two ends of the packed range, 0 and 4294967295: fully transparent black and opaque
    // white.
    edges.leftPrimaryColor = CorvaneColor::fromArgb(0x00000000u);
    edges.rightPrimaryColor = CorvaneColor::fromArgb(0xFFFFFFFFu);
    edges.opSoundLevel = 2.5;
    return {CorvaneModel(), full, edges};
}

}  // namespace

// Protects lists already saved by users of the format: the old text has to decode to the known
// records, and those records have to encode to the old text again.
TEST(CorvaneModelJsonTest, StoredListReadsAndWritesInTheSameBytes) {
    const std::vector<CorvaneModel> expected = storedListRecords();

    // Read as the registry reads its list: one array, element by element.
    const ordered_json array = ordered_json::parse(storedList);
    ASSERT_TRUE(array.is_array());
    // The members the list holds keep their order; a member added since may stand anywhere among them.
    std::vector<std::string> keys(corvaneModelJsonKeys().begin(), corvaneModelJsonKeys().end());
    // The position only moves forward through the current keys, so the stored members must form a
    // subsequence of them. With stored keys a, c and current keys a, b, c the check passes; with c
    // before a the second search runs to the end and fails.
    auto at = keys.begin();
    for (const auto& item : array[0].items()) {
        at = std::find(at, keys.end(), item.key());
        ASSERT_NE(at, keys.end()) << item.key() << " missing or out of order";
    }
    // Stops here on a different count, because both loops below index the two lists with the same
    // number.
    ASSERT_EQ(array.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Each element is decoded by itself, and the index in the failure message tells which of
        // the three records differs.
        const CorvaneModel read = CorvaneModel::fromJson(array[i]);
        EXPECT_EQ(read, expected[i]) << i << "\n" << read.toString().toStdString();
    }

    // Written as the registry writes it: the members the list holds in the same bytes (a member added since
    // is left out of the comparison).
    ordered_json written = ordered_json::array();
    for (size_t i = 0; i < expected.size(); ++i) {
        // A current key that the stored record lacks is taken out before the comparison. Erasing
        // from an ordered object leaves the order of the remaining members as it was.
        ordered_json record = expected[i].toJson();
        for (const char* key : corvaneModelJsonKeys())
            if (!array[i].contains(key)) record.erase(key);
        written.push_back(record);
    }
    // dump() without arguments writes no blanks and leaves non-ASCII text as UTF-8, as storedList
    // has it. An indent or ASCII-only output would change the bytes though the content is the
    // same.
    EXPECT_EQ(written.dump(), storedList);
}
