#pragma once
// The firmware versions the server publishes for one model and edition (one version file), checked by their
// digest, and the questions asked of them: which record belongs to a device, is a device's firmware older than
// the published one, must a target be updated whatever its version. The five files are fetched and held by
// VersionFiles (version_files.h). Nothing is stored on disk; the records live for the run.
#include <optional>

#include <QByteArray>
#include <QString>

#include "model/firmware/target_type.h"
#include "model/model_enums.h"

struct UpdateTarget {
    QString version;           // published version text, "" when none
    bool forceUpdate = false;  // update whatever the versions; false when read from a file

    bool operator==(const UpdateTarget&) const = default;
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
    QString firmware;  // address of the firmware image file
    QString checksum;  // 32 lower-case hexadecimal digits

    bool operator==(const FirmwareDownloadInfo&) const = default;

    // The record of a decoded version file: every member text or null ("" for null or missing), other keys
    // ignored. Fails with CorvaneTypeError for a body that is not an object or a member of another type.
    static FirmwareDownloadInfo fromJson(const QByteArray& json);

    // Digest and model text are right for that model and edition. A record with any character outside
    // printable ASCII is refused before the digest (the digest sees only the low 8 bits of each character).
    bool isDataValid(Model model, Region region) const;
    // The digest of the record's fields after salt, as 32 lower-case hexadecimal digits.
    QString expectedChecksum(const QString& salt) const;

    // True at the first of NXP, SkyWorks, DSP, HDMI, Bluetooth that is newer (NXP only for a valid current
    // NXP version). Never fails.
    bool isTransmitterNewFirmwareAvailable(const TransmitterVersions& current) const;
    // True at the first of MCU, SkyWorks, Intelligo that is newer. Never fails.
    bool isNeckspeakerNewFirmwareAvailable(const NeckspeakerVersions& current) const;

    // The entry of a target.
    const UpdateTarget& target(TargetType t) const;
    UpdateTarget& target(TargetType t);

    // Published NXP, DSP, SkyWorks, HDMI, Bluetooth joined by "-" ("xxx" for an empty one, "xxxxxxxx" for
    // HDMI), and MCU, Intelligo, SkyWorks likewise ("xxxxxxxx" for Intelligo).
    QString transmitterVersion() const;
    QString neckspeakerVersion() const;
    // Diagnostic-log lines: one per target and the download address.
    QString toString() const;

    // A version text as a number: hexadecimal for txhdmi and rxintelligo, decimal for the others; none for
    // an empty text or one that is not such a number (never throws).
    static std::optional<qulonglong> versionNumber(TargetType target, const QString& version);
    // Both texts are numbers (versionNumber) and current is the smaller.
    static bool isNewerVersion(TargetType target, const QString& published, const QString& current);
    // Forced, or the published version is newer than current.
    static bool isNewer(TargetType target, const UpdateTarget& published, const QString& current);
    // Exactly three decimal digits, the first none of 0, 1, 3, 4.
    static bool isValidNxpVersion(const QString& version);
    // The expected "model" text of a model and edition: "tk-vrm40", "tk-vrm20", "tk-vrm20x", "tk-vrm20x-lm",
    // "tk-vrm20x-dk".
    static QString expectedModelText(Model model, Region region);
    // One byte per character: the low 8 bits of each UTF-16 code unit (what the digests are taken over).
    static QByteArray low8Bits(const QString& text);
};

// The published records a device's firmware is compared with: the version files as last fetched
// (VersionFiles), or a test's own.
class PublishedFirmwareSource {
public:
    virtual ~PublishedFirmwareSource() = default;
    // The record of the version file of that model and file edition as last fetched, or none.
    virtual std::optional<FirmwareDownloadInfo> forModel(Model model, Region region) const = 0;

    // The record of a device of that model and edition, or none: TK-VRM20 and TK-VRM40 by model alone,
    // TK-VRM20X by edition. Sends nothing, does not fail.
    std::optional<FirmwareDownloadInfo> getFirmwareDownloadInfoForModel(Model model, Region region) const;
    // The force flag of a target on a device of that model and edition; the neck-speaker targets always from
    // the TK-VRM40 record. False when the record is absent.
    bool getUpdateForceFlag(Model model, Region region, TargetType target) const;
    // The edition of the version file a device of that model and edition reads: only TK-VRM20X has
    // edition-specific files.
    static Region fileRegion(Model model, Region region);
};
