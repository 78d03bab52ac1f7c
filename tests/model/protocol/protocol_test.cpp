// Command set, frame building, keys and reply matching.
#include <gtest/gtest.h>

#include <set>

#include "model/protocol/enm_command.h"
#include "model/protocol/protocol_constants.h"
#include "model/protocol/protocol_key.h"
#include "model/protocol/protocol_utils.h"
#include "platform/logger.h"

TEST(EnmCommand, HasAllMembersInAscendingOrderWithAdjacentReplies) {
    const auto& all = allEnmCommands();
    // The member list and the code lookup are the same set: every code that names a member is listed.
    size_t named = 0;
    for (int v = 0; v <= 0xFF; ++v)
        if (commandFromValue(v)) ++named;
    ASSERT_EQ(all.size(), named);
    std::set<int> codes;
    for (size_t i = 0; i < all.size(); ++i) {
        codes.insert(commandValue(all[i]));
        if (i) {
            EXPECT_LT(commandValue(all[i - 1]), commandValue(all[i]));
        }
        const QString name = commandName(all[i]);
        if (name.endsWith(QLatin1String("Request"))) {
            const QString reply = name.left(name.size() - 7) + QStringLiteral("Response");
            auto r = commandFromValue(commandValue(all[i]) + 1);
            ASSERT_TRUE(r.has_value()) << name.toStdString();
            EXPECT_EQ(commandName(*r), reply);
        }
    }
    EXPECT_EQ(codes.size(), all.size());
    EXPECT_FALSE(commandFromValue(0x64).has_value());
    EXPECT_FALSE(commandFromValue(0x03).has_value());
}

TEST(EnmCommand, TextFormsAndCodes) {
    struct Case {
        EnmCommand c;
        int code;
        const char* text;
    } cases[] = {
        {EnmCommand::authenticationRequest, 0x01, "EnmCommand.authenticationRequest"},
        {EnmCommand::getTransmitterVersionVRM40Response, 0x15, "EnmCommand.getTransmitterVersionVRM40Response"},
        {EnmCommand::setAudioDelayResponse, 0x50, "EnmCommand.setAudioDelayResponse"},
        {EnmCommand::setChatSelectorResponse, 0x54, "EnmCommand.setChatSelectorResponse"},
        {EnmCommand::sendFirmwareData, 0x63, "EnmCommand.sendFirmwareData"},
        {EnmCommand::setOPSoundLevelResponse, 0xB1, "EnmCommand.setOPSoundLevelResponse"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandValue(c.c), c.code);
        EXPECT_EQ(toString(c.c), QString::fromLatin1(c.text));
        EXPECT_EQ(commandFromValue(c.code), c.c);
    }
}

TEST(ProtocolUtils, BuildFrameLayoutAndChecksum) {
    // Empty payload: key, key, 0x02, 0x00, code, checksum.
    EXPECT_EQ(ProtocolUtils::buildFrame(0, 0x01, {}), (Frame{0x00, 0x00, 0x02, 0x00, 0x01, 0x03}));
    // Volume 20 with key 0xA1B2: checksum is the low byte of A1 + B2 + 0x39.
    const Frame v = ProtocolUtils::buildFrame(0xA1B2, 0x22, {20});
    EXPECT_EQ(v, (Frame{0xA1, 0xB2, 0x02, 0x01, 0x22, 0x14, static_cast<uint8_t>((0xA1 + 0xB2 + 0x39) & 0xFF)}));
    // Integer payload values keep their low 8 bits; the checksum wraps.
    const Frame w = ProtocolUtils::buildFrame(0xFFFF, 0xB0, {0x1FF, -1});
    EXPECT_EQ(w[5], 0xFF);
    EXPECT_EQ(w[6], 0xFF);
    EXPECT_EQ(w[7], ProtocolUtils::checksum(w.data(), 7));
    // 255-byte payload: N is 0xFF and the frame is 261 bytes.
    const Frame big = ProtocolUtils::buildFrame(1, 0x63, Payload(255, 7));
    EXPECT_EQ(big.size(), 261u);
    EXPECT_EQ(big[3], 0xFF);
}

