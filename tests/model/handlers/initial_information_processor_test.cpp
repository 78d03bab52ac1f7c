// Decoding of the initial-information reply: the compatibility step for older firmware lengths and the
// record built from a known frame.
#include <gtest/gtest.h>

#include "model/drivers/qor_hid_driver.h"
#include "model/processors/initial_information_processor.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "model/protocol/protocol_constants.h"

using P = InitialInformationProcessor;

namespace {

// A complete frame of current firmware (N = 59, so L = 64) with distinct values in every field.
std::vector<uint8_t> fullFrame() {
    // The expectations in the tests below are worked out from these numbers, so a value changed
    // here needs its checks changed too. Several bytes pack more than one field: byte 40 comes to
    // 0x1E, where the low two bits (2) are the audio channel, bit 2 is auto-connect and the bits
    // from 3 up hold the LED index 3.
    std::vector<uint8_t> f(64, 0);
    f[2] = 59;
    f[3] = 0x21;
    f[4] = 11;    // volume
    f[5] = 1;     // mic mute
    f[6] = 5;     // sound mode id
    f[7] = 3;     // speaker balance
    f[8] = 4;     // chat volume
    f[9] = 2;     // bass
    f[10] = 45;   // auto off: on, duration clamped to 20
    f[11] = 0;    // lighting off
    f[12] = 0x83; // both neck speakers, the second main
    f[13] = 70;   // battery
    f[14] = 0xC5; // modes 0, 2, 7(bit6 -> 9), bit7 -> 10
    f[15] = 0x0A; // modes 7 and (bit3) 11
    const uint8_t order[9] = {3, 1, 0, 2, 4, 5, 6, 7, 8};
    for (int i = 0; i < 9; ++i) f[16 + i] = order[i];
    f[25] = 1;    // virtual surround
    f[28] = 2;    // selector tv
    f[29] = 0;    // bluetooth communication quality
    f[30] = 10;
    f[31] = 20;
    f[32] = 30;
    f[33] = 0;    // CEC off
    f[34] = 0x02; // setting usbChat, current bluetooth
    f[35] = 11;
    f[36] = 9;
    f[37] = 10;
    f[38] = 1;    // power-on sound
    f[39] = 7;    // volume balance
    f[40] = 0x02 | 0x04 | (3 << 3);  // multi, auto-connect, LED index 3
    f[41] = 0x13; // op sound level 3
    return f;
}

// Changes the length byte alone: the buffer keeps its 64 bytes and the values behind the claimed
// end. Those leftovers are what the compatibility step has to clear, so the zero checks have
// something to detect. For L = 29 byte 2 becomes 24.
std::vector<uint8_t> framedWithLength(int L) {
    auto f = fullFrame();
    f[2] = static_cast<uint8_t>(L - 5);
    return f;
}

// Builds a driver from hand-made device information, with no hardware behind the path. The product
// string is what the model tests vary; the product id defaults to the shared transmitter id, so
// two models can differ by name alone.
QorHidDriver driverFor(const char* product, uint16_t pid = kTransmitterSharedProductId) {
    QorHidDevice d;
    d.info.path = QStringLiteral("/dev/hidraw7");
    d.info.vendorId = kCorvaneVendorId;
    d.info.productId = pid;
    d.info.productString = QString::fromLatin1(product);
    d.info.serialNumber = QStringLiteral("SN1");
    return QorHidDriver(d, true);
}

}  // namespace

