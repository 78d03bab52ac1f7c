#pragma once
// Every product, by model and edition, with what sets it apart: its names and pages, the features it offers, its
// sound modes, lamp colours, font and theme (colours, wallpapers, the home panel's swatches and hint), the
// codes of its firmware files and version file, the edition code of its version reply and the stored flag that
// it was met. One entry per product, read by every place that names a product or tells editions apart, so a new
// edition is one entry here plus its pictures and texts.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/device_feature_config.h"
#include "model/model_enums.h"

// A feature an entry offers in another version window than the entry it builds on, or no longer offers (no
// window).
struct FeatureChange {
    DeviceFeatureKind kind;
    std::optional<FeatureVersion> window;
};

// The preset lists of the sound modes.
enum class SoundModePresets { vrm20, vrm40, vrm20xDuskmire };

// How the application's theme follows a product: the plain theme; one theme per LED index, its primary colour
// the index's edition colour (lm_0..lm_3); or one fixed dark theme with the edition's pictures (dk).
enum class EditionTheme { plain, byLedIndex, dark };

struct ProductIdentity {
    Model model;
    Region region;
    QStringView modelNumber;      // "TK-VRM20X-LM": the settings, the diagnostic page, the firmware update
    QStringView shortName;        // "TK-VRM20XLM": the diagnostic page's published-firmware rows
    QStringView usbName;          // "TK-VRM20X-LM(USB)": the device's name while it is connected over USB
    QStringView neckSpeakerName;  // "TK-VRMX0X": the neck speaker the transmitter is sold with
    QStringView chatInput;        // "Halvetra TK-VRM20X (Chat)": the system's audio input of the USB chat channel
    // The support site's pages, Japanese and English: the manual (help, reset instructions) and the firmware.
    QStringView manualPageJa, manualPageEn;
    QStringView firmwarePageJa, firmwarePageEn;

    // The features: a model's own entry over the base set (DeviceFeatureConfig()), an edition over its model's.
    std::span<const FeatureChange> features{};
    SoundModePresets soundModes = SoundModePresets::vrm40;
    NeckSpeakerLedColorProfile ledColors = NeckSpeakerLedColorProfile::normal;
    FontMode font = FontMode::notoSans;
    EditionTheme theme = EditionTheme::plain;
    // The edition colours by LED index (ARGB): the themes' primary colours and the home panel's swatches.
    std::span<const uint32_t> editionColors{};
    // The wallpapers under the pages (resource names): by LED index, or the dark theme's one.
    std::span<const QStringView> wallpapers{};
    // The name of the home panel swatches' hint among the texts (AppLocalizations::text).
    std::string_view homeHint{};
    // The word of the music mode in the virtual-surround hint.
    QStringView musicModeWord = u"Music/Stereo";
    // The product code of its firmware files (the header's second byte).
    int firmwareFileCode = 0;
    // Its published version file, "/vovizoz/CORVANE/<versionFile>_version.json"; the files are fetched in the
    // table's order.
    QStringView versionFile{};
    // The edition byte of the transmitter-version reply that names it; -1: no reply names it (the stored list
    // keeps it).
    int versionReplyCode = -1;
    // The stored flag that it was connected on this computer once (a preferences key); empty: none.
    QStringView connectedFlag{};

    QStringView manualPage(bool japanese) const { return japanese ? manualPageJa : manualPageEn; }
    QStringView firmwarePage(bool japanese) const { return japanese ? firmwarePageJa : firmwarePageEn; }
    // The model text a firmware download's information names ("tk-vrm20x-lm").
    QString firmwareModelText() const { return modelNumber.toString().toLower(); }
    // An edition of its model (not the model's own entry).
    bool isEdition() const { return region != Region::common; }
};

// Every product, the model's own (common) entry before its editions.
std::span<const ProductIdentity> productIdentities();
// The product of a model and edition; nullptr when the model has no such edition.
const ProductIdentity* findProductIdentity(Model model, Region region);
// The product of a model and edition, else the model's own entry.
const ProductIdentity& productIdentity(Model model, Region region = Region::common);

// The edition a transmitter-version reply names by its edition byte; common for any other byte.
Region editionOfVersionReply(int code);
// The font set and the LED colour table of a model and edition (the model's own where it has no such edition).
FontMode fontModeFor(Model model, Region region);
NeckSpeakerLedColorProfile ledColorProfileFor(Model model, Region region);
