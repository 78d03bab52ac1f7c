/*
 * Checks the CorvaneModel record in memory: its defaults, text form, equality and hash, and the
 * methods that derive a changed copy, a sound mode or the presets. Plain values are compared by
 * content, but the sound mode, the presets and the session are compared by pointer, and several
 * tests rest on that difference. The later tests fill a whole record with everyFieldSet() and walk
 * the field table, CorvaneModel::fields, so that a field left out of equality, hash or text is
 * noticed. Fields added to the table later are tolerated or covered without editing the old
 * expectations.
 */
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <tuple>
#include <type_traits>

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "model/device_settings.h"
#include "model/corvane_model.h"

namespace {

// Gives the caller a shared record of its own, so the methods that return a new record are called
// as on one held by pointer.
CorvaneModelPtr copyOf(const CorvaneModel& m) { return std::make_shared<CorvaneModel>(m); }

// Each "<label>: <value>" is a whole field of the text form, after the ones before it in the list; a field not
// listed may stand anywhere among them.
void expectFieldsInOrder(const QString& s, const std::vector<QString>& fields) {
    qsizetype from = 0;
    for (const QString& field : fields) {
        // The value has to be bounded on both sides, or "ledIndex: 0" would match the start of
        // "ledIndex: 0.5". The field is escaped because list values contain square brackets, which
        // are special in a pattern.
        const QRegularExpression whole("(\\(|, )" + QRegularExpression::escape(field) + "(, |\\)$)");
        const QRegularExpressionMatch m = whole.match(s, from);
        // In a helper an ASSERT returns from the helper only; the calling test goes on with its
        // next check.
        ASSERT_TRUE(m.hasMatch()) << "missing or out of order: " << field.toStdString() << "\n" << s.toStdString();
        // The search resumes right behind the field and before the separator, since that ", " must
        // also open the next field. For "CorvaneModel(uuid: , subUuid: , " the first match moves
        // the position to 19, the comma before subUuid. Using the end of the whole match would
        // skip it and miss a direct neighbour.
        from = m.capturedEnd(1) + field.size();
    }
}

}  // namespace