// Each row claims a shorter frame length and lists which bytes must be cleared, which must survive
// and what the last three order ids become. The frame's own order bytes 16..24 hold the ids 0 to
// 8, so the ids missing from the twelve are 9, 10 and 11.
TEST(InitialInformationCompatibility, OlderFirmwareLengths) {
    struct Case {
        int L;
        std::vector<int> zeroed;       // bytes that must be 0 afterwards
        std::vector<int> kept;         // bytes that must keep their value
        std::vector<uint8_t> tailIds;  // bytes 35..37 afterwards
    };
    // The tail shows whether the fill took place: 9, 10, 11 is the ascending fill, while 11, 9, 10
    // is what the frame itself carried. The switch lies between L = 38 and L = 41. Clearing
    // doesn't simply follow the length: at L = 35 bytes 29..34 are cleared while 38 and 39
    // survive.
    const std::vector<Case> cases = {
        // N = 24: everything from the checksum position on is cleared; the twelve-mode order still gets
        // the three missing ids.
        {29, {28, 29, 30, 31, 32, 33, 34, 38, 39, 40, 41}, {4, 5, 6, 12, 13, 16, 24, 25, 27}, {9, 10, 11}},
        {35, {29, 30, 31, 32, 33, 34, 40, 41}, {28, 38, 39}, {9, 10, 11}},
        {38, {40, 41}, {29, 30, 34, 38, 39}, {9, 10, 11}},
        {41, {40, 41}, {29, 35, 36, 37, 38, 39}, {11, 9, 10}},
        {42, {41}, {40, 35}, {11, 9, 10}},
        {43, {}, {40, 41, 35, 36, 37}, {11, 9, 10}},
        {64, {}, {29, 34, 39, 40, 41}, {11, 9, 10}},
    };
    // An untouched copy to compare the surviving bytes with. Its length byte is still 59 and
    // differs from the frames under test, which does no harm because byte 2 is in none of the kept
    // lists.
    const auto original = fullFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L);
        auto f = framedWithLength(c.L);
        P::ensureBackwardCompatibility(f, c.L);
        for (int i : c.zeroed) EXPECT_EQ(f[i], 0) << "byte " << i;
        for (int i : c.kept) EXPECT_EQ(f[i], original[i]) << "byte " << i;
        // The end iterator is exclusive, so +35 to +38 covers bytes 35, 36 and 37.
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + 35, f.begin() + 38), c.tailIds);
    }
}

TEST(InitialInformationCompatibility, ShortestFramesAndOddOrdersGiveNoDuplicateIds) {
    // L = 12 clears the order bytes themselves; the tail then holds ids missing from what is left.
    auto shortFrame = framedWithLength(12);
    P::ensureBackwardCompatibility(shortFrame, 12);
    // The checksum position for L = 12 is byte 11, so clearing starts there. Bytes 35..37 are
    // skipped because the fill writes ids into them after the clearing. With the order bytes
    // 16..24 all 0, the one id present is 0 and the smallest missing ones are 1, 2 and 3.
    for (int i = 11; i <= 41; ++i) {
        if (i >= 35 && i <= 37) continue;
        EXPECT_EQ(shortFrame[i], 0) << "byte " << i;
    }
    EXPECT_EQ(std::vector<uint8_t>(shortFrame.begin() + 35, shortFrame.begin() + 38), (std::vector<uint8_t>{1, 2, 3}));

    // An order that repeats an id: the smallest three missing ids, none of them already present.
    auto f = framedWithLength(38);
    // Id 0 stands twice, so the nine bytes name just eight modes, 0 to 7. Missing are 8, 9, 10 and
    // 11, and the first three of them are taken. A fixed tail of 9, 10, 11 would have left mode 8
    // out of the order.
    const uint8_t order[9] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 9; ++i) f[16 + i] = order[i];
    P::ensureBackwardCompatibility(f, 38);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 35, f.begin() + 38), (std::vector<uint8_t>{8, 9, 10}));

    // Order bytes above 11 leave fewer than three ids to add; nothing reads past the frame.
    auto g = framedWithLength(38);
    // Bytes 16..24 first become the ids 0 to 8, then the leading 0 is overwritten with 200. That
    // value matches no mode, so ids 1 to 8 count as present and 0, 9, 10 and 11 as missing; the
    // tail takes the lowest three.
    for (int i = 16; i <= 24; ++i) g[i] = static_cast<uint8_t>(i - 16);
    g[16] = 200;
    P::ensureBackwardCompatibility(g, 38);
    EXPECT_EQ(std::vector<uint8_t>(g.begin() + 35, g.begin() + 38), (std::vector<uint8_t>{0, 9, 10}));
}

// Two repairs that don't depend on an old length. A volume balance of 11 is replaced by 0 even in
// a frame of full length, whereas the 7 from the known frame is kept. A five-byte buffer is grown
// to 64 bytes, so later readers can use the fixed offsets.
TEST(InitialInformationCompatibility, VolumeBalanceOutOfRangeAndShortBuffersArePadded) {
    auto f = fullFrame();
    f[39] = 11;
    P::ensureBackwardCompatibility(f, 64);
    EXPECT_EQ(f[39], 0);

    std::vector<uint8_t> tiny = {0, 0, 2, 0x21, 9};
    P::ensureBackwardCompatibility(tiny, 5);
    EXPECT_EQ(tiny.size(), 64u);
}

