// Byte-exact request frames, request keys and the multi-frame requests.
#include <QFile>
#include <QTemporaryDir>

#include "model/custom_eq.h"
#include "platform/logger.h"
#include "model/sound_mode.h"
#include "model/protocol/protocol_key.h"
#include "model/session/session_fixture.h"

using Bytes = std::vector<uint8_t>;

// Sends the rows one after another over a single authenticated session. The request counter and
// the waiting queue therefore carry over from row to row, and a wrong key in one row would also
// show in the device's error count at the end.
TEST_F(SessionTest, RequestPayloadsAreByteExact) {
    openTransmitter();
    authenticate();
    auto eq = std::make_shared<CustomEq>();
    // The values sit around the rounding limits: 11.5 goes up to 12, 12.49 down to 12 and 0.5 up
    // to 1. The last one, 24.0, differs from its neighbours so that a shifted or missing gain is
    // noticed.
    eq->values.assign(24, 12.0);
    eq->values[0] = 11.5;
    eq->values[1] = 12.49;
    eq->values[2] = 0.5;
    eq->values[23] = 24.0;
    eq->baseSoundMode = SoundMode::custom(7, QStringLiteral("Custom2"));
    const Bytes digest{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Bytes version{'1', '.', '2', '.', '3'};

    struct Case {
        const char* what;
        std::function<void()> send;
        int code;
        Bytes payload;
    };
    // Layout of the preset request: preset number plus one, 24 gains, then the number of the base
    // sound mode. Here 4 bytes, 20 times 12, the 24 and the 7 make 26 bytes.
    Bytes eqPayload{2, 12, 12, 1};
    for (int i = 3; i < 23; ++i) eqPayload.push_back(12);
    eqPayload.push_back(24);
    eqPayload.push_back(7);
    // Firmware start: of the version "1.2.3" just the first three characters go out, the 32-bit
    // number is sent with its high byte first, and the 16 digest bytes close the payload, 25 bytes
    // in all.
    Bytes fw{2, '1', '.', '2', 5, 0x01, 0x02, 0x03, 0x04};
    fw.insert(fw.end(), digest.begin(), digest.end());
    // Halves round away from zero, also below zero; a negative gain goes out as its low 8 bits.
    auto negEq = std::make_shared<CustomEq>();
    // The zeros between the two negative gains and the base mode make a sign or rounding error
    // stand out: -0.5 becomes -1, sent as 0xFF, and -2.49 becomes -2, sent as 0xFE.
    negEq->values.assign(24, 0.0);
    negEq->values[0] = -0.5;
    negEq->values[1] = -2.49;
    negEq->baseSoundMode = SoundMode::custom(8, QStringLiteral("Custom3"));
    Bytes negPayload(26, 0);
    negPayload[0] = 3;
    negPayload[1] = 0xFF;
    negPayload[2] = 0xFE;
    negPayload[25] = 8;
    // The enable flags are packed into two bytes, lowest bit first, and the split depends on the
    // list's length. Nine flags go as six and three, so all set gives 0x3F 0x07; twelve go as
    // eight and four, giving 0xFF 0x0F.
    const std::vector<bool> all9(9, true);
    std::vector<bool> only11(12, false);
    // Index 11 is the fourth flag of the second byte, bit 3, hence 0x00 0x08.
    only11[11] = true;
    // Indexes 0, 2 and 5 give 1 + 4 + 32 = 0x25 in the first byte; indexes 7 and 8 are bits 1 and
    // 2 of the second byte, 0x06. An uneven pattern like this one catches a reversed bit order,
    // which the all-true list cannot.
    std::vector<bool> mix9{true, false, true, false, false, true, false, true, true};

    // A few rows pin less obvious mappings. The chat selectors none and bluetooth both send 1.
    // Colour values are limited to 0..100 and rounded, so 150, -5 and 49.5 become 100, 0 and 50. A
    // data block carries its index and its length before the bytes. A volume of 0x123 keeps its
    // low byte, 0x23.
    const std::vector<Case> cases = {
        {"transmitter version", [&] { session->getTransmitterVersionRequest(); }, 0x10, {}},
        {"receiver version", [&] { session->getReceiverVersionRequest(); }, 0x12, {}},
        {"vrm40 version", [&] { session->getTransmitterVersionVRM40Request(); }, 0x14, {}},
        {"initial information", [&] { session->getInitialInformationRequest(); }, 0x20, {}},
        {"volume", [&] { session->setVolumeRequest(20); }, 0x22, {20}},
        {"sound mode", [&] { session->setSoundModeRequest(11); }, 0x26, {11}},
        {"rear volume", [&] { session->setRearSpeakerVolumeRequest(7); }, 0x28, {7}},
        {"chat volume", [&] { session->setChatVolumeRequest(9); }, 0x2A, {9}},
        {"bass", [&] { session->setBassLevelRequest(3); }, 0x2C, {3}},
        {"auto power off on", [&] { session->setAutoPowerOffRequest(true); }, 0x2E, {1}},
        {"auto power off 1 min", [&] { session->setAutoPowerOffDurationRequest(1); }, 0x2E, {1}},
        {"auto power off 20 min", [&] { session->setAutoPowerOffDurationRequest(20); }, 0x2E, {20}},
        {"lighting off", [&] { session->setLightingRequest(false); }, 0x30, {0}},
        {"modes 9", [&] { session->setSoundModeAdvancedRequest(all9, {0, 1, 2, 3, 4, 5, 6, 7, 8}); }, 0x32,
         {0x3F, 0x07, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"modes 9 mixed", [&] { session->setSoundModeAdvancedRequest(mix9, {8, 7, 6, 5, 4, 3, 2, 1, 0}); }, 0x32,
         {0x25, 0x06, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"modes 12 only 11",
         [&] { session->setSoundModeAdvancedRequest(only11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}); }, 0x32,
         {0x00, 0x08, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"modes 12 all", [&] { session->setSoundModeAdvancedRequest(std::vector<bool>(12, true), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); },
         0x32, {0xFF, 0x0F, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"preset parameters", [&] { session->setPresetParameterRequest(1, *eq); }, 0x34, eqPayload},
        {"get preset name", [&] { session->getPresetNameRequest(2, 1); }, 0x36, {3, 1}},
        {"virtual surround", [&] { session->setVirtualSurroundRequest(true); }, 0x3A, {1}},
        {"get preset parameters", [&] { session->getPresetParameterRequest(0); }, 0x48, {1}},
        {"selector tv", [&] { session->setSelectorRequest(Selector::tv); }, 0x4A, {2}},
        {"selector bluetooth", [&] { session->setSelectorRequest(Selector::bluetooth); }, 0x4A, {3}},
        {"audio delays", [&] { session->setAudioDelayRequest(10, 20, 30); }, 0x4F, {10, 20, 30}},
        {"hdmi control", [&] { session->setHdmiControlRequest(false); }, 0x51, {0}},
        {"chat usb", [&] { session->setChatSelector(ChatSelector::usbChat); }, 0x53, {0}},
        {"chat bluetooth", [&] { session->setChatSelector(ChatSelector::bluetooth); }, 0x53, {1}},
        {"chat none", [&] { session->setChatSelector(ChatSelector::none); }, 0x53, {1}},
        {"power-on speech", [&] { session->setPowerOnSpeakSelName(true); }, 0x55, {1}},
        {"balance", [&] { session->setVolumeBalanceRequest(10); }, 0x57, {10}},
        {"bt auto connect", [&] { session->setBtAutoConnectRequest(true); }, 0x5C, {1}},
        {"skyworks pairing", [&] { session->skyworksPairingRequest(2); }, 0x5E, {2}},
        {"firmware start", [&] { session->setCommandStartFirmwareUpdate(2, version, 5, 0x01020304u, digest); }, 0x60, fw},
        {"firmware data", [&] { EXPECT_TRUE(session->setCommandSendFirmwareData(1, Bytes{9, 8, 7})); }, 0x63, {1, 3, 9, 8, 7}},
        {"colours clamped", [&] { session->setPrimaryColorRequest(100, 50, 0, 150, -5, 49.5, 2, true); }, 0x66,
         {100, 50, 0, 100, 0, 50, 2, 1}},
        {"colours", [&] { session->setPrimaryColorRequest(1, 2, 3, 4, 5, 6, 0); }, 0x66, {1, 2, 3, 4, 5, 6, 0, 0}},
        {"get colours", [&] { session->getPrimaryColorRequest(); }, 0x68, {}},
        {"reboot neck speaker", [&] { session->setRebootRequest(1); }, 0x70, {1}},
        {"blink", [&] { session->setBlinkLedRequest(4); }, 0x72, {4}},
        {"operation sound", [&] { session->setOPSoundLevelRequest(4); }, 0xB0, {4}},
        {"auto power off off", [&] { session->setAutoPowerOffRequest(false); }, 0x2E, {0}},
        {"lighting on", [&] { session->setLightingRequest(true); }, 0x30, {1}},
        {"selector usb", [&] { session->setSelectorRequest(Selector::usb); }, 0x4A, {0}},
        {"selector hdmi", [&] { session->setSelectorRequest(Selector::hdmi); }, 0x4A, {1}},
        {"get preset name default part", [&] { session->getPresetNameRequest(0); }, 0x36, {1, 0}},
        {"negative gains", [&] { session->setPresetParameterRequest(2, *negEq); }, 0x34, negPayload},
        {"reboot transmitter", [&] { session->setRebootRequest(0); }, 0x70, {0}},
        {"diagnostic log", [&] { EXPECT_TRUE(session->getDiagnosticInfoRequest()); }, 0x5A, {}},
        {"volume low 8 bits", [&] { session->setVolumeRequest(0x123); }, 0x22, {0x23}},
    };
    for (const auto& c : cases) {
        // No pump runs between the rows, so the size must grow by one as a direct result of the
        // call. The assertion stops the test at the first row that sends nothing or too much,
        // since the checks below would then look at the wrong request.
        const size_t before = dev->requests().size();
        c.send();
        ASSERT_EQ(dev->requests().size(), before + 1) << c.what;
        const auto& r = last();
        EXPECT_TRUE(r.wellFormed) << c.what;
        EXPECT_TRUE(r.keyOk) << c.what;
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.payload, c.payload) << c.what;
        // Six bytes surround each payload: an empty one still makes a six-byte frame, and the 25
        // bytes of the firmware start make 31.
        EXPECT_EQ(r.frame.size(), c.payload.size() + 6) << c.what;
        // Supervision: the reply code (request + 1) is awaited last, once; the firmware data frame has no reply.
        const auto& queue = session->responseWaitingQueue;
        if (c.code == 0x63) {
            EXPECT_EQ(std::count(queue.begin(), queue.end(), 0x64), 0) << c.what;
        } else {
            ASSERT_FALSE(queue.empty()) << c.what;
            EXPECT_EQ(queue.back(), c.code + 1) << c.what;
            // The queue is not emptied between rows, and four of them send 0x2E. Its reply 0x2F
            // must still be there just once and at the back, so a repeated request may not pile up
            // entries.
            EXPECT_EQ(std::count(queue.begin(), queue.end(), c.code + 1), 1) << c.what;
        }
    }
    EXPECT_EQ(dev->keyErrors(), 0);
}

// Requests whose lists do not fit are refused before anything reaches the device, and no reply is
// awaited for them; a reply code left in the queue would be supervised for a request that was
// never sent.
TEST_F(SessionTest, MisSizedModeListsAndPresetsAreNotSent) {
    openTransmitter();
    authenticate();
    CustomEq eq;
    // One gain short of the 24 a preset needs. The base mode is valid here, so the length alone
    // has to cause the refusal; the next step turns this round, with 24 gains and no base mode.
    eq.values.assign(23, 12.0);
    eq.baseSoundMode = SoundMode::custom(6, QStringLiteral("Custom1"));
    EXPECT_FALSE(session->setPresetParameterRequest(0, eq));
    eq.values.assign(24, 12.0);
    eq.baseSoundMode = nullptr;
    EXPECT_FALSE(session->setPresetParameterRequest(0, eq));
    // Ten modes are refused although both lists agree in length; the accepted sizes shown above
    // are 9 and 12. The two calls after it use an accepted number of flags with an order list that
    // is too short.
    EXPECT_FALSE(session->setSoundModeAdvancedRequest(std::vector<bool>(10, true), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(session->setSoundModeAdvancedRequest(std::vector<bool>(9, true), {0, 1, 2}));
    EXPECT_FALSE(session->setSoundModeAdvancedRequest(std::vector<bool>(12, true), {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // This also relies on authenticate() leaving the device's record empty, so that any entry
    // found here would come from the refused calls.
    EXPECT_TRUE(dev->requests().empty());
    EXPECT_EQ(std::count(session->responseWaitingQueue.begin(), session->responseWaitingQueue.end(), 0x33), 0);
    EXPECT_EQ(std::count(session->responseWaitingQueue.begin(), session->responseWaitingQueue.end(), 0x35), 0);
}

// Follows the request counter through authentication, normal requests, a failed write and a second
// authentication. Each keyed request takes the current value and moves the counter on by one,
// while the authentication request uses key 0 and takes none.
TEST_F(SessionTest, KeysFollowTheCounterAndAuthenticationIsAlwaysKeyZero) {
    openTransmitter();
    dev->setAuthSeed(0xCAFEBABE);
    ASSERT_TRUE(session->authenticationRequest());
    EXPECT_EQ(last().key, 0);
    EXPECT_EQ(session->requestCounter, 0);  // not touched by the authentication request
    // Up to here the reply has not been handled, which is why the counter could still be read as
    // 0. Pumping delivers the reply and lets its handler run.
    pump();
    const int64_t seeded = counterFromSeed(0xCAFEBABE);
    // The reply seeded the counter, and the handler's follow-up request (0x20) used the first value.
    ASSERT_EQ(dev->count(0x20), 1);
    EXPECT_EQ(dev->requestsWithCode(0x20)[0].key, keyForCounter(seeded));
    // The follow-up took the value seeded, so the next request will use seeded + 1.
    EXPECT_EQ(session->requestCounter, seeded + 1);

    session->setVolumeRequest(1);
    session->setBassLevelRequest(2);
    const auto& reqs = dev->requests();
    // The two requests used seeded + 1 and seeded + 2, which leaves the counter at seeded + 3.
    EXPECT_EQ(reqs[reqs.size() - 2].key, keyForCounter(seeded + 1));
    EXPECT_EQ(reqs.back().key, keyForCounter(seeded + 2));

    // A failed write still uses up its counter value.
    dev->failWrites(1);
    // This lost request takes seeded + 3 and moves the counter to seeded + 4. The device never
    // sees that value, so the next key it gets is one step further than it would expect.
    session->setVolumeRequest(3);
    EXPECT_EQ(session->requestCounter, seeded + 4);
    session->setVolumeRequest(4);
    EXPECT_EQ(last().key, keyForCounter(seeded + 4));
    EXPECT_TRUE(last().keyOk);  // the device resynchronises over the gap

    // Re-authentication carries key 0 again and re-seeds.
    dev->setAuthSeed(7);
    session->authenticationRequest();
    EXPECT_EQ(last().key, 0);
    EXPECT_EQ(last().frame, (Frame{0x00, 0x00, 0x02, 0x00, 0x01, 0x03}));
    pump();
    // The new seed replaces the old count altogether; the one step beyond it is again the
    // follow-up request sent by the reply's handler.
    EXPECT_EQ(session->requestCounter, counterFromSeed(7) + 1);
    EXPECT_EQ(dev->keyErrors(), 0);
}

// Separates the three ways a failed write is treated: normal requests await their reply
// regardless, a firmware block reports the failure and awaits nothing, and the authentication does
// both, reporting and awaiting.
TEST_F(SessionTest, FailedWritesAreSupervisedExceptFirmwareData) {
    openTransmitter();
    authenticate();
    // Drops what the session setup may have left waiting, because the comparisons below are
    // against the entire queue, in the order of sending.
    session->responseWaitingQueue.clear();
    // A request ignores the write's result: its reply is awaited all the same.
    dev->failWrites(1);
    session->setVolumeRequest(3);
    dev->failWrites(1);
    session->setHdmiControlRequest(true);
    EXPECT_EQ(session->responseWaitingQueue, (std::vector<int>{0x23, 0x52}));
    // A data block reports the failure and awaits nothing; the authentication reports it and is awaited, so its
    // check tries it again.
    dev->failWrites(1);
    EXPECT_FALSE(session->setCommandSendFirmwareData(0, Bytes{1}));
    EXPECT_EQ(session->responseWaitingQueue, (std::vector<int>{0x23, 0x52}));
    dev->failWrites(1);
    EXPECT_FALSE(session->authenticationRequest());
    EXPECT_EQ(session->responseWaitingQueue, (std::vector<int>{0x23, 0x52, 0x02}));
    // A failed write leaves no entry in the device's record, so an empty record confirms that all
    // four writes really failed.
    EXPECT_TRUE(dev->requests().empty());
}

// Captures the debug output of one authentication and checks that the seed in the reply and the
// key of the following request are masked, while the rest of both frames stays readable.
TEST_F(SessionTest, DebugDumpsNeverShowKeyMaterial) {
    openTransmitter();
    dev->setAuthSeed(0xDEADBEEF);
    // The threshold belongs to the shared logger, so it has to be put back. That happens before
    // the first ASSERT, which would leave the test early and keep debug output on for later tests.
    const Logger::Level saved = logger().threshold();
    logger().setThreshold(Logger::Level::debug);
    testing::internal::CaptureStderr();
    session->authenticationRequest();
    pump();  // the reply carries the seed; the follow-up request carries a key
    const std::string out = testing::internal::GetCapturedStderr();
    logger().setThreshold(saved);
    ASSERT_EQ(dev->count(0x20), 1);
    const int key = dev->requestsWithCode(0x20)[0].key;
    // Writes the key the way the dump would show it unmasked: two lower-case hex pairs, high byte
    // first, so 0x0A3F would read "0a 3f".
    const QString keyText = QStringLiteral("%1 %2").arg(key >> 8, 2, 16, QLatin1Char('0')).arg(key & 0xFF, 2, 16, QLatin1Char('0'));
    const QString log = QString::fromStdString(out);
    // These two checks prove that both frames were dumped at all. Without them an empty log would
    // pass the checks for missing seed and key below.
    EXPECT_TRUE(log.contains(QStringLiteral("** ** 02 00 20"))) << out;
    EXPECT_TRUE(log.contains(QStringLiteral("00 00 04 02 ** ** ** **"))) << out;
    EXPECT_FALSE(log.contains(QStringLiteral("de ad be ef")));
    EXPECT_FALSE(log.contains(keyText + QStringLiteral(" 02 00 20")));
}

// The limit is 255 payload bytes, and a firmware block spends two of them on its index and length.
// That leaves 253 for data: 254 would make 256 and is refused.
TEST_F(SessionTest, OversizedPayloadIsRefused) {
    openTransmitter();
    authenticate();
    const int64_t counter = session->requestCounter;
    EXPECT_FALSE(session->setCommandSendFirmwareData(0, Bytes(254, 1)));
    EXPECT_TRUE(dev->requests().empty());
    // The refusal comes before a counter value is taken, unlike a failed write, which uses one up.
    EXPECT_EQ(session->requestCounter, counter);
    EXPECT_TRUE(session->setCommandSendFirmwareData(0, Bytes(253, 1)));
    EXPECT_EQ(last().payload.size(), 255u);
    EXPECT_EQ(last().payload[1], 253);
}

// The result is a fixed block of 128 bytes: the name in UTF-8, cut at a character boundary if it
// is too long, then zeros. In both crossing cases the full text would need 130 bytes.
TEST(StringUtils, EncodeAndTruncateKeepsWholeCharacters) {
    struct Case {
        const char* what;
        QString name;
        QByteArray expected;  // before zero padding
    } cases[] = {
        {"empty", QString(), QByteArray()},
        {"exactly 128", QString(128, QLatin1Char('a')), QByteArray(128, 'a')},
        {"129 one-byte", QString(129, QLatin1Char('b')), QByteArray(128, 'b')},
        // 127 ASCII + a 3-byte character: the character would cross 128 and goes entirely.
        {"three-byte crossing", QString(127, QLatin1Char('c')) + QChar(0x3042), QByteArray(127, 'c')},
        // 126 ASCII + U+1F600 (4 bytes, two code units): the pair is removed whole, never left half.
        {"surrogate pair crossing", QString(126, QLatin1Char('d')) + QString::fromUcs4(U"\U0001F600"), QByteArray(126, 'd')},
        {"multibyte fits", QString::fromUtf8("Bass \xE3\x81\x82"), QByteArray("Bass \xE3\x81\x82")},
    };
    for (const auto& c : cases) {
        const auto out = StringUtils::encodeAndTruncate(c.name);
        ASSERT_EQ(out.size(), 128u) << c.what;
        // Compares just the expected length; the loop below covers the rest, so one byte too many,
        // such as the start of a cut character, is found there as a non-zero byte. For the empty
        // name all 128 bytes are checked by the loop.
        const QByteArray head(reinterpret_cast<const char*>(out.data()), c.expected.size());
        EXPECT_EQ(head, c.expected) << c.what;
        for (size_t i = static_cast<size_t>(c.expected.size()); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0) << c.what << " at " << i;
        // fromUtf8 puts U+FFFD in place of malformed bytes, so finding one would mean that a
        // character was split.
        EXPECT_FALSE(QString::fromUtf8(head).contains(QChar(0xFFFD))) << c.what;
    }
}

namespace {
// The device acknowledges each name part with (preset, part) like the real one.
void ackNameParts(VirtualDevice& d) {
    // The session sends the next name part when the previous one is acknowledged, so the name
    // tests need this handler to get beyond part 0. The echoed preset and part tell the session
    // which rename the reply belongs to.
    d.setHandler(0x38, [](VirtualDevice& v, const VirtualDevice::Request& r) {
        v.reply(r, {r.payload.at(0), r.payload.at(1)});
    });
}
}  // namespace

// A name is spread over three frames of 50 bytes: preset number plus one, part number, and 48
// bytes of text. The 128 bytes of the encoded name fill them as 48, 48 and 32.
TEST_F(SessionTest, PresetNameGoesOutInThreeAcknowledgedParts) {
    openTransmitter();
    authenticate();
    ackNameParts(*dev);
    QString name;
    // The running alphabet makes each part start with a different letter: A at 0, W at 48 and S at
    // 96. A part cut at the wrong offset or sent twice would not match. The name is two characters
    // over the limit, and those must be missing.
    for (int i = 0; i < 130; ++i) name += QChar(u'A' + i % 26);
    session->setPresetNameRequest(1, name);
    EXPECT_EQ(dev->count(0x38), 1);  // the next part waits for the reply
    pump();
    pump();
    pump();
    const auto parts = dev->requestsWithCode(0x38);
    ASSERT_EQ(parts.size(), 3u);
    // All characters are ASCII, so 128 characters are also 128 bytes, and the slices below can be
    // taken from this array.
    const QByteArray utf8 = name.left(128).toUtf8();
    for (int k = 0; k < 3; ++k) {
        const auto& p = parts[k].payload;
        ASSERT_EQ(p.size(), 50u);
        EXPECT_EQ(p[0], 2);
        EXPECT_EQ(p[1], k);
        const int len = k < 2 ? 48 : 32;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p.data() + 2), len), utf8.mid(k * 48, len));
        // Matters for part 2, whose text ends after 32 bytes: positions 34 to 49 of the payload
        // have to be zero. For the full parts the loop has nothing to check.
        for (size_t i = 2 + len; i < 50; ++i) EXPECT_EQ(p[i], 0);
    }
    // The empty name: three frames of zeros after preset and part.
    dev->clearRecord();
    // An empty name is not shortened to fewer frames; all three still go out, so that the zeros
    // cover the whole field.
    session->setPresetNameRequest(0, QString());
    pump(); pump(); pump();
    const auto empty = dev->requestsWithCode(0x38);
    ASSERT_EQ(empty.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        Bytes expected(50, 0);
        expected[0] = 1;
        expected[1] = static_cast<uint8_t>(k);
        EXPECT_EQ(empty[k].payload, expected);
    }
}

// Starts a second rename while the first still waits for its acknowledgement. Both use code 0x38,
// so text kept in one place for both would mix the two names; each preset must keep its own until
// its last part.
TEST_F(SessionTest, OverlappingRenamesOfTwoPresetsKeepTheirOwnBytes) {
    openTransmitter();
    authenticate();
    ackNameParts(*dev);
    const QString first(100, QLatin1Char('x'));
    const QString second(100, QLatin1Char('y'));
    session->setPresetNameRequest(0, first);
    session->setPresetNameRequest(2, second);
    // Two names of three parts each, one pump for each part.
    for (int i = 0; i < 6; ++i) pump();
    for (const auto& r : dev->requestsWithCode(0x38)) {
        // The payload holds the preset plus one, so 1 is preset 0 with the x name and 3 is preset
        // 2 with the y name. The order in which the two renames alternate is deliberately left
        // open.
        const char expect = r.payload[0] == 1 ? 'x' : 'y';
        const int part = r.payload[1];
        // 100 bytes split into 48, 48 and 4; the padding after the last 4 is not compared here.
        const int len = part < 2 ? 48 : 4;
        for (int i = 0; i < len; ++i) ASSERT_EQ(r.payload[2 + i], expect) << "preset " << int(r.payload[0]);
    }
    // The loop above would also pass with frames missing, so the count makes sure that both names
    // went out completely.
    EXPECT_EQ(dev->count(0x38), 6);
}

// The session asks for one block at a time, adds its text to the file and asks again until a block
// reports a progress of 100.
TEST_F(SessionTest, DiagnosticLogIsDownloadedBlockByBlockIntoTheFile) {
    openTransmitter();
    authenticate();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    {
        // Puts old content in place to show that a download starts the file anew. The inner scope
        // closes this handle, which also writes its text out, before the session opens the same
        // path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale content");
    }
    int block = 0;
    dev->setHandler(0x5A, [&](VirtualDevice& v, const VirtualDevice::Request& r) {
        ++block;
        // Blocks 1 and 2 report 30 and 60. The third is set to 100 because 3 * 30 = 90 would not
        // end the download.
        const uint8_t progress = block == 3 ? 100 : static_cast<uint8_t>(block * 30);
        const QByteArray text = QByteArray("line") + QByteArray::number(block) + '\n';
        std::vector<uint8_t> payload{0, progress};
        payload.insert(payload.end(), text.begin(), text.end());
        v.reply(r, payload);
    });
    ASSERT_TRUE(session->getDiagnosticInfoRequest(path, true));
    // More pumps than blocks: a session that kept asking after 100 would push the count beyond
    // three.
    for (int i = 0; i < 5; ++i) pump();
    EXPECT_EQ(dev->count(0x5A), 3);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An exact match covers three things at once: the old text is gone, the blocks are in order,
    // and the two bytes before the text of each reply are not written.
    EXPECT_EQ(f.readAll(), QByteArray("line1\nline2\nline3\n"));

    // A file that cannot be created ends the operation before anything is sent.
    dev->clearRecord();
    // The directories in this path do not exist and opening a file does not create them, so the
    // open fails. The call must report that and send no request whose blocks would have nowhere to
    // go.
    EXPECT_FALSE(session->getDiagnosticInfoRequest(dir.filePath(QStringLiteral("missing/dir/log.txt")), true));
    EXPECT_TRUE(dev->requests().empty());
}
