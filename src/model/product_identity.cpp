/*
 * Resolves a model and edition to the one constant row that holds its names, pages, features,
 * colours and codes. Rows refer to the feature, colour and wallpaper arrays above them through
 * spans, so those arrays must keep static storage. A compile-time check guards the order and
 * uniqueness the lookups rely on. The lookups scan from the front: one reports a missing edition
 * as nullptr, the other falls back to the model's own row, and the font and lamp-colour getters go
 * through the latter.
 */
#include "model/product_identity.h"

namespace {
using K = DeviceFeatureKind;

// A window that is present but states no bound, unlike std::nullopt in a FeatureChange: {K::hdmi,
// any} offers the feature, {K::autoOff, std::nullopt} takes it away.
constexpr FeatureVersion any{};
// Fills only the first of the three members, so txFrom(561) leaves the other two empty; rxFrom
// fills only the last.
constexpr FeatureVersion txFrom(int64_t v) { return FeatureVersion{v, std::nullopt, std::nullopt}; }
constexpr FeatureVersion rxFrom(int64_t v) { return FeatureVersion{std::nullopt, std::nullopt, v}; }

// The features of each entry, over what it builds on (see ProductIdentity::features).
constexpr FeatureChange kTkvrm40Features[] = {
    {K::autoOff, std::nullopt},        {K::chatVolume, std::nullopt}, {K::autoOffAdvanced, any},
    {K::selector, any},                {K::volumeBalance, any},       {K::hdmi, any},
    {K::bluetooth, any},               {K::selectorNameNotification, any},
    {K::operationSoundLevel, txFrom(561)}};
constexpr FeatureChange kTkvrm20xFeatures[] = {
    {K::operationSoundLevel, txFrom(607)}, {K::volumeBalance, any}, {K::chatVolume, std::nullopt}};
// Read over kTkvrm20xFeatures, so this list holds differences alone: chatVolume stays withdrawn
// and operationSoundLevel keeps txFrom(607) without being repeated here.
constexpr FeatureChange kLumenfallFeatures[] = {
    {K::powerOnSound, any}, {K::pombitDisplay, any}, {K::lumenfallTheme, any}, {K::operationLampColor, rxFrom(465)}};
constexpr FeatureChange kDuskmireFeatures[] = {
    {K::powerOnSound, any}, {K::duskmireTheme, any}, {K::operationLampColor, rxFrom(501)}};

constexpr uint32_t kLumenfallColors[] = {0xFF2AD2C9, 0xFF5A9CF7, 0xFF9EF474, 0xFFEE8481};
constexpr uint32_t kDuskmireColors[] = {0xFF2AD2C9, 0xFFD15A56};
// Position decides the pairing with kLumenfallColors, not the number in the file name: index 0 is
// teal (802_004) and index 1 is blue (802_001). Reorder both arrays together.
constexpr QStringView kLumenfallWallpapers[] = {u"images/802_004_wallpaper_teal.png", u"images/802_001_wallpaper_blue.png",
                                                u"images/802_002_wallpapaer_green.png", u"images/802_003_wallpaper_red.png"};
constexpr QStringView kDuskmireWallpapers[] = {u"images/901_001_dk_wallpaper.png"};

// In the order the version files are fetched; each model's own entry before its editions.
constexpr ProductIdentity kProducts[] = {
    {.model = Model::tkvrm40, .region = Region::common, .modelNumber = u"TK-VRM40", .shortName = u"TK-VRM40",
     .usbName = u"TK-VRM40(USB)", .neckSpeakerName = u"TK-VRM40", .chatInput = u"Halvetra TK-VRM40 (Chat)",
     .manualPageJa = u"/corvane/products/TK-VRM40/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm40/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm40.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm40.html",
     .features = kTkvrm40Features, .firmwareFileCode = 2, .versionFile = u"tkvrm40"},
    {.model = Model::tkvrm20, .region = Region::common, .modelNumber = u"TK-VRM20", .shortName = u"TK-VRM20",
     .usbName = u"TK-VRM20(USB)", .neckSpeakerName = u"TK-VRM20", .chatInput = u"Halvetra TK-VRM20 (Chat)",
     .manualPageJa = u"/corvane/products/TK-VRM20/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/index.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/index.html",
     .soundModes = SoundModePresets::vrm20, .firmwareFileCode = 1, .versionFile = u"tkvrm20"},
    {.model = Model::tkvrm20x, .region = Region::common, .modelNumber = u"TK-VRM20X", .shortName = u"TK-VRM20X",
     .usbName = u"TK-VRM20X(USB)", .neckSpeakerName = u"TK-VRMX0X", .chatInput = u"Halvetra TK-VRM20X (Chat)",
     .manualPageJa = u"/corvane/products/TK-VRM20X/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20x/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm20x.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm20x.html",
     .features = kTkvrm20xFeatures, .firmwareFileCode = 3, .versionFile = u"tkvrm20x"},
    {.model = Model::tkvrm20x, .region = Region::lumenfall, .modelNumber = u"TK-VRM20X-LM",
     .shortName = u"TK-VRM20XLM", .usbName = u"TK-VRM20X-LM(USB)", .neckSpeakerName = u"TK-VRMX0X",
     .chatInput = u"Halvetra TK-VRM20X (Chat)", .manualPageJa = u"/corvane/products/TK-VRM20X/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20x/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm20x.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm20x.html",
     .features = kLumenfallFeatures, .ledColors = NeckSpeakerLedColorProfile::vrm20xLumenfall,
     .theme = EditionTheme::byLedIndex, .editionColors = kLumenfallColors, .wallpapers = kLumenfallWallpapers,
     .homeHint = "homeLumenfallThemeHint", .firmwareFileCode = 4, .versionFile = u"tkvrm20xlm",
     .versionReplyCode = 0x10, .connectedFlag = u"lmModelConnected"},
    {.model = Model::tkvrm20x, .region = Region::duskmire, .modelNumber = u"TK-VRM20X-DK",
     .shortName = u"TK-VRM20XDK", .usbName = u"TK-VRM20X-DK(USB)", .neckSpeakerName = u"TK-VRMX0X",
     .chatInput = u"Halvetra TK-VRM20X (Chat)", .manualPageJa = u"/corvane/products/TK-VRM20X/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20x/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm20x.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm20x.html",
     .features = kDuskmireFeatures, .soundModes = SoundModePresets::vrm20xDuskmire,
     .ledColors = NeckSpeakerLedColorProfile::vrm20xDuskmire, .font = FontMode::mixed, .theme = EditionTheme::dark,
     .editionColors = kDuskmireColors, .wallpapers = kDuskmireWallpapers, .homeHint = "homeDuskmireLedColorHint",
     .musicModeWord = u"Music", .firmwareFileCode = 5, .versionFile = u"tkvrm20xdk",
     .connectedFlag = u"duskmireModelConnected"},
};

// Each model's own entry comes before its editions; reply codes and file codes are taken once.
constexpr bool tableIsWellFormed() {
    for (size_t i = 0; i < std::size(kProducts); ++i) {
        const ProductIdentity& p = kProducts[i];
        // An own entry satisfies the order rule by itself; an edition needs the inner loop to find
        // its model's common row earlier in the table.
        bool ownSeen = p.region == Region::common;
        for (size_t j = 0; j < i; ++j) {
            const ProductIdentity& q = kProducts[j];
            if (q.model == p.model && q.region == Region::common) ownSeen = true;
            // findProductIdentity returns the first match, so a second row for the same pair could
            // never be reached.
            if (q.model == p.model && q.region == p.region) return false;
            if (q.firmwareFileCode == p.firmwareFileCode) return false;
            // Several rows share -1, meaning no code, so only codes from 0 up have to be unique.
            if (p.versionReplyCode >= 0 && q.versionReplyCode == p.versionReplyCode) return false;
        }
        // The default firmwareFileCode is 0, so a new row that forgets to set it stops the build
        // here.
        if (!ownSeen || p.firmwareFileCode <= 0) return false;
        // Colour and wallpaper are both chosen by LED index, so each colour needs its picture; the
        // Lumenfall row passes with 4 and 4.
        if (p.theme == EditionTheme::byLedIndex && (p.editionColors.empty() || p.wallpapers.size() != p.editionColors.size()))
            return false;
        if (p.theme == EditionTheme::dark && p.wallpapers.size() != 1) return false;
    }
    return true;
}
static_assert(tableIsWellFormed(), "every model's own entry first, one entry per product, codes taken once");
}  // namespace

