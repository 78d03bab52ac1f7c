/*
 * Checks how a device's model, edition and firmware versions decide which features are offered.
 * The first tests go through DeviceFeatureConfig::isFeatureSupported with a filled CorvaneModel:
 * first with versions above the bounds, so that the feature table alone decides, then right at the
 * bounds, then with strings that are not versions. The later ones address the parts directly: the
 * version comparison, the FeatureVersion windows, and the copying and lookup of configurations.
 * Two version sources matter throughout, the tx version and the version of whichever neck speaker
 * is the main one.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/corvane_model.h"
#include "model/device_feature_config.h"

using K = DeviceFeatureKind;

namespace {

// Versions default to empty strings, which pass for features without a bound and fail for bounded
// ones, so a case names just the versions it depends on. firstMain picks which of rx1 and rx2
// counts as the speaker version.
CorvaneModel record(Model model, Region region, QString tx = {}, QString rx1 = {}, QString rx2 = {},
                    bool firstMain = true) {
    CorvaneModel m;
    m.model = model;
    m.region = region;
    m.txNxpVersion = tx;
    m.rxMcuVersion = rx1;
    m.rx2ndMcuVersion = rx2;
    m.isFirstNeckspeakerMain = firstMain;
    return m;
}

}  // namespace

// With versions high enough for every bound, the table of offered features per model and edition.
TEST(DeviceFeatureConfigTest, WholeTableWithRecentFirmware) {
    struct Case {
        Model model;
        Region region;
        std::vector<K> offered;
    };
    // tkvrm20 offers the same two kinds in all three editions, whereas tkvrm20x gains kinds with
    // the edition: operationLampColor, for example, is absent from common and present in the other
    // two.
    const std::vector<Case> cases = {
        {Model::tkvrm20, Region::common, {K::autoOff, K::chatVolume}},
        {Model::tkvrm20, Region::lumenfall, {K::autoOff, K::chatVolume}},
        {Model::tkvrm20, Region::duskmire, {K::autoOff, K::chatVolume}},
        {Model::tkvrm20x, Region::common, {K::autoOff, K::operationSoundLevel, K::volumeBalance}},
        {Model::tkvrm20x,
         Region::lumenfall,
         {K::autoOff, K::operationSoundLevel, K::operationLampColor, K::volumeBalance, K::powerOnSound,
          K::pombitDisplay, K::lumenfallTheme}},
        {Model::tkvrm20x,
         Region::duskmire,
         {K::autoOff, K::operationSoundLevel, K::operationLampColor, K::volumeBalance, K::powerOnSound,
          K::duskmireTheme}},
        {Model::tkvrm40,
         Region::common,
         {K::autoOffAdvanced, K::operationSoundLevel, K::selector, K::volumeBalance, K::hdmi, K::bluetooth,
          K::selectorNameNotification}},
        {Model::tkvrm40,
         Region::duskmire,
         {K::autoOffAdvanced, K::operationSoundLevel, K::selector, K::volumeBalance, K::hdmi, K::bluetooth,
          K::selectorNameNotification}},
    };
    // The kinds this table pins, each checked on every model and edition (a kind added later is pinned by the
    // tests of what it gates).
    std::set<K> pinned;
    // Collecting the union first lets the loop check absence too: chatVolume is listed for tkvrm20
    // alone, and so is also checked to be refused on tkvrm20x and tkvrm40.
    for (const auto& c : cases) pinned.insert(c.offered.begin(), c.offered.end());
    for (const auto& c : cases) {
        // Both speaker versions are set high, so the outcome does not depend on which speaker is
        // the main one.
        const CorvaneModel m = record(c.model, c.region, "999", "999", "999");
        for (const K kind : pinned) {
            const bool expected = std::find(c.offered.begin(), c.offered.end(), kind) != c.offered.end();
            EXPECT_EQ(DeviceFeatureConfig::isFeatureSupported(m, kind), expected)
                << enumToString(c.model).toStdString() << " " << enumToString(c.region).toStdString() << " "
                << enumToString(kind).toStdString();
        }
    }
}

TEST(DeviceFeatureConfigTest, VersionBounds) {
    struct Case {
        CorvaneModel m;
        K kind;
        bool offered;
    };
    // Lower bounds are inclusive and differ by model and edition: operationSoundLevel starts at
    // 607 on tkvrm20x and 561 on tkvrm40, operationLampColor at 465 for lumenfall and 501 for
    // duskmire. With firstMain false and speakers 999 and 464, the second one counts and the
    // feature is refused although the first is far above the bound.
    const std::vector<Case> cases = {
        {record(Model::tkvrm20x, Region::common, "606"), K::operationSoundLevel, false},
        {record(Model::tkvrm20x, Region::common, "607"), K::operationSoundLevel, true},
        {record(Model::tkvrm20x, Region::common, "612"), K::operationSoundLevel, true},
        {record(Model::tkvrm20x, Region::common, "607.1"), K::operationSoundLevel, true},
        {record(Model::tkvrm20x, Region::common, "606.9"), K::operationSoundLevel, false},
        {record(Model::tkvrm40, Region::common, "561"), K::operationSoundLevel, true},
        {record(Model::tkvrm40, Region::common, "560"), K::operationSoundLevel, false},
        // The main neck speaker decides the lamp colour feature.
        {record(Model::tkvrm20x, Region::lumenfall, "", "100", "465", false), K::operationLampColor, true},
        {record(Model::tkvrm20x, Region::lumenfall, "", "999", "464", false), K::operationLampColor, false},
        {record(Model::tkvrm20x, Region::lumenfall, "", "465", "100", true), K::operationLampColor, true},
        {record(Model::tkvrm20x, Region::duskmire, "", "500", "", true), K::operationLampColor, false},
        {record(Model::tkvrm20x, Region::duskmire, "", "501", "", true), K::operationLampColor, true},
        // Unbounded features do not look at versions, even empty ones.
        {record(Model::tkvrm40, Region::common), K::selector, true},
        {record(Model::tkvrm40, Region::common), K::autoOffAdvanced, true},
        {record(Model::tkvrm40, Region::common, "999"), K::autoOff, false},
        {record(Model::tkvrm20x, Region::lumenfall), K::pombitDisplay, true},
        {record(Model::tkvrm20x, Region::duskmire, "x.y"), K::duskmireTheme, true},
        {record(Model::tkvrm20x, Region::common), K::volumeBalance, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceFeatureConfig::isFeatureSupported(c.m, c.kind), c.offered)
            << enumToString(c.kind).toStdString() << " tx=" << c.m.txNxpVersion.toStdString()
            << " rx=" << c.m.rxMcuVersion.toStdString() << "/" << c.m.rx2ndMcuVersion.toStdString();
}

// A bounded feature is refused when its version cannot be parsed, so a device that has not
// reported a version yet does not get it.
TEST(DeviceFeatureConfigTest, VersionsThatCannotBeComparedAreNotOffered) {
    // Covers empty parts around the dot, stray spaces, signs, and a number too large for 64 bits.
    // The last entry uses full-width digits, which a Unicode-aware digit test would accept, so
    // parsing has to insist on ASCII digits.
    for (const char* v : {"", ".", "607.", ".607", "6a7", "abc", " 607", "607 ", "-607", "+607",
                          "99999999999999999999999", "６０７"}) {
        EXPECT_FALSE(
            DeviceFeatureConfig::isFeatureSupported(record(Model::tkvrm20x, Region::common, v), K::operationSoundLevel))
            << v;
        // Here the tx version is a good 999 and both speaker versions are the bad string, so the
        // refusal has to come from the speaker side.
        EXPECT_FALSE(DeviceFeatureConfig::isFeatureSupported(record(Model::tkvrm20x, Region::duskmire, "999", v, v),
                                                             K::operationLampColor))
            << v;
    }
}

TEST(DeviceFeatureConfigTest, CompareVersion) {
    struct Case {
        const char* version;
        int64_t bound;
        // Expected direction of the comparison: -1 for a version below the bound, 0 for equal, 1
        // for above.
        int sign;
    };
    // Parts compare as numbers, not as text: 1000 is above 607 although it sorts before it as a
    // string, and 0607 equals 607. The bound acts as a version with zeros after it, so 607.0.0 is
    // equal and 607.1 is above, while 0.9 is decided by its first part.
    for (const Case& c : std::vector<Case>{{"607", 607, 0},
                                           {"606", 607, -1},
                                           {"610", 607, 1},
                                           {"607.1", 607, 1},
                                           {"607.0.0", 607, 0},
                                           {"0.9", 607, -1},
                                           {"0607", 607, 0},
                                           {"1000", 607, 1}}) {
        const auto r = FeatureVersion::_compareVersion(c.version, c.bound);
        // An empty result means the version could not be compared, so it has to be ruled out
        // before the value is read.
        ASSERT_TRUE(r.has_value()) << c.version;
        // Reduces the result to -1, 0 or 1, since the sign is what is pinned here and not the
        // magnitude.
        EXPECT_EQ((*r > 0) - (*r < 0), c.sign) << c.version;
    }
}

TEST(DeviceFeatureConfigTest, WindowsAndCopies) {
    // The fields are the lowest tx, the highest tx and the lowest speaker version. A highest tx
    // without a lowest one is not applied: 999 passes a maximum of 100, and even an empty string
    // passes.
    const FeatureVersion onlyMax{std::nullopt, 100, std::nullopt};
    EXPECT_TRUE(onlyMax.isTxSupported("999"));
    EXPECT_TRUE(onlyMax.isTxSupported(""));
    // With both ends given the window includes them, so 600 passes while 601 and 499 do not.
    const FeatureVersion range{500, 600, std::nullopt};
    EXPECT_TRUE(range.isTxSupported("600"));
    EXPECT_FALSE(range.isTxSupported("601"));
    EXPECT_FALSE(range.isTxSupported("499"));
    // isSupported takes the speaker version first and the tx version second, the reverse of the
    // field order. 399 with 500 fails on the speaker, 400 with 499 fails on tx; both bounds have
    // to hold.
    const FeatureVersion both{500, std::nullopt, 400};
    EXPECT_TRUE(both.isSupported("400", "500"));
    EXPECT_FALSE(both.isSupported("399", "500"));
    EXPECT_FALSE(both.isSupported("400", "499"));

    // Naming a kind with none removes it; kinds not named keep their entry.
    const DeviceFeatureConfig base;
    // A default FeatureVersion has no bounds, so adding selector with it offers the feature for
    // whatever versions are passed, unlike nullopt, which withdraws autoOff.
    const auto copy = base.copyFrom({{K::autoOff, std::nullopt}, {K::selector, FeatureVersion{}}});
    EXPECT_FALSE(copy.checkFeatureSupport(K::autoOff, "", ""));
    EXPECT_TRUE(copy.checkFeatureSupport(K::chatVolume, "", ""));
    EXPECT_TRUE(copy.selector().has_value());
    // The copy must leave its source alone: base still lacks selector and still offers autoOff
    // after the changes above.
    EXPECT_FALSE(base.selector().has_value());
    EXPECT_TRUE(base.checkFeatureSupport(K::autoOff, "", ""));
    // A kind missing from the map counts as not offered.
    EXPECT_FALSE(DeviceFeatureConfig(DeviceFeatureConfig::Map{}).checkFeatureSupport(K::autoOff, "", ""));

    // A model without the edition takes its own configuration.
    EXPECT_NE(DeviceFeatureConfig::getDeviceFeatureConfig(Model::tkvrm20x, Region::duskmire),
              DeviceFeatureConfig::getDeviceFeatureConfig(Model::tkvrm20x, Region::common));
    // tkvrm20 has no duskmire configuration of its own, so the lookup returns the same one as for
    // common.
    EXPECT_EQ(DeviceFeatureConfig::getDeviceFeatureConfig(Model::tkvrm20, Region::duskmire),
              DeviceFeatureConfig::getDeviceFeatureConfig(Model::tkvrm20, Region::common));
    // A model value without any configuration gives null and not a default, so a caller of this
    // lookup has to check before using the result.
    EXPECT_EQ(DeviceFeatureConfig::getDeviceFeatureConfig(static_cast<Model>(9), Region::common), nullptr);
}
