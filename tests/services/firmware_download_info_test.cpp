// The published-version comparison: order of the targets, the NXP rule, forced targets, non-decimal texts.
#include <gtest/gtest.h>

#include "model/firmware/firmware_download_info.h"

namespace {

// Checks the rules that decide whether new firmware is offered: which current NXP versions
// qualify, how a published version compares with a current one, and how the transmitter and
// neckspeaker checks combine several targets. A target pairs a published version with a force
// flag, and the current versions are passed as texts in a fixed order. An empty text never
// compares as newer or older.
TEST(FirmwareDownloadInfo, NxpVersionRule) {
    for (const char* ok : {"205", "512", "600", "999"}) EXPECT_TRUE(FirmwareDownloadInfo::isValidNxpVersion(ok)) << ok;
    // 350 and 400 fail while 205 and 512 pass, so a single lower bound would not do.
    for (const char* bad : {"105", "350", "400", "020", "20", "2a5", "2051", "", " 25"})
        EXPECT_FALSE(FirmwareDownloadInfo::isValidNxpVersion(bad)) << bad;
}

TEST(FirmwareDownloadInfo, NewerTest) {
    struct Case {
        const char* published;
        bool force;
        const char* current;
        bool newer;
    };
    const Case cases[] = {
        {"206", false, "205", true},  {"205", false, "205", false}, {"204", false, "205", false},
        {"10", false, "9", true},     // numbers, not texts
        {"", false, "205", false},    {"206", false, "", false},    {"", true, "", true},  // forced whatever
        {"ABCDEF12", false, "00000001", false},  // not decimal: no newer firmware
        {"00000002", false, "ABCDEF12", false},  {"2x", false, "1", false},
        {"99999999999999999999999", false, "1", false},  // too long to read: not newer
    };
    for (const auto& c : cases) {
        UpdateTarget t{QLatin1String(c.published), c.force};
        EXPECT_EQ(FirmwareDownloadInfo::isNewer(t, QLatin1String(c.current)), c.newer) << c.published << " vs " << c.current;
    }
}

TEST(FirmwareDownloadInfo, TransmitterTargetsAndTheNxpCondition) {
    FirmwareDownloadInfo info;
    info.txnxp = {QStringLiteral("299"), false};
    // NXP newer and valid.
    EXPECT_TRUE(info.isTransmitterNewFirmwareAvailable({"205", "", "", "", ""}));
    // NXP newer but the current version fails the rule: not offered.
    EXPECT_FALSE(info.isTransmitterNewFirmwareAvailable({"105", "", "", "", ""}));
    info.txnxp.forceUpdate = true;
    // Forcing skips the number comparison but not the NXP condition, which an empty current
    // version fails.
    EXPECT_FALSE(info.isTransmitterNewFirmwareAvailable({"", "", "", "", ""}));  // forced, but no valid NXP
    // Later targets are still tested.
    info.txbluetooth = {QStringLiteral("120"), false};
    // The NXP target is still refused here; 120 against 119 in the last place gives the true
    // result.
    EXPECT_TRUE(info.isTransmitterNewFirmwareAvailable({"", "", "", "", "119"}));
    FirmwareDownloadInfo hdmi;
    hdmi.txhdmi = {QStringLiteral("00000010"), false};
    EXPECT_TRUE(hdmi.isTransmitterNewFirmwareAvailable({"", "", "", "00000009", ""}));
    // 0000000A is refused as non-decimal, whereas 00000010 against 00000009 is read as 10 against
    // 9.
    EXPECT_FALSE(hdmi.isTransmitterNewFirmwareAvailable({"", "", "", "0000000A", ""}));
}

TEST(FirmwareDownloadInfo, NeckspeakerTargets) {
    FirmwareDownloadInfo info;
    info.rxintelligo = {QStringLiteral("00000100"), false};
    EXPECT_TRUE(info.isNeckspeakerNewFirmwareAvailable({"", "", "00000099"}));
    EXPECT_FALSE(info.isNeckspeakerNewFirmwareAvailable({"", "", "00000100"}));
    info.rxskyworks.forceUpdate = true;
    // Nothing is published or known for this target, so the flag alone decides.
    EXPECT_TRUE(info.isNeckspeakerNewFirmwareAvailable({"", "", ""}));
}

TEST(FirmwareDownloadInfo, KnowsNothingUntilASourceIsInstalled) {
    for (Model m : {Model::tkvrm20, Model::tkvrm20x, Model::tkvrm40})
        for (Region r : {Region::common, Region::lumenfall, Region::duskmire})
            EXPECT_FALSE(FirmwareDownloadInfo::getFirmwareDownloadInfoForModel(m, r));
}

}  // namespace