TEST(CorvaneModelTest, DefaultRecordHasTheTableDefaults) {
    const CorvaneModel m;
    EXPECT_EQ(m.uuid, "");
    EXPECT_EQ(m.model, Model::tkvrm20);
    EXPECT_EQ(m.communicationType, CommunicationType::usb);
    EXPECT_EQ(m.region, Region::common);
    // A default record has no sound mode at all; code that reads the mode has to expect null until
    // one is set.
    EXPECT_EQ(m.soundMode, nullptr);
    EXPECT_TRUE(m.virtualSurround);
    EXPECT_TRUE(m.autoOff);
    EXPECT_EQ(m.autoOffDuration, 5.0);
    EXPECT_TRUE(m.lighting);
    EXPECT_EQ(m.selector, Selector::usb);
    EXPECT_TRUE(m.customEq.empty());
    EXPECT_TRUE(m.soundModeEnable.empty());
    EXPECT_TRUE(m.soundModeOrder.empty());
    EXPECT_EQ(m.batteryLevel, 100);
    EXPECT_EQ(m.transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_EQ(m.corvaneDevice, nullptr);
    EXPECT_EQ(m.bluetoothMode, BluetoothMode::audioQuality);
    EXPECT_TRUE(m.cecOnOff);
    EXPECT_EQ(m.chatSelectorSetting, ChatSelector::usbChat);
    EXPECT_EQ(m.currentChatSelector, ChatSelector::none);
    EXPECT_EQ(m.currentAudioChannel, AudioChannel::unknown);
    EXPECT_TRUE(m.btAutoConnect);
    // Opaque black: the default alpha is 0xFF, not zero.
    EXPECT_EQ(m.leftPrimaryColor.toArgb(), 0xFF000000u);
    EXPECT_EQ(m.rightPrimaryColor.toArgb(), 0xFF000000u);
    EXPECT_EQ(m.opSoundLevel, 4.0);
    EXPECT_FALSE(m.powerOnSound);
    EXPECT_EQ(m.ledIndex, 0);
    EXPECT_TRUE(m.displayBothFrontRearEq);
    // Four rows, one for each LED index from 0 to 3, with the left level first and the right level
    // second.
    EXPECT_EQ(m.primaryColorSettings, (std::vector<std::vector<double>>{{2, 2}, {2, 2}, {2, 2}, {2, 2}}));

    const CorvaneModel other;
    EXPECT_EQ(m, other);
    // Equal records must give equal hashes, or a hashed container would fail to find one by the
    // other.
    EXPECT_EQ(m.hash(), other.hash());

    // Named fields take the given value, every other field its default.
    const CorvaneModel named{.uuid = "u", .model = Model::tkvrm40, .batteryLevel = 7};
    // Naming members in braces, as above, works only while CorvaneModel is an aggregate and the
    // names follow the declaration order. A user-declared constructor would stop it compiling.
    CorvaneModel expected;
    expected.uuid = "u";
    expected.model = Model::tkvrm40;
    expected.batteryLevel = 7;
    EXPECT_EQ(named, expected);
}

TEST(CorvaneModelTest, TextFormOfTheDefaultRecord) {
    const QString s = CorvaneModel().toString();
    EXPECT_TRUE(s.startsWith("CorvaneModel(uuid: , ")) << s.toStdString();
    EXPECT_TRUE(s.endsWith(")")) << s.toStdString();
    // Empty strings still print their label, as in "uuid: ", and null pointers print as "null".
    // Enums carry their type name, which the JSON form does not.
    expectFieldsInOrder(s, {"uuid: ", "subUuid: ", "name: ", "model: Model.tkvrm20",
                            "communicationType: CommunicationType.usb", "region: Region.common", "soundMode: null",
                            "volume: 0.0", "autoOffDuration: 5.0", "selector: Selector.usb", "customEq: []",
                            "soundModeEnable: []", "soundModeOrder: []", "batteryLevel: 100",
                            "transmitterConnectionState: QorConnectionState.disconnected", "corvaneDevice: null",
                            "txNxpVersion: ", "currentChatSelector: ChatSelector.none", "opSoundLevel: 4.0",
                            "powerOnSound: false", "ledIndex: 0", "displayBothFrontRearEq: true",
                            "primaryColorSettings: [[2.0, 2.0], [2.0, 2.0], [2.0, 2.0], [2.0, 2.0]]"});
    // Fixes primaryColorSettings as the last field; the ordered search above would also accept a
    // field after it.
    EXPECT_TRUE(s.endsWith(", primaryColorSettings: [[2.0, 2.0], [2.0, 2.0], [2.0, 2.0], [2.0, 2.0]])"))
        << s.toStdString();
    // Every field once: one ", <label>: " join fewer than there are fields.
    EXPECT_EQ(s.count(QRegularExpression(", [A-Za-z0-9]+: ")),
              int(std::tuple_size_v<decltype(CorvaneModel::fields)>) - 1);
}

TEST(CorvaneModelTest, TextFormOfValues) {
    CorvaneModel m;
    m.volume = 0.1;
    m.speakerBalance = -2.5;
    m.soundModeEnable = {true, false};
    m.soundModeOrder = {3, 0};
    m.selector = Selector::hdmi;
    // The id is looked up with the record's own model and region, which are still the defaults
    // here.
    m.soundMode = m.getSoundMode(3);
    m.chatVolume = 1e16;
    m.volumeBalance = 1e-7;
    // The longest case for a writer that uses no exponent: 309 digits before the decimal point.
    m.bassLevel = -std::numeric_limits<double>::max();
    const QString s = m.toString();
    // Numbers are spelled out in full, and a whole number still gets ".0". The stored JSON uses
    // 1e+16 and 1e-07 for the same values.
    EXPECT_TRUE(s.contains(", chatVolume: 10000000000000000.0, volumeBalance: 0.0000001, ")) << s.toStdString();
    // The pattern fixes the 17 leading digits and only the count of the other 292, together 309.
    EXPECT_TRUE(s.contains(QRegularExpression(", bassLevel: -17976931348623157[0-9]{292}\\.0, "))) << s.toStdString();
    EXPECT_TRUE(s.contains(", volume: 0.1, speakerBalance: -2.5, ")) << s.toStdString();
    EXPECT_TRUE(s.contains(", soundModeEnable: [true, false], soundModeOrder: [3, 0], ")) << s.toStdString();
    EXPECT_TRUE(s.contains(", selector: Selector.hdmi, ")) << s.toStdString();
    EXPECT_FALSE(s.contains("soundMode: null")) << s.toStdString();
}

TEST(CorvaneModelTest, EqualityComparesSoundModeAndPresetsByIdentity) {
    const CorvaneModel base;
    CorvaneModel a = base, b = base;
    // getSoundMode builds a new object on each call, so a and b hold the same mode in two objects
    // and are unequal until one pointer is shared.
    a.soundMode = base.getSoundMode(2);
    b.soundMode = base.getSoundMode(2);
    EXPECT_NE(a, b) << "separately built modes are different objects";
    b.soundMode = a.soundMode;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    CorvaneModel c = base, d = base;
    // The preset list holds pointers, and its elements are compared as such. Copying the list, as
    // done for d below, shares the presets and makes the records equal again.
    c.customEq = CustomEq::defaults(base);
    d.customEq = CustomEq::defaults(base);
    EXPECT_NE(c, d) << "presets with the same content are still different objects";
    d.customEq = c.customEq;
    EXPECT_EQ(c, d);
}

TEST(CorvaneModelTest, EqualityOfDoublesAndLists) {
    struct Case {
        const char* what;
        // Each side is applied to its own fresh default record; an empty lambda leaves that side
        // at the defaults.
        std::function<void(CorvaneModel&)> left, right;
        bool equal;
    };
    const double nan1 = std::numeric_limits<double>::quiet_NaN();
    // Negating the NaN flips its sign bit, so the two differ in bits although both are NaN.
    const double nan2 = -std::numeric_limits<double>::quiet_NaN();
    // Doubles follow a rule of their own. 0.0 equals -0.0 although the bits differ, and a NaN
    // equals one with the same bits although == would say no. Neither a plain == nor a comparison
    // of bytes would pass the first three rows, so a record holding a NaN still equals its own
    // copy.
    const std::vector<Case> cases = {
        {"0.0 and -0.0", [](CorvaneModel& m) { m.volume = 0.0; }, [](CorvaneModel& m) { m.volume = -0.0; }, true},
        {"same NaN bits", [&](CorvaneModel& m) { m.bassLevel = nan1; }, [&](CorvaneModel& m) { m.bassLevel = nan1; },
         true},
        {"different NaN bits", [&](CorvaneModel& m) { m.bassLevel = nan1; },
         [&](CorvaneModel& m) { m.bassLevel = nan2; }, false},
        {"order list order matters", [](CorvaneModel& m) { m.soundModeOrder = {0, 1}; },
         [](CorvaneModel& m) { m.soundModeOrder = {1, 0}; }, false},
        {"equal enable lists", [](CorvaneModel& m) { m.soundModeEnable = {true, false}; },
         [](CorvaneModel& m) { m.soundModeEnable = {true, false}; }, true},
        {"enable list length", [](CorvaneModel& m) { m.soundModeEnable = {true}; },
         [](CorvaneModel& m) { m.soundModeEnable = {true, true}; }, false},
        {"inner level differs", [](CorvaneModel&) {}, [](CorvaneModel& m) { m.primaryColorSettings[3][1] = 3; },
         false},
        {"colour component", [](CorvaneModel&) {},
         [](CorvaneModel& m) { m.rightPrimaryColor = CorvaneColor::fromArgb(0xFF000001); }, false},
        {"last text field", [](CorvaneModel&) {}, [](CorvaneModel& m) { m.txBluetoothAddress = "x"; }, false},
        {"last bool field", [](CorvaneModel&) {}, [](CorvaneModel& m) { m.displayBothFrontRearEq = false; }, false},
        {"session identity", [](CorvaneModel&) {},
         [](CorvaneModel& m) { m.corvaneDevice = std::shared_ptr<CorvaneDevice>(reinterpret_cast<CorvaneDevice*>(8), [](CorvaneDevice*) {}); },
         false},
    };
    for (const auto& c : cases) {
        CorvaneModel a, b;
        c.left(a);
        c.right(b);
        EXPECT_EQ(a == b, c.equal) << c.what;
        // Hashes are compared only for equal records, since unequal ones are allowed to collide.
        // This matters most for 0.0 and -0.0, which have to hash alike despite their different
        // bits.
        if (c.equal) {
            EXPECT_EQ(a.hash(), b.hash()) << c.what;
        }
    }
}

TEST(CorvaneModelTest, CopiesLeaveTheSourceAlone) {
    auto source = copyOf(CorvaneModel());
    // Copying the record copies its pointers, so both share any mode or presets. Setting
    // next->soundMode replaces the pointer in the copy alone and leaves the source at null.
    auto next = std::make_shared<CorvaneModel>(*source);
    EXPECT_EQ(*next, *source);
    next->soundMode = source->getSoundMode(1);
    next->volume = 7;
    EXPECT_EQ(source->volume, 0);
    EXPECT_EQ(source->soundMode, nullptr);
    next->soundMode = nullptr;
    EXPECT_EQ(next->soundMode, nullptr);

    const auto presets = CustomEq::defaults(*source);
    // updateCustomEq returns a new record holding the given presets; the source is read but not
    // changed.
    const auto withPresets = source->updateCustomEq(presets);
    EXPECT_EQ(withPresets->customEq, presets);
    EXPECT_TRUE(source->customEq.empty());
}

TEST(CorvaneModelTest, UpdatePrimaryColorSetting) {
    struct Case {
        int64_t ledIndex;
        Side side;
        double level;
        std::vector<std::vector<double>> levels;
    };
    const std::vector<std::vector<double>> defaults{{2, 2}, {2, 2}, {2, 2}, {2, 2}};
    // The index selects the row, and the side selects the place in it: {1, right, 4.0} changes row
    // 1, position 1 and gives {2, 4}. The indexes 7, 4 and -1 have no row, so the levels stay at
    // their defaults.
    const std::vector<Case> cases = {
        {1, Side::right, 4.0, {{2, 2}, {2, 4}, {2, 2}, {2, 2}}},
        {0, Side::left, 0.0, {{0, 2}, {2, 2}, {2, 2}, {2, 2}}},
        {3, Side::left, 1.5, {{2, 2}, {2, 2}, {2, 2}, {1.5, 2}}},
        {7, Side::left, 0.0, defaults},
        {4, Side::right, 0.0, defaults},
        {-1, Side::right, 0.0, defaults},
    };
    // One source serves every row, and the loop checks it after each call, so a write through to
    // the source would be caught at once.
    const auto source = copyOf(CorvaneModel());
    for (const auto& c : cases) {
        const auto next = source->updatePrimaryColorSetting(c.ledIndex, c.side, c.level);
        EXPECT_EQ(next->primaryColorSettings, c.levels) << c.ledIndex;
        // The new index is taken over even when it has no row, so ledIndex may afterwards hold 7
        // or -1; code that uses it to reach a level has to check the range itself.
        EXPECT_EQ(next->ledIndex, c.ledIndex);
        EXPECT_EQ(source->primaryColorSettings, defaults);
        EXPECT_EQ(source->ledIndex, 0);
    }

    // A stored pair shorter than the side's position is left as it is.
    CorvaneModel shortPairs;
    // Row 0 exists but has one value, while the right side needs position 1. The row is not
    // lengthened to make room.
    shortPairs.primaryColorSettings = {{1}};
    EXPECT_EQ(shortPairs.updatePrimaryColorSetting(0, Side::right, 3)->primaryColorSettings,
              (std::vector<std::vector<double>>{{1}}));
}

TEST(CorvaneModelTest, GetSoundModeFollowsModelAndEdition) {
    struct Case {
        Model model;
        Region region;
        int64_t id;
        // Differs from the requested id when that id is unknown: 42 and -1 both give mode 0.
        int expectedId;
        const char* name;
    };
    // The same id can mean different modes: 5 is "Stereo" on tkvrm20 but "Game2(Horror)" on
    // tkvrm20x in the duskmire edition. The last row shows that duskmire alone does not change it,
    // as tkvrm20 still gives "Stereo". An id is therefore meaningful only together with its model
    // and region.
    const std::vector<Case> cases = {
        {Model::tkvrm40, Region::common, 42, 0, "Game1(RPG)"},
        {Model::tkvrm40, Region::common, -1, 0, "Game1(RPG)"},
        {Model::tkvrm40, Region::common, 11, 11, "Anime"},
        {Model::tkvrm20, Region::common, 5, 5, "Stereo"},
        {Model::tkvrm20x, Region::duskmire, 5, 5, "Game2(Horror)"},
        {Model::tkvrm20x, Region::duskmire, 1, 1, "Game3(FPS)"},
        {Model::tkvrm20x, Region::lumenfall, 1, 1, "Game2(FPS)"},
        {Model::tkvrm20, Region::duskmire, 5, 5, "Stereo"},
    };
    for (const auto& c : cases) {
        CorvaneModel m;
        m.model = c.model;
        m.region = c.region;
        const auto mode = m.getSoundMode(c.id);
        // An ASSERT, because the lines below read through the pointer.
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->value, c.expectedId) << c.id;
        EXPECT_EQ(mode->name, c.name);
        EXPECT_NE(mode, m.getSoundMode(c.id)) << "each call builds a new mode";
    }
}