// The selector in byte 28 counts from L = 30 on. At L = 29 that byte is the last of the frame, the
// checksum position, so its value 2 must not be taken for tv and the answer is usb. Values above 3
// fall back to usb as well.
TEST(InitialInformationSelector, ByteAndLengthRule) {
    auto f = fullFrame();
    EXPECT_EQ(P::parseSelector(f, 64), Selector::tv);
    EXPECT_EQ(P::parseSelector(f, 29), Selector::usb);
    EXPECT_EQ(P::parseSelector(f, 30), Selector::tv);
    for (auto [b, s] : std::vector<std::pair<int, Selector>>{{0, Selector::usb}, {1, Selector::hdmi}, {3, Selector::bluetooth}, {9, Selector::usb}}) {
        f[28] = static_cast<uint8_t>(b);
        EXPECT_EQ(P::parseSelector(f, 64), s) << b;
    }
    // Here the claimed length is 64 but the buffer holds ten bytes. The size of the buffer has to
    // win: byte 28 doesn't exist, and the answer is the usb fallback, not the hdmi that the fill
    // value 1 would mean.
    EXPECT_EQ(P::parseSelector(std::vector<uint8_t>(10, 1), 64), Selector::usb);
}

// The model comes from the product string, and both an unknown string and a null driver end in
// tkvrm40, so callers get a usable model without a check of their own. The name then depends on
// model and region together: the Lumenfall suffix appears for tkvrm20x but not for tkvrm40.
TEST(InitialInformationModel, ModelAndNameFromProductString) {
    auto a = driverFor(kProductNameVrm20, kTransmitterLegacyProductId);
    auto b = driverFor(kProductNameVrm20x);
    auto c = driverFor(kProductNameVrm40);
    auto d = driverFor("Something else");
    EXPECT_EQ(P::determineModel(&a), Model::tkvrm20);
    EXPECT_EQ(P::determineModel(&b), Model::tkvrm20x);
    EXPECT_EQ(P::determineModel(&c), Model::tkvrm40);
    EXPECT_EQ(P::determineModel(&d), Model::tkvrm40);
    EXPECT_EQ(P::determineModel(nullptr), Model::tkvrm40);
    EXPECT_EQ(P::getDeviceName(Model::tkvrm20), QStringLiteral("TK-VRM20(USB)"));
    EXPECT_EQ(P::getDeviceName(Model::tkvrm20x), QStringLiteral("TK-VRM20X(USB)"));
    EXPECT_EQ(P::getDeviceName(Model::tkvrm40), QStringLiteral("TK-VRM40(USB)"));
    // A Lumenfall edition the stored record knows keeps its name through the reply (the version reply names it
    // so again); the Duskmire one, which no reply carries, keeps the common name.
    EXPECT_EQ(P::getDeviceName(Model::tkvrm20x, Region::lumenfall), QStringLiteral("TK-VRM20X-LM(USB)"));
    EXPECT_EQ(P::getDeviceName(Model::tkvrm20x, Region::duskmire), QStringLiteral("TK-VRM20X(USB)"));
    EXPECT_EQ(P::getDeviceName(Model::tkvrm20x, Region::common), QStringLiteral("TK-VRM20X(USB)"));
    EXPECT_EQ(P::getDeviceName(Model::tkvrm40, Region::lumenfall), QStringLiteral("TK-VRM40(USB)"));
}

// 0x83 has bits 0, 1 and 7 set. Bits 0 and 1 are the first and second neck speaker and give the
// count of 2; bit 7 makes the first one not the main one. With 0x80 bit 7 stands alone, which must
// not be counted as a connected speaker.
TEST(InitialInformationModel, LinkByte) {
    auto m = P::parseClientConnectionInfo(0x83);
    EXPECT_EQ(m.value("numConnectedNeckSpeakers").toInt(), 2);
    EXPECT_TRUE(m.value("firstNeckSpeaker").toBool());
    EXPECT_TRUE(m.value("secondNeckSpeaker").toBool());
    EXPECT_FALSE(m.value("isFirstNeckSpeakerMain").toBool());
    EXPECT_EQ(m.value("clientConnectionBits").toInt(), 0x83);
    auto n = P::parseClientConnectionInfo(0x80);
    EXPECT_EQ(n.value("numConnectedNeckSpeakers").toInt(), 0);
    EXPECT_FALSE(n.value("firstNeckSpeaker").toBool());
}

