#include "model/firmware/firmware_download_info.h"

namespace {

// A non-empty text of decimal digits only, as a number; none otherwise (also on overflow).
std::optional<qulonglong> decimal(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 10);
    return ok ? std::optional<qulonglong>(v) : std::nullopt;
}

PublishedFirmwareSource* installedSource = nullptr;

}  // namespace

bool FirmwareDownloadInfo::isNewer(const UpdateTarget& published, const QString& current) {
    if (published.forceUpdate) return true;
    if (published.version.isEmpty() || current.isEmpty()) return false;
    const auto p = decimal(published.version);
    const auto c = decimal(current);
    return p && c && *c < *p;
}

bool FirmwareDownloadInfo::isValidNxpVersion(const QString& version) {
    if (version.size() != 3) return false;
    for (QChar c : version)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const QChar first = version.front();
    return first != QLatin1Char('0') && first != QLatin1Char('1') && first != QLatin1Char('3') &&
           first != QLatin1Char('4');
}

bool FirmwareDownloadInfo::isTransmitterNewFirmwareAvailable(const TransmitterVersions& current) const {
    if (isNewer(txnxp, current.nxp) && isValidNxpVersion(current.nxp)) return true;
    return isNewer(txskyworks, current.skyworks) || isNewer(txdsp, current.dsp) || isNewer(txhdmi, current.hdmi) ||
           isNewer(txbluetooth, current.bluetooth);
}

bool FirmwareDownloadInfo::isNeckspeakerNewFirmwareAvailable(const NeckspeakerVersions& current) const {
    return isNewer(rxmcu, current.mcu) || isNewer(rxskyworks, current.skyworks) ||
           isNewer(rxintelligo, current.intelligo);
}

std::optional<FirmwareDownloadInfo> FirmwareDownloadInfo::getFirmwareDownloadInfoForModel(Model model, Region region) {
    // Only TK-VRM20X has edition-specific files.
    return publishedFirmwareSource().forModel(model, model == Model::tkvrm20x ? region : Region::common);
}

PublishedFirmwareSource& publishedFirmwareSource() {
    static NoPublishedFirmware none;
    return installedSource ? *installedSource : none;
}

void setPublishedFirmwareSource(PublishedFirmwareSource* s) { installedSource = s; }