TEST(CorvaneModelTest, DefaultPresetsAreFlatAndNamed) {
    CorvaneModel m;
    m.model = Model::tkvrm20x;
    m.region = Region::duskmire;
    const auto presets = CustomEq::defaults(m);
    // Guards the indexing in the loop, which reads exactly three presets.
    ASSERT_EQ(presets.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(presets[i]->name, QString("Custom%1").arg(i + 1));
        // The names count from 1 while the list counts from 0, so presets[0] is "Custom1". Each
        // preset has 24 values of 12.0 and starts from mode 0.
        EXPECT_EQ(presets[i]->values, std::vector<double>(24, 12.0));
        ASSERT_TRUE(presets[i]->baseSoundMode);
        EXPECT_EQ(presets[i]->baseSoundMode->value, 0);
    }
}

namespace {

// A record with every field but the session away from its default.
CorvaneModel everyFieldSet() {
    // New plain fields belong here, except value settings from the device tables, which
    // everyTableValueSet moves on from their defaults. The session stays null so that the text
    // form of this record is predictable.
    CorvaneModel m;
    m.uuid = "TX-1";
    m.subUuid = "s";
    m.name = "Neck ü";
    m.model = Model::tkvrm40;
    m.communicationType = CommunicationType::bluetooth;
    m.region = Region::duskmire;
    // Has to follow the model and region above, because the lookup depends on both. Here id 3 is
    // the mode named "Cinema", as the expected text shows.
    m.soundMode = m.getSoundMode(3);
    m.volume = 12.5;
    m.speakerBalance = 3;
    m.bassLevel = 0.1;
    m.virtualSurround = false;
    m.chatVolume = 6;
    m.volumeBalance = 10;
    m.autoOff = false;
    m.autoOffDuration = 20;
    m.lighting = false;
    m.selector = Selector::bluetooth;
    // The presets are built from the record as filled so far, so this too must come after the
    // model and region.
    m.customEq = CustomEq::defaults(m);
    m.soundModeEnable = {true, false, true};
    m.soundModeOrder = {2, 0, 1};
    m.batteryLevel = 42;
    m.micMute = true;
    m.neckspeakerConnected = true;
    m.firstNeckspeakerConnected = true;
    m.secondNeckspeakerConnected = true;
    m.isFirstNeckspeakerMain = true;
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
    m.hdmiAudioDelay = 70;
    m.tvAudioDelay = 150;
    m.chatSelectorSetting = ChatSelector::bluetooth;
    m.currentChatSelector = ChatSelector::usbChat;
    m.underUsbBusReset = true;
    m.neckspeakerUsbConnected = true;
    m.currentAudioChannel = AudioChannel::two;
    m.numConnectedNeckSpeakers = 2;
    m.btAutoConnect = false;
    m.txBluetoothAddress = "00:1A:7D:DA:71:13";
    m.leftPrimaryColor = CorvaneColor::fromArgb(0xFF009C1Cu);
    m.rightPrimaryColor = CorvaneColor::fromArgb(0x80FF0035u);
    m.opSoundLevel = 1;
    m.powerOnSound = true;
    m.ledIndex = 3;
    m.displayBothFrontRearEq = false;
    m.primaryColorSettings = {{0, 4}, {1, 1.5}, {2, 2}, {3, 3}};

    return m;
}

}  // namespace