// Follows the known frame through the whole build. The record draws on three sources: bytes of the
// frame, values handed in through the inputs (model, uuid, selector, presets, connection state)
// and fields of the stored record. The stored model deliberately differs from the input model, so
// a lookup using the wrong one is noticed.
TEST(InitialInformationModel, CompleteRecordFromKnownFrame) {
    P::BuildInputs in;
    in.frame = fullFrame();
    // The selector is handed to the build as an input of its own, because its rule needs the frame
    // length. It is read before the compatibility step, which can clear byte 28 in a short frame.
    in.selector = P::parseSelector(in.frame, 64);
    P::ensureBackwardCompatibility(in.frame, 64);
    in.model = Model::tkvrm40;
    in.uuid = QStringLiteral("SN1");
    auto stored = std::make_shared<CorvaneModel>();
    stored->model = Model::tkvrm20;  // a first contact: the stored record does not know the model yet
    stored->txNxpVersion = QStringLiteral("123");
    stored->rxIntelligoVersion = QStringLiteral("00010002");
    stored->txBluetoothAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
    stored->leftPrimaryColor = CorvaneColor::fromArgb(0xFF112233u);
    stored->displayBothFrontRearEq = false;
    stored->region = Region::common;
    in.stored = stored;
    in.customEq = P::getOrCreateCustomEq(*stored);
    in.batteryLevel = 70;
    in.transmitterConnected = false;
    const auto m = P::buildCompleteModel(in);

    EXPECT_EQ(m->uuid, QStringLiteral("SN1"));
    EXPECT_EQ(m->subUuid, QString());
    EXPECT_EQ(m->name, QStringLiteral("TK-VRM40(USB)"));
    EXPECT_EQ(m->model, Model::tkvrm40);
    EXPECT_EQ(m->communicationType, CommunicationType::usb);
    EXPECT_EQ(m->volume, 11);
    EXPECT_TRUE(m->micMute);
    ASSERT_TRUE(m->soundMode);
    EXPECT_EQ(m->soundMode->value, 5);
    // Looked up in the TK-VRM40 list, whose id 5 differs from the TK-VRM20's.
    const auto vrm40 = SoundModeFactory::createFor(Model::tkvrm40, Region::common);
    // The second list is there to prove that the comparison means something. If id 5 had the same
    // equalizer values in both lists, the check on the record would pass even with the mode taken
    // from the stored TK-VRM20.
    const auto vrm20 = SoundModeFactory::createFor(Model::tkvrm20, Region::common);
    // Falls back to the first entry when the id is absent, so the list must not be empty.
    auto byId = [](const std::vector<SoundModePtr>& l, int id) {
        for (auto& s : l)
            if (s->value == id) return s;
        return l.front();
    };
    EXPECT_EQ(m->soundMode->eq, byId(vrm40, 5)->eq);
    EXPECT_NE(byId(vrm40, 5)->eq, byId(vrm20, 5)->eq);
    EXPECT_EQ(m->speakerBalance, 3);
    EXPECT_EQ(m->chatVolume, 4);
    EXPECT_EQ(m->bassLevel, 2);
    EXPECT_TRUE(m->autoOff);
    EXPECT_EQ(m->autoOffDuration, 20);
    EXPECT_FALSE(m->lighting);
    EXPECT_TRUE(m->neckspeakerConnected);
    EXPECT_TRUE(m->firstNeckspeakerConnected);
    EXPECT_TRUE(m->secondNeckspeakerConnected);
    EXPECT_FALSE(m->isFirstNeckspeakerMain);
    EXPECT_EQ(m->numConnectedNeckSpeakers, 2);
    EXPECT_EQ(m->batteryLevel, 70);
    // From bytes 14 and 15: 0xC5 has bits 0, 2, 6 and 7 set, which enable modes 0, 2, 9 and 10,
    // and 0x0A has bits 1 and 3 set, which enable modes 7 and 11. The bit position is therefore
    // not the mode id for every flag.
    const std::vector<bool> enable = {true, false, true, false, false, false, false, true, false, true, true, true};
    EXPECT_EQ(m->soundModeEnable, enable);
    // Joined from two places in the frame: the nine ids in bytes 16..24, then 11, 9, 10 from bytes
    // 35..37.
    const std::vector<int64_t> order = {3, 1, 0, 2, 4, 5, 6, 7, 8, 11, 9, 10};
    EXPECT_EQ(m->soundModeOrder, order);
    EXPECT_TRUE(m->virtualSurround);
    EXPECT_EQ(m->selector, Selector::tv);
    EXPECT_EQ(m->bluetoothMode, BluetoothMode::communicationQuality);
    EXPECT_EQ(m->usbAudioDelay, 10);
    EXPECT_EQ(m->hdmiAudioDelay, 20);
    EXPECT_EQ(m->tvAudioDelay, 30);
    EXPECT_FALSE(m->cecOnOff);
    EXPECT_EQ(m->chatSelectorSetting, ChatSelector::usbChat);
    EXPECT_EQ(m->currentChatSelector, ChatSelector::bluetooth);
    EXPECT_TRUE(m->powerOnSound);
    EXPECT_EQ(m->volumeBalance, 7);
    EXPECT_EQ(m->currentAudioChannel, AudioChannel::multi);
    EXPECT_TRUE(m->btAutoConnect);
    EXPECT_EQ(m->ledIndex, 3);
    EXPECT_EQ(m->opSoundLevel, 3);
    EXPECT_EQ(m->transmitterConnectionState, QorConnectionState::connected);
    EXPECT_FALSE(m->isNewFirmwareAvailable);
    EXPECT_FALSE(m->underUsbBusReset);
    // Carried over from the stored record.
    EXPECT_EQ(m->txNxpVersion, QStringLiteral("123"));
    EXPECT_EQ(m->rxIntelligoVersion, QStringLiteral("00010002"));
    EXPECT_EQ(m->txBluetoothAddress, QStringLiteral("AA:BB:CC:DD:EE:FF"));
    EXPECT_EQ(m->leftPrimaryColor, CorvaneColor::fromArgb(0xFF112233u));
    EXPECT_FALSE(m->displayBothFrontRearEq);
    // A device not yet known gets three flat presets.
    ASSERT_EQ(m->customEq.size(), 3u);
    EXPECT_EQ(m->customEq[2]->name, QStringLiteral("Custom3"));
    EXPECT_EQ(m->customEq[0]->values, std::vector<double>(24, 12.0));

    // A nine-mode model reads nine flags and nine order ids only.
    in.model = Model::tkvrm20x;
    // The connection state follows this input and not the frame: the same bytes gave connected
    // while it was false and give ready now.
    in.transmitterConnected = true;
    const auto x = P::buildCompleteModel(in);
    EXPECT_EQ(x->soundModeEnable.size(), 9u);
    EXPECT_EQ(x->soundModeOrder.size(), 9u);
    EXPECT_EQ(x->transmitterConnectionState, QorConnectionState::ready);
}

