/*
 * Reads a JSON firmware record, checks it and compares its versions with those a device reports. A
 * record from fromJson is only parsed: isDataValid then tests its characters, its salted MD5
 * checksum and its model text. Versions stay text throughout and become numbers just for
 * comparison, in base 16 or 10 depending on the target. The source functions at the end choose
 * which record applies to a model and region, and read force flags from it.
 */
#include "model/firmware/firmware_download_info.h"

#include <QCryptographicHash>
#include <QStringList>
#include <nlohmann/json.hpp>

#include "model/product_identity.h"
#include "platform/network_settings.h"

namespace {

// Accepts 0x20 to 0x7E, so a tab or an accented letter fails. Empty text passes, which lets a
// record leave members out.
bool isPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

std::optional<qulonglong> parseDigits(const QString& text, int base) {
    // Any 19 decimal digits fit in 64 bits. In base 16 just 16 significant digits fit, and a
    // longer value is caught by ok below.
    if (text.isEmpty() || text.size() > 19) return std::nullopt;
    // toULongLong alone would also take signs, surrounding spaces and a 0x prefix; here they make
    // the version unreadable.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = u >= '0' && u <= '9';
        const bool hex = (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!digit && !(base == 16 && hex)) return std::nullopt;
    }
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, base);
    return ok ? std::optional<qulonglong>(v) : std::nullopt;
}

}  // namespace

FirmwareDownloadInfo FirmwareDownloadInfo::fromJson(const QByteArray& json) {
    // The last argument turns exceptions off, so malformed input comes back as a discarded value.
    const auto j = nlohmann::json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    if (j.is_discarded()) throw CorvaneTypeError("Not JSON");
    if (!j.is_object()) throw CorvaneTypeError("Not a JSON object");
    // A missing or null member reads as empty text, while a number or other type throws.
    auto text = [&](const char* key) -> QString {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null()) return {};
        if (!it->is_string()) throw CorvaneTypeError(QStringLiteral("Member %1 is not text").arg(QLatin1String(key)));
        return QString::fromStdString(it->get<std::string>());
    };
    FirmwareDownloadInfo r;
    r.model = text("model");
    r.txnxp = {text("txnxp"), false};
    r.txskyworks = {text("txskyworks"), false};
    r.txdsp = {text("txdsp"), false};
    r.txhdmi = {text("txhdmi"), false};
    r.txbluetooth = {text("txbluetooth"), false};
    r.rxmcu = {text("rxmcu"), false};
    r.rxskyworks = {text("rxskyworks"), false};
    r.rxintelligo = {text("rxintelligo"), false};
    r.firmware = text("firmware");
    r.checksum = text("checksum");
    return r;
}

// Keeps the low byte of each UTF-16 unit: U+0141 becomes 0x41, the same byte as the letter A.
QByteArray FirmwareDownloadInfo::low8Bits(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out.append(char(c.unicode() & 0xFF));
    return out;
}

QString FirmwareDownloadInfo::expectedChecksum(const QString& salt) const {
    // The order is part of the checksum and differs from the order in fromJson: DSP comes before
    // SkyWorks, and Intelligo before the receiver's SkyWorks. Swapping two parts changes the
    // digest of a record in which they differ.
    const QString all = salt + model + txnxp.version + txdsp.version + txskyworks.version + txhdmi.version +
                        txbluetooth.version + rxmcu.version + rxintelligo.version + rxskyworks.version + firmware;
    return QString::fromLatin1(QCryptographicHash::hash(low8Bits(all), QCryptographicHash::Md5).toHex());
}

bool FirmwareDownloadInfo::isDataValid(Model m, Region region) const {
    // This comes before the hash because low8Bits folds different characters into one byte, so
    // altered text could otherwise keep its checksum.
    for (const QString* t : {&model, &txnxp.version, &txskyworks.version, &txdsp.version, &txhdmi.version,
                             &txbluetooth.version, &rxmcu.version, &rxskyworks.version, &rxintelligo.version, &firmware,
                             &checksum})
        if (!isPrintableAscii(*t)) return false;
    // The comparison is case-sensitive and toHex gives lower case, so a checksum in upper case is
    // rejected.
    if (checksum != expectedChecksum(networkSettings().salt())) return false;
    return model == expectedModelText(m, region);
}

QString FirmwareDownloadInfo::expectedModelText(Model model, Region region) {
    return productIdentity(model, region).firmwareModelText();
}

// The base changes the value: "10" is 16 for a target with hex versions and 10 for the others.
std::optional<qulonglong> FirmwareDownloadInfo::versionNumber(TargetType target, const QString& version) {
    return parseDigits(version, hasHexVersion(target) ? 16 : 10);
}

// Compares numbers, not text: in decimal, "100" is newer than "99". Equal versions are not newer,
// and if either one is empty or unreadable the answer is false.
bool FirmwareDownloadInfo::isNewerVersion(TargetType target, const QString& published, const QString& current) {
    const auto p = versionNumber(target, published);
    const auto c = versionNumber(target, current);
    return p && c && *c < *p;
}

// A forced target counts as newer even if its published version is older, equal or empty.
bool FirmwareDownloadInfo::isNewer(TargetType target, const UpdateTarget& published, const QString& current) {
    return published.forceUpdate || isNewerVersion(target, published.version, current);
}