// The top-level "label: value" parts of a record's text form ("CorvaneModel(" and the last ")" taken off).
static QStringList textParts(const QString& text) {
    // The prefix "CorvaneModel(" has 13 characters, and with the closing bracket 14 are removed.
    // The split happens only at a ", " that is followed by a label and ": ", so the commas inside
    // "[true, false, true]" and "SoundMode(3, Cinema)" do not cut a value in two. A string value
    // containing such a pattern would be cut, so the test data must avoid it.
    return text.mid(13, text.size() - 14).split(QRegularExpression(", (?=[A-Za-z0-9]+: )"));
}

TEST(CorvaneModelTest, TextFormOfEveryField) {
    const CorvaneModel m = everyFieldSet();
    // The whole text as it was before the record's fields were declared in one table; a field added since
    // (its part left out here) may stand anywhere among them.
    const QString before = QStringLiteral(
              "CorvaneModel(uuid: TX-1, subUuid: s, name: Neck ü, model: Model.tkvrm40,"
              " communicationType: CommunicationType.bluetooth, region: Region.duskmire, soundMode: SoundMode(3,"
              " Cinema), volume: 12.5, speakerBalance: 3.0, bassLevel: 0.1, virtualSurround: false, chatVolume: 6.0,"
              " volumeBalance: 10.0, autoOff: false, autoOffDuration: 20.0, lighting: false,"
              " selector: Selector.bluetooth, customEq: [CustomEq(Custom1), CustomEq(Custom2), CustomEq(Custom3)],"
              " soundModeEnable: [true, false, true], soundModeOrder: [2, 0, 1], batteryLevel: 42, micMute: true,"
              " neckspeakerConnected: true, firstNeckspeakerConnected: true, secondNeckspeakerConnected: true,"
              " isFirstNeckspeakerMain: true, transmitterConnectionState: QorConnectionState.controlTaken,"
              " corvaneDevice: null, txNxpVersion: 612, txSkyworksVersion: 101, txDspVersion: 102,"
              " txHdmiVersion: 12345678, txBluetoothVersion: 103, rxMcuVersion: 465, rxSkyworksVersion: 104,"
              " rxIntelligoVersion: 87654321, rx2ndMcuVersion: 466, rx2ndSkyworksVersion: 105,"
              " rx2ndIntelligoVersion: 11112222, isNewFirmwareAvailable: true,"
              " isNewFirmwareAvailableButtonVisible: true, bluetoothMode: BluetoothMode.communicationQuality,"
              " cecOnOff: false, usbAudioDelay: 10.0, hdmiAudioDelay: 70.0, tvAudioDelay: 150.0,"
              " chatSelectorSetting: ChatSelector.bluetooth, currentChatSelector: ChatSelector.usbChat,"
              " underUsbBusReset: true, neckspeakerUsbConnected: true, currentAudioChannel: AudioChannel.two,"
              " numConnectedNeckSpeakers: 2, btAutoConnect: false, txBluetoothAddress: 00:1A:7D:DA:71:13,"
              " leftPrimaryColor: Color(0xff009c1c), rightPrimaryColor: Color(0x80ff0035), opSoundLevel: 1.0,"
              " powerOnSound: true, ledIndex: 3, displayBothFrontRearEq: false, primaryColorSettings: [[0.0, 4.0],"
              " [1.0, 1.5], [2.0, 2.0], [3.0, 3.0]])");
    const QString text = m.toString();
    // textParts cuts fixed lengths off both ends without looking, so the frame is checked first.
    ASSERT_TRUE(text.startsWith(QStringLiteral("CorvaneModel(")) && text.endsWith(QLatin1Char(')')));
    const QStringList expected = textParts(before);
    QStringList labels;
    // The label is the part before the first ": ". The Bluetooth address has colons too, but with
    // no blank after them.
    for (const QString& part : expected) labels << part.section(QStringLiteral(": "), 0, 0);
    QStringList known;
    for (const QString& part : textParts(text))
        if (labels.contains(part.section(QStringLiteral(": "), 0, 0))) known << part;
    // Comparing the lists checks values and order together, and a field that vanished makes the
    // actual list shorter.
    EXPECT_EQ(known, expected) << text.toStdString();
}

