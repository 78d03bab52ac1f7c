#include "model/device_feature_config.h"

#include <QVersionNumber>

#include "model/corvane_model.h"

namespace {

using K = DeviceFeatureKind;

const FeatureVersion any{};
FeatureVersion txFrom(int64_t v) { return FeatureVersion{v, std::nullopt, std::nullopt}; }
FeatureVersion rxFrom(int64_t v) { return FeatureVersion{std::nullopt, std::nullopt, v}; }

// A dotted decimal version ("607.1"), trailing zero parts dropped; none for empty text, empty parts, anything
// but ASCII digits and dots, or a part beyond what a version part holds.
std::optional<QVersionNumber> parseVersion(const QString& text) {
    for (const QChar c : text)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.')) return std::nullopt;
    qsizetype end = -1;
    const QVersionNumber version = QVersionNumber::fromString(text, &end);
    if (version.isNull() || end != text.size()) return std::nullopt;
    return version.normalized();
}

}  // namespace

std::optional<int> FeatureVersion::_compareVersion(const QString& version, int64_t bound) {
    const auto parts = parseVersion(version);
    if (!parts) return std::nullopt;
    // The first part against the bound first (a bound beyond a version part's range is beyond every version).
    const int64_t first = parts->segmentAt(0);
    if (first != bound) return first < bound ? -1 : 1;
    return parts->segmentCount() > 1 ? 1 : 0;
}

bool FeatureVersion::isSupported(const QString& rxVersion, const QString& txVersion) const {
    return isTxSupported(txVersion) && isRxSupported(rxVersion);
}

bool FeatureVersion::isTxSupported(const QString& txVersion) const {
    if (!minTx) return true;
    const auto low = _compareVersion(txVersion, *minTx);
    if (!low || *low < 0) return false;
    if (maxTx) {
        const auto high = _compareVersion(txVersion, *maxTx);
        if (!high || *high > 0) return false;
    }
    return true;
}

bool FeatureVersion::isRxSupported(const QString& rxVersion) const {
    if (!minRx) return true;
    const auto c = _compareVersion(rxVersion, *minRx);
    return c && *c >= 0;
}

DeviceFeatureConfig::DeviceFeatureConfig() {
    for (int i = 0; i < enumCount<K>(); ++i) _features[static_cast<K>(i)] = std::nullopt;
    _features[K::autoOff] = any;
    _features[K::chatVolume] = any;
}

DeviceFeatureConfig DeviceFeatureConfig::copyFrom(const Map& changes) const {
    Map next = _features;
    for (const auto& [kind, window] : changes) next[kind] = window;
    return DeviceFeatureConfig(std::move(next));
}

std::optional<FeatureVersion> DeviceFeatureConfig::entry(DeviceFeatureKind kind) const {
    const auto it = _features.find(kind);
    return it == _features.end() ? std::nullopt : it->second;
}

bool DeviceFeatureConfig::checkFeatureSupport(DeviceFeatureKind kind, const QString& txVersion,
                                              const QString& rxVersion) const {
    const auto window = entry(kind);
    return window && window->isSupported(rxVersion, txVersion);
}

bool DeviceFeatureConfig::isFeatureSupported(const CorvaneModel& model, DeviceFeatureKind kind) {
    const DeviceFeatureConfig* config = getDeviceFeatureConfig(model.model, model.region);
    if (!config) return false;
    const QString& rx = model.isFirstNeckspeakerMain ? model.rxMcuVersion : model.rx2ndMcuVersion;
    return config->checkFeatureSupport(kind, model.txNxpVersion, rx);
}

const DeviceFeatureConfig* DeviceFeatureConfig::getDeviceFeatureConfig(Model model, Region region) {
    const auto& map = deviceFeatureConfigMap();
    const auto m = map.find(model);
    if (m == map.end()) return nullptr;
    const auto r = m->second.find(region);
    return r == m->second.end() ? nullptr : r->second;
}

const DeviceFeatureConfig& tkvrm20Config() {
    static const DeviceFeatureConfig config;
    return config;
}

const DeviceFeatureConfig& tkvrm20xCommonConfig() {
    static const DeviceFeatureConfig config = tkvrm20Config().copyFrom(
        {{K::operationSoundLevel, txFrom(607)}, {K::volumeBalance, any}, {K::chatVolume, std::nullopt}});
    return config;
}

const DeviceFeatureConfig& tkvrm20xLumenfallConfig() {
    static const DeviceFeatureConfig config = tkvrm20xCommonConfig().copyFrom({{K::powerOnSound, any},
                                                                              {K::pombitDisplay, any},
                                                                              {K::lumenfallTheme, any},
                                                                              {K::operationLampColor, rxFrom(465)}});
    return config;
}

const DeviceFeatureConfig& tkvrm20xDuskmireConfig() {
    static const DeviceFeatureConfig config = tkvrm20xCommonConfig().copyFrom(
        {{K::powerOnSound, any}, {K::duskmireTheme, any}, {K::operationLampColor, rxFrom(501)}});
    return config;
}

const DeviceFeatureConfig& tkvrm40Config() {
    static const DeviceFeatureConfig config = tkvrm20Config().copyFrom({{K::autoOff, std::nullopt},
                                                                       {K::chatVolume, std::nullopt},
                                                                       {K::autoOffAdvanced, any},
                                                                       {K::selector, any},
                                                                       {K::volumeBalance, any},
                                                                       {K::hdmi, any},
                                                                       {K::bluetooth, any},
                                                                       {K::selectorNameNotification, any},
                                                                       {K::operationSoundLevel, txFrom(561)}});
    return config;
}

const std::map<Model, std::map<Region, const DeviceFeatureConfig*>>& deviceFeatureConfigMap() {
    static const std::map<Model, std::map<Region, const DeviceFeatureConfig*>> map = {
        {Model::tkvrm20,
         {{Region::common, &tkvrm20Config()}, {Region::lumenfall, &tkvrm20Config()}, {Region::duskmire, &tkvrm20Config()}}},
        {Model::tkvrm20x,
         {{Region::common, &tkvrm20xCommonConfig()},
          {Region::lumenfall, &tkvrm20xLumenfallConfig()},
          {Region::duskmire, &tkvrm20xDuskmireConfig()}}},
        {Model::tkvrm40,
         {{Region::common, &tkvrm40Config()}, {Region::lumenfall, &tkvrm40Config()}, {Region::duskmire, &tkvrm40Config()}}},
    };
    return map;
}
