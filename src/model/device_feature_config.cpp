#include "model/device_feature_config.h"

#include <vector>

#include <QVersionNumber>

#include "model/corvane_model.h"
#include "model/product_identity.h"

namespace {

using K = DeviceFeatureKind;

const FeatureVersion any{};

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
    // One configuration per entry of the product table, built once: a model's own over the base set, an
    // edition over its model's (the table lists the model's own first).
    static const std::vector<DeviceFeatureConfig> configs = [] {
        const auto products = productIdentities();
        std::vector<DeviceFeatureConfig> all;
        all.reserve(products.size());
        for (const ProductIdentity& p : products) {
            DeviceFeatureConfig base;
            for (size_t i = 0; i < all.size(); ++i)
                if (products[i].model == p.model && !products[i].isEdition()) base = all[i];
            Map changes;
            for (const FeatureChange& c : p.features) changes[c.kind] = c.window;
            all.push_back(base.copyFrom(changes));
        }
        return all;
    }();
    if (!findProductIdentity(model, Region::common)) return nullptr;
    const ProductIdentity& product = productIdentity(model, region);
    return &configs[size_t(&product - productIdentities().data())];
}
