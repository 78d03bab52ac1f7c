#pragma once
// Which features a device offers, by model, edition and firmware version.
#include <cstdint>
#include <map>
#include <optional>

#include <QString>

#include "model/model_enums.h"

struct CorvaneModel;

enum class DeviceFeatureKind {
    autoOff,
    autoOffAdvanced,
    operationSoundLevel,
    operationLampColor,
    selector,
    volumeBalance,
    chatVolume,
    hdmi,
    bluetooth,
    selectorNameNotification,
    powerOnSound,
    pombitDisplay,
    lumenfallTheme,
    duskmireTheme,
};

CORVANE_ENUM_INFO(DeviceFeatureKind, "autoOff", "autoOffAdvanced", "operationSoundLevel", "operationLampColor",
                  "selector", "volumeBalance", "chatVolume", "hdmi", "bluetooth", "selectorNameNotification",
                  "powerOnSound", "pombitDisplay", "lumenfallTheme", "duskmireTheme")

// A version window; an unset bound does not limit. Versions are compared only against a set bound.
struct FeatureVersion {
    std::optional<int64_t> minTx;  // lowest transmitter version, inclusive
    std::optional<int64_t> maxTx;  // highest transmitter version, inclusive (only checked with minTx set)
    std::optional<int64_t> minRx;  // lowest main neck-speaker version, inclusive

    bool isSupported(const QString& rxVersion, const QString& txVersion) const;
    bool isTxSupported(const QString& txVersion) const;
    bool isRxSupported(const QString& rxVersion) const;

    // Sign of the dotted version against the bound, missing parts counting as 0 ("607.1" vs 607 > 0).
    // None when the text is empty or not a dotted decimal number: such a version meets no bound.
    static std::optional<int> _compareVersion(const QString& version, int64_t bound);
};

class DeviceFeatureConfig {
public:
    using Map = std::map<DeviceFeatureKind, std::optional<FeatureVersion>>;

    // The base map: autoOff and chatVolume with any firmware, nothing else.
    DeviceFeatureConfig();
    explicit DeviceFeatureConfig(Map features) : _features(std::move(features)) {}

    // A copy in which each given kind takes the given window, or is removed when given none.
    DeviceFeatureConfig copyFrom(const Map& changes) const;

    // The kind's window; false when the kind is not offered.
    bool checkFeatureSupport(DeviceFeatureKind kind, const QString& txVersion, const QString& rxVersion) const;

    std::optional<FeatureVersion> entry(DeviceFeatureKind kind) const;
    std::optional<FeatureVersion> selector() const { return entry(DeviceFeatureKind::selector); }
    const Map& features() const { return _features; }

    // Never throws: a version that cannot be compared makes a bounded feature unsupported.
    static bool isFeatureSupported(const CorvaneModel& model, DeviceFeatureKind kind);
    // The configuration of the model and edition (the product table's entry, the model's own where the model
    // has no such edition); null for a model without an entry.
    static const DeviceFeatureConfig* getDeviceFeatureConfig(Model model, Region region);

private:
    Map _features;
};