TEST(ProtocolUtils, KeyIsDigestBytesOfSignedDecimalText) {
    auto manual = [](const QByteArray& text) {
        const QByteArray d = QCryptographicHash::hash(text, QCryptographicHash::Md5);
        return (static_cast<uint8_t>(d[kKeyHighDigestIndex]) << 8) | static_cast<uint8_t>(d[kKeyLowDigestIndex]);
    };
    EXPECT_EQ(ProtocolUtils::calculateKey(0), manual("0"));
    EXPECT_EQ(ProtocolUtils::calculateKey(12345), manual("12345"));
    // Low 32 bits read as signed: 0xFFFFFFFF is -1, 2^32 + 5 is 5.
    EXPECT_EQ(ProtocolUtils::calculateKey(0xFFFFFFFFll), manual("-1"));
    EXPECT_EQ(ProtocolUtils::calculateKey((1ll << 32) + 5), manual("5"));
    EXPECT_EQ(ProtocolUtils::calculateKey(0x80000000ll), manual("-2147483648"));
    for (int64_t c : {0ll, 1ll, 99999ll, -7ll}) EXPECT_LE(ProtocolUtils::calculateKey(c), 0xFFFF);
    EXPECT_EQ(ProtocolUtils::counterFromSeed(0), static_cast<int64_t>(kAuthSeedAdjustment));
    EXPECT_EQ(ProtocolUtils::counterFromSeed(kAuthSeedAdjustment), 0);
}

TEST(ProtocolUtils, ReplyMatchingRemovesFirstEqualCode) {
    std::vector<int> q{0x23, 0x2D, 0x23};
    Frame f{0, 0, 0, 0x23};
    EXPECT_TRUE(ProtocolUtils::isReplyRequested(f, q));
    EXPECT_EQ(q, (std::vector<int>{0x2D, 0x23}));
    EXPECT_FALSE(ProtocolUtils::isReplyRequested(Frame{0, 0, 0, 0x11}, q));
    // Too short to carry a code: nothing changes.
    EXPECT_FALSE(ProtocolUtils::isReplyRequested(Frame{0, 0, 0x2D}, q));
    EXPECT_FALSE(ProtocolUtils::isReplyRequested(Frame{}, q));
    EXPECT_EQ(q.size(), 2u);
}

TEST(ProtocolUtils, LogReceivedDataToleratesAnyLength) {
    // Stated length beyond the frame, and frames of 0..4 bytes: logging only, never a read past the end.
    Logger::Level saved = logger().threshold();
    logger().setThreshold(Logger::Level::debug);  // exercise the dumps too
    for (size_t n = 0; n <= 5; ++n) ProtocolUtils::logReceivedData(Frame(n, 0xFF));
    Frame f(64, 0);
    f[2] = 60;
    ProtocolUtils::logReceivedData(f);
    logger().setThreshold(saved);
}

TEST(ProtocolUtils, ByteTextsAndUnmasking) {
    EXPECT_EQ(ProtocolUtils::byteText(0x0A), QStringLiteral("0a"));
    EXPECT_EQ(ProtocolUtils::byteText(0x1FF), QStringLiteral("ff"));
    const uint8_t bytes[] = {0x00, 0xAB, 0x7};
    EXPECT_EQ(ProtocolUtils::hexText(bytes, 3), QStringLiteral("00 ab 07"));
    EXPECT_EQ(ProtocolUtils::xorDeobfuscate({0x5A, 0x00, 0xFF}, 0x5A), (std::vector<int>{0x00, 0x5A, 0xA5}));
    EXPECT_TRUE(ProtocolUtils::xorDeobfuscate({}, 1).empty());
}
