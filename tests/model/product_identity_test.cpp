// The product table: one entry per model and edition, every model with its own entry, and the names the
// screens, the device and the firmware files use derived alike from it.
#include <gtest/gtest.h>

#include <set>

#include "model/product_identity.h"

TEST(ProductIdentity, OneEntryPerModelAndEditionAndEveryModelHasItsOwn) {
    std::set<std::pair<Model, Region>> seen;
    for (const ProductIdentity& p : productIdentities())
        EXPECT_TRUE(seen.insert({p.model, p.region}).second) << p.modelNumber.toString().toStdString();
    for (int mi = 0; mi < enumCount<Model>(); ++mi) {
        const Model m = static_cast<Model>(mi);
        ASSERT_NE(findProductIdentity(m, Region::common), nullptr);
        // A model offers no edition it has no entry for: the lookup falls back to the model's own.
        for (int ri = 0; ri < enumCount<Region>(); ++ri) {
            const Region r = static_cast<Region>(ri);
            const ProductIdentity& p = productIdentity(m, r);
            EXPECT_EQ(p.model, m);
            EXPECT_EQ(p.region, findProductIdentity(m, r) ? r : Region::common);
        }
    }
}

TEST(ProductIdentity, NamesAndPagesOfEveryProduct) {
    for (const ProductIdentity& p : productIdentities()) {
        const QString number = p.modelNumber.toString();
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(p.usbName.toString(), number + QStringLiteral("(USB)"));
        EXPECT_EQ(p.firmwareModelText(), number.toLower());
        EXPECT_EQ(QString(p.shortName.toString()).remove(QLatin1Char('-')), QString(number).remove(QLatin1Char('-')));
        for (QStringView page : {p.manualPageJa, p.manualPageEn, p.firmwarePageJa, p.firmwarePageEn})
            EXPECT_TRUE(page.startsWith(u'/') && page.endsWith(u".html")) << page.toString().toStdString();
        EXPECT_TRUE(p.chatInput.endsWith(u" (Chat)"));
    }
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::lumenfall).usbName, u"TK-VRM20X-LM(USB)");
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::duskmire).shortName, u"TK-VRM20XDK");
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::lumenfall).neckSpeakerName, u"TK-VRMX0X");
}

// The codes other programs and files hold (the firmware files' product byte, the published version files, the
// version reply's edition byte, the stored flags) are pinned per product: a table edit that moves one breaks
// files, replies or stored preferences already out there.
TEST(ProductIdentity, CodesThatFilesRepliesAndStoredFlagsHold) {
    struct Case {
        Model model;
        Region region;
        int fileCode;
        const char16_t* versionFile;
        int replyCode;
        const char16_t* flag;
    } cases[] = {
        {Model::tkvrm40, Region::common, 2, u"tkvrm40", -1, u""},
        {Model::tkvrm20, Region::common, 1, u"tkvrm20", -1, u""},
        {Model::tkvrm20x, Region::common, 3, u"tkvrm20x", -1, u""},
        {Model::tkvrm20x, Region::lumenfall, 4, u"tkvrm20xlm", 0x10, u"lmModelConnected"},
        {Model::tkvrm20x, Region::duskmire, 5, u"tkvrm20xdk", -1, u"duskmireModelConnected"},
    };
    // In the order the version files are fetched.
    ASSERT_EQ(productIdentities().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const ProductIdentity& p = productIdentities()[i];
        SCOPED_TRACE(p.modelNumber.toString().toStdString());
        EXPECT_EQ(p.model, c.model);
        EXPECT_EQ(p.region, c.region);
        EXPECT_EQ(p.firmwareFileCode, c.fileCode);
        EXPECT_EQ(p.versionFile, QStringView(c.versionFile));
        EXPECT_EQ(p.versionReplyCode, c.replyCode);
        EXPECT_EQ(p.connectedFlag, QStringView(c.flag));
    }
    // The reply's edition byte: an entry's code names its edition, any other byte (Duskmire's own replies
    // too) common.
    EXPECT_EQ(editionOfVersionReply(0x10), Region::lumenfall);
    for (int code = -1; code <= 0xFF; ++code) {
        Region named = Region::common;
        for (const ProductIdentity& p : productIdentities())
            if (p.versionReplyCode >= 0 && p.versionReplyCode == code) named = p.region;
        EXPECT_EQ(editionOfVersionReply(code), named) << code;
    }
}

// What sets an edition apart, per product; a model without the edition reads its own entry.
TEST(ProductIdentity, EditionLooksSoundsAndLamps) {
    struct Case {
        Model model;
        Region region;
        FontMode font;
        NeckSpeakerLedColorProfile lamps;
        EditionTheme theme;
        size_t colours, wallpapers;
        SoundModePresets presets;
        const char16_t* musicWord;
    } cases[] = {
        {Model::tkvrm20, Region::common, FontMode::notoSans, NeckSpeakerLedColorProfile::normal, EditionTheme::plain,
         0, 0, SoundModePresets::vrm20, u"Music/Stereo"},
        {Model::tkvrm20, Region::duskmire, FontMode::notoSans, NeckSpeakerLedColorProfile::normal, EditionTheme::plain,
         0, 0, SoundModePresets::vrm20, u"Music/Stereo"},
        {Model::tkvrm40, Region::lumenfall, FontMode::notoSans, NeckSpeakerLedColorProfile::normal,
         EditionTheme::plain, 0, 0, SoundModePresets::vrm40, u"Music/Stereo"},
        {Model::tkvrm20x, Region::common, FontMode::notoSans, NeckSpeakerLedColorProfile::normal,
         EditionTheme::plain, 0, 0, SoundModePresets::vrm40, u"Music/Stereo"},
        {Model::tkvrm20x, Region::lumenfall, FontMode::notoSans, NeckSpeakerLedColorProfile::vrm20xLumenfall,
         EditionTheme::byLedIndex, 4, 4, SoundModePresets::vrm40, u"Music/Stereo"},
        {Model::tkvrm20x, Region::duskmire, FontMode::mixed, NeckSpeakerLedColorProfile::vrm20xDuskmire,
         EditionTheme::dark, 2, 1, SoundModePresets::vrm20xDuskmire, u"Music"},
    };
    for (const Case& c : cases) {
        const ProductIdentity& p = productIdentity(c.model, c.region);
        SCOPED_TRACE(enumName(c.model).toStdString() + " " + enumName(c.region).toStdString());
        EXPECT_EQ(fontModeFor(c.model, c.region), c.font);
        EXPECT_EQ(ledColorProfileFor(c.model, c.region), c.lamps);
        EXPECT_EQ(p.theme, c.theme);
        EXPECT_EQ(p.editionColors.size(), c.colours);
        EXPECT_EQ(p.wallpapers.size(), c.wallpapers);
        EXPECT_EQ(p.soundModes, c.presets);
        EXPECT_EQ(p.musicModeWord, QStringView(c.musicWord));
    }
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::lumenfall).editionColors[1], 0xFF5A9CF7u);
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::duskmire).editionColors[1], 0xFFD15A56u);
}