std::span<const ProductIdentity> productIdentities() { return kProducts; }

// Exact match only: tkvrm40 with lumenfall gives nullptr. The pointer leads into the static table,
// so it stays valid and is not to be freed.
const ProductIdentity* findProductIdentity(Model model, Region region) {
    for (const ProductIdentity& p : kProducts)
        if (p.model == model && p.region == region) return &p;
    return nullptr;
}

// Use this where some product must come out: tkvrm40 with duskmire gives the plain TK-VRM40 row,
// and a model without a row of its own gets the table's first. A caller that must know whether the
// edition exists needs findProductIdentity instead.
const ProductIdentity& productIdentity(Model model, Region region) {
    if (const ProductIdentity* p = findProductIdentity(model, region)) return *p;
    if (const ProductIdentity* p = findProductIdentity(model, Region::common)) return *p;
    return kProducts[0];
}

// Code 0x10 gives lumenfall and 0x11 gives common. Duskmire is never returned, because its row
// keeps the default -1 and such rows are left out of the comparison.
Region editionOfVersionReply(int code) {
    for (const ProductIdentity& p : kProducts)
        if (p.versionReplyCode >= 0 && p.versionReplyCode == code) return p.region;
    return Region::common;
}

FontMode fontModeFor(Model model, Region region) { return productIdentity(model, region).font; }

// Tkvrm20 with lumenfall falls back to the model's own row and so gets the normal table.
NeckSpeakerLedColorProfile ledColorProfileFor(Model model, Region region) {
    return productIdentity(model, region).ledColors;
}
