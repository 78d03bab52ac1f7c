#pragma once
// The firmware versions the server publishes for one model and edition, and the questions asked of them:
// is a device's transmitter or neck-speaker firmware older than the published one. Where the records come
// from is a PublishedFirmwareSource; until the version files are fetched it knows none.
#include <optional>

#include <QString>

#include "model/model_enums.h"

struct UpdateTarget {
    QString version;           // published version text, "" when none
    bool forceUpdate = false;  // update whatever the versions
};

// A transmitter's current version texts ("" when unknown).
struct TransmitterVersions {
    QString nxp;
    QString skyworks;
    QString dsp;
    QString hdmi;
    QString bluetooth;
};

// A neck speaker's current version texts ("" when unknown).
struct NeckspeakerVersions {
    QString mcu;
    QString skyworks;
    QString intelligo;
};

struct FirmwareDownloadInfo {
    QString model;
    UpdateTarget txnxp;
    UpdateTarget txskyworks;
    UpdateTarget txdsp;
    UpdateTarget txhdmi;
    UpdateTarget txbluetooth;
    UpdateTarget rxmcu;
    UpdateTarget rxskyworks;
    UpdateTarget rxintelligo;
    QString firmware;
    QString checksum;

    // True at the first of NXP, SkyWorks, DSP, HDMI, Bluetooth that is newer (NXP only for a valid current
    // NXP version). Never fails.
    bool isTransmitterNewFirmwareAvailable(const TransmitterVersions& current) const;
    // True at the first of MCU, SkyWorks, Intelligo that is newer. Never fails.
    bool isNeckspeakerNewFirmwareAvailable(const NeckspeakerVersions& current) const;

    // Forced, or both texts non-empty decimal numbers with current < published. A text that is not a decimal
    // number is never older: it answers "no newer firmware".
    static bool isNewer(const UpdateTarget& published, const QString& current);
    // Exactly three decimal digits, the first none of 0, 1, 3, 4.
    static bool isValidNxpVersion(const QString& version);

    // The record of that model and edition from the process-wide source, or none. TK-VRM20 and TK-VRM40 by
    // model alone, TK-VRM20X by edition. Sends nothing, does not fail.
    static std::optional<FirmwareDownloadInfo> getFirmwareDownloadInfoForModel(Model model, Region region);
};

class PublishedFirmwareSource {
public:
    virtual ~PublishedFirmwareSource() = default;
    // The published record for the model and edition as last fetched, or none.
    virtual std::optional<FirmwareDownloadInfo> forModel(Model model, Region region) const = 0;
};

// Knows no published versions (the state before any version file was fetched).
class NoPublishedFirmware : public PublishedFirmwareSource {
public:
    std::optional<FirmwareDownloadInfo> forModel(Model, Region) const override { return std::nullopt; }
};

// The process-wide source: NoPublishedFirmware until another is installed.
PublishedFirmwareSource& publishedFirmwareSource();
// Installs s as the process-wide source (null restores the empty one).
void setPublishedFirmwareSource(PublishedFirmwareSource* s);