// One byte at a time is changed in the known frame and the resulting field checked, mostly at the
// edges. For byte 41, 0x25 and 0x10 have the low digits 5 and 0, both outside the levels, and
// become 4, while 0x01 stays 1. Sound mode 42 is in no list and becomes mode 0.
TEST(InitialInformationModel, ByteRules) {
    struct Case {
        int offset;
        uint8_t value;
        std::function<void(const CorvaneModel&)> check;
    };
    const std::vector<Case> cases = {
        {41, 0x25, [](const CorvaneModel& m) { EXPECT_EQ(m.opSoundLevel, 4); }},
        {41, 0x10, [](const CorvaneModel& m) { EXPECT_EQ(m.opSoundLevel, 4); }},
        {41, 0x01, [](const CorvaneModel& m) { EXPECT_EQ(m.opSoundLevel, 1); }},
        {10, 0, [](const CorvaneModel& m) { EXPECT_FALSE(m.autoOff); EXPECT_EQ(m.autoOffDuration, 0); }},
        {10, 7, [](const CorvaneModel& m) { EXPECT_TRUE(m.autoOff); EXPECT_EQ(m.autoOffDuration, 7); }},
        {40, 0x01, [](const CorvaneModel& m) { EXPECT_EQ(m.currentAudioChannel, AudioChannel::two); EXPECT_FALSE(m.btAutoConnect); EXPECT_EQ(m.ledIndex, 0); }},
        {40, 0x03, [](const CorvaneModel& m) { EXPECT_EQ(m.currentAudioChannel, AudioChannel::unknown); }},
        {29, 9, [](const CorvaneModel& m) { EXPECT_EQ(m.bluetoothMode, BluetoothMode::audioQuality); }},
        {34, 0x01, [](const CorvaneModel& m) { EXPECT_EQ(m.chatSelectorSetting, ChatSelector::bluetooth); EXPECT_EQ(m.currentChatSelector, ChatSelector::usbChat); }},
        {12, 0x01, [](const CorvaneModel& m) { EXPECT_TRUE(m.isFirstNeckspeakerMain); EXPECT_EQ(m.numConnectedNeckSpeakers, 1); }},
        {12, 0x80, [](const CorvaneModel& m) { EXPECT_FALSE(m.neckspeakerConnected); EXPECT_EQ(m.numConnectedNeckSpeakers, 0); }},
        {6, 42, [](const CorvaneModel& m) { ASSERT_TRUE(m.soundMode); EXPECT_EQ(m.soundMode->value, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << c.offset << " = " << int(c.value));
        P::BuildInputs in;
        in.frame = fullFrame();
        // Set before the compatibility step, so the changed byte takes the same way as one
        // received from a device.
        in.frame[c.offset] = c.value;
        P::ensureBackwardCompatibility(in.frame, 64);
        in.model = Model::tkvrm40;
        in.stored = std::make_shared<CorvaneModel>();
        c.check(*P::buildCompleteModel(in));
    }
}

// The counterpart of a first contact: what the registry knows about a device must outlive a new
// reply. The edition matters most, since the frame doesn't carry it and the name is derived from
// it.
TEST(InitialInformationModel, KnownDeviceKeepsItsPresetsVersionsAndEdition) {
    auto known = std::make_shared<CorvaneModel>();
    known->uuid = QStringLiteral("sn-known");
    known->model = Model::tkvrm20x;
    known->region = Region::lumenfall;
    known->rxMcuVersion = QStringLiteral("140");
    known->customEq = CustomEq::defaults(*known);
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    registry.registerModel(known);

    // The registry is searched without regard to case.
    const auto stored = P::getOrCreateCorvaneModel(registry, QStringLiteral("SN-KNOWN"));
    ASSERT_EQ(stored->uuid, QStringLiteral("sn-known"));
    const auto presets = P::getOrCreateCustomEq(*stored);
    ASSERT_EQ(presets.size(), 3u);
    // Presets are held by pointer, so this compares identity. Freshly made defaults would hold
    // equal values and still fail here.
    EXPECT_EQ(presets[0], known->customEq[0]);  // the same preset objects, not new ones

    P::BuildInputs in;
    in.frame = fullFrame();
    P::ensureBackwardCompatibility(in.frame, 64);
    in.model = Model::tkvrm20x;
    in.uuid = QStringLiteral("SN-KNOWN");
    in.stored = stored;
    in.customEq = presets;
    const auto m = P::buildCompleteModel(in);
    EXPECT_EQ(m->region, Region::lumenfall);
    EXPECT_EQ(m->name, QStringLiteral("TK-VRM20X-LM(USB)"));  // the edition's name from the first frame on
    EXPECT_EQ(m->rxMcuVersion, QStringLiteral("140"));
    EXPECT_EQ(m->customEq, known->customEq);
    // The record takes the spelling of the uuid passed in, not the lower-case one under which the
    // device is stored.
    EXPECT_EQ(m->uuid, QStringLiteral("SN-KNOWN"));

    // An unknown serial number yields an empty record and not a null pointer, which is why the
    // result can be dereferenced directly.
    EXPECT_EQ(P::getOrCreateCorvaneModel(registry, QStringLiteral("SN-UNKNOWN"))->uuid, QString());
}