// Exactly three digits, the first being 2 or 5 to 9: "205" passes, "105" and "20" do not.
bool FirmwareDownloadInfo::isValidNxpVersion(const QString& version) {
    if (version.size() != 3) return false;
    for (QChar c : version)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const QChar first = version.front();
    return first != QLatin1Char('0') && first != QLatin1Char('1') && first != QLatin1Char('3') &&
           first != QLatin1Char('4');
}

bool FirmwareDownloadInfo::isTransmitterNewFirmwareAvailable(const TransmitterVersions& current) const {
    using T = TargetType;
    // The check is on the version the device reports, not the published one, and it holds back
    // even a forced NXP update. The other targets are still examined after it fails.
    if (isNewer(T::txnxp, txnxp, current.nxp) && isValidNxpVersion(current.nxp)) return true;
    return isNewer(T::txskyworks, txskyworks, current.skyworks) || isNewer(T::txdsp, txdsp, current.dsp) ||
           isNewer(T::txhdmi, txhdmi, current.hdmi) || isNewer(T::txbluetooth, txbluetooth, current.bluetooth);
}

bool FirmwareDownloadInfo::isNeckspeakerNewFirmwareAvailable(const NeckspeakerVersions& current) const {
    using T = TargetType;
    return isNewer(T::rxmcu, rxmcu, current.mcu) || isNewer(T::rxskyworks, rxskyworks, current.skyworks) ||
           isNewer(T::rxintelligo, rxintelligo, current.intelligo);
}

const UpdateTarget& FirmwareDownloadInfo::target(TargetType t) const {
    switch (t) {
        case TargetType::txnxp: return txnxp;
        case TargetType::txskyworks: return txskyworks;
        case TargetType::rxmcu: return rxmcu;
        case TargetType::rxskyworks: return rxskyworks;
        case TargetType::rxintelligo: return rxintelligo;
        case TargetType::txdsp: return txdsp;
        case TargetType::txhdmi: return txhdmi;
        case TargetType::txbluetooth: return txbluetooth;
    }
    // Reached just by a value outside the enumerators, since each case above returns.
    return txnxp;
}

UpdateTarget& FirmwareDownloadInfo::target(TargetType t) {
    // Shares the switch of the const overload. Casting const away is sound because this overload
    // runs on a non-const object.
    return const_cast<UpdateTarget&>(static_cast<const FirmwareDownloadInfo*>(this)->target(t));
}

// Placeholders keep each part in its position: with just NXP "205" known, the result is
// "205-xxx-xxx-xxxxxxxx-xxx".
QString FirmwareDownloadInfo::transmitterVersion() const {
    auto or_ = [](const QString& v, const char* none) { return v.isEmpty() ? QString::fromLatin1(none) : v; };
    return QStringList{or_(txnxp.version, "xxx"), or_(txdsp.version, "xxx"), or_(txskyworks.version, "xxx"),
                       or_(txhdmi.version, "xxxxxxxx"), or_(txbluetooth.version, "xxx")}
        .join(QLatin1Char('-'));
}

// Intelligo stands in the middle here, with the eight-character placeholder.
QString FirmwareDownloadInfo::neckspeakerVersion() const {
    auto or_ = [](const QString& v, const char* none) { return v.isEmpty() ? QString::fromLatin1(none) : v; };
    return QStringList{or_(rxmcu.version, "xxx"), or_(rxintelligo.version, "xxxxxxxx"), or_(rxskyworks.version, "xxx")}
        .join(QLatin1Char('-'));
}

// Unlike the joined version strings, an empty version leaves its label with nothing after it.
QString FirmwareDownloadInfo::toString() const {
    return QStringList{
        QStringLiteral("TX NXP Version: ") + txnxp.version,
        QStringLiteral("TX SkyWorks Version: ") + txskyworks.version,
        QStringLiteral("TX DSP Version: ") + txdsp.version,
        QStringLiteral("TX HDMI Version: ") + txhdmi.version,
        QStringLiteral("TX Bluetooth Version: ") + txbluetooth.version,
        QStringLiteral("RX MCU Version: ") + rxmcu.version,
        QStringLiteral("RX SkyWorks Version: ") + rxskyworks.version,
        QStringLiteral("RX Intelligo Version: ") + rxintelligo.version,
        QStringLiteral("Download URL: ") + firmware,
    }.join(QLatin1Char('\n'));
}

Region PublishedFirmwareSource::fileRegion(Model model, Region region) {
    // An edition has a file of its own; any other region reads the model's.
    return findProductIdentity(model, region) ? region : Region::common;
}

std::optional<FirmwareDownloadInfo> PublishedFirmwareSource::getFirmwareDownloadInfoForModel(Model model,
                                                                                          Region region) const {
    // The region is mapped first, so one without an identity of its own looks up the common
    // record.
    return forModel(model, fileRegion(model, region));
}

bool PublishedFirmwareSource::getUpdateForceFlag(Model model, Region region, TargetType target) const {
    const bool neckspeaker =
        target == TargetType::rxmcu || target == TargetType::rxskyworks || target == TargetType::rxintelligo;
    // The neck-speaker flags come from the TK-VRM40 record whatever the model.
    const auto record = neckspeaker ? getFirmwareDownloadInfoForModel(Model::tkvrm40, Region::common)
                                    : getFirmwareDownloadInfoForModel(model, region);
    // Without a record the answer is false, so nothing is forced.
    return record && record->target(target).forceUpdate;
}