// The record with every value setting of the device tables away from its default too: one the full record
// leaves at its default takes another value from its entry (another choice, or one step on), so a new
// setting needs no line in everyFieldSet.
static CorvaneModel everyTableValueSet(CorvaneModel m) {
    const CorvaneModel defaults;
    for (const DeviceValue* v : device_settings::values) {
        const double initial = v->get(defaults);
        // Values that the caller has already moved away from the default are kept.
        if (v->get(m) != initial) continue;
        // Used when the setting has no choice that differs from the default: a default of 5 with a
        // step of 1 would give 6. Such an entry needs a step other than zero, or the value would
        // stay where it was.
        double other = initial + v->step;
        for (const DeviceChoice& c : v->choices)
            if (c.value != initial) {
                // The first choice that differs wins over the step, so a setting with named
                // choices gets one of its own values and not a number between them.
                other = c.value;
                break;
            }
        v->set(m, other);
    }
    return m;
}

TEST(CorvaneModelTest, FieldTableFollowsTheDeclarationsAndEveryFieldCounts) {
    CorvaneModel set = everyTableValueSet(everyFieldSet());
    // The address 8 only stands for "some session". Nothing reads through it, and the empty
    // deleter keeps the shared pointer from freeing it.
    set.corvaneDevice = std::shared_ptr<CorvaneDevice>(reinterpret_cast<CorvaneDevice*>(8), [](CorvaneDevice*) {});
    const CorvaneModel defaults;
    // Gives the distance in bytes from the start of the record to the member; members declared
    // later lie at higher offsets.
    const auto offset = [&](const auto& f) {
        return reinterpret_cast<const char*>(&(defaults.*f.member)) - reinterpret_cast<const char*>(&defaults);
    };
    // Starts below zero so that a first field at offset 0 counts as being in order.
    std::ptrdiff_t previous = -1;
    // Counted by hand as each field passes, for the lower limit at the end; a field dropped from
    // the table would otherwise go unnoticed by the loop.
    int count = 0;
    std::apply(
        [&](const auto&... field) {
            // Run for one field after another by the comma fold below, which goes from left to
            // right. That order matters, since each call compares its offset with the one left by
            // the call before.
            const auto check = [&](const auto& f) {
                ++count;
                EXPECT_GT(offset(f), previous) << f.name << " is out of declaration order";
                previous = offset(f);
                // One field taken from the full record is enough to tell the records apart.
                CorvaneModel one;
                // All other fields stay at their defaults, so a difference found below can come
                // from this field alone.
                one.*f.member = set.*f.member;
                // An on/off field the full record leaves at its default counts by its other value.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(one.*f.member)>, bool>)
                    if (set.*f.member == defaults.*f.member) one.*f.member = !(defaults.*f.member);
                // Equality, hash and text have to take in the field separately, and the name in
                // the message shows which field one of them ignores.
                EXPECT_NE(one, defaults) << f.name;
                EXPECT_NE(one.hash(), defaults.hash()) << f.name;
                EXPECT_NE(one.toString(), defaults.toString()) << f.name;
            };
            (check(field), ...);
        },
        CorvaneModel::fields);
    // The 61 fields the record was declared with; an on/off setting added to the device-setting table adds one.
    EXPECT_GE(count, 61);
}
