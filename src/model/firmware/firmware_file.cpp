#include "model/firmware/firmware_file.h"

#include <span>

#include <QIODevice>
#include <QPointer>

#include "platform/http_client.h"
#include "platform/logger.h"
#include "platform/network_settings.h"
#include "platform/scheduler.h"

namespace {

struct FileHeader {
    Model model = Model::tkvrm20;
    Region region = Region::common;
    bool forced = false;
    int systemVersion = 0;
    int length = 64;
};

// Parses the header from the first bytes (up to 64) of a file or body.
FileHeader parseFileHeader(const QByteArray& first) {
    if (first.isEmpty()) throw FirmwareFileError("Data read error");
    if (quint8(first[0]) != 0x50) throw FirmwareFileError("Invalid Magic!");
    if (first.size() < 2) throw FirmwareFileError("Data read error");
    FileHeader h;
    switch (quint8(first[1])) {
        case 1: h = {Model::tkvrm20, Region::common, false, 0, 32}; break;
        case 2: h = {Model::tkvrm40, Region::common, false, 0, 64}; break;
        case 3: h = {Model::tkvrm20x, Region::common, false, 0, 64}; break;
        case 4: h = {Model::tkvrm20x, Region::lumenfall, false, 0, 64}; break;
        case 5: h = {Model::tkvrm20x, Region::duskmire, false, 0, 64}; break;
        default: throw FirmwareFileError("Unknown File Version!");
    }
    // The slot lengths and the checksum byte lie inside the header.
    if (first.size() < h.length) throw FirmwareFileError("Data read error");
    h.forced = quint8(first[2]) != 0;
    h.systemVersion = quint8(first[3]);
    return h;
}

std::span<const TargetType> slotsFor(Model model) {
    if (model == Model::tkvrm40) return kEightSlotTargets;
    return kSixSlotTargets;
}

qint64 slotLength(const QByteArray& header, size_t slot) {
    const qsizetype at = 4 + 4 * qsizetype(slot);
    return (qint64(quint8(header[at])) << 24) | (qint64(quint8(header[at + 1])) << 16) |
           (qint64(quint8(header[at + 2])) << 8) | qint64(quint8(header[at + 3]));
}

bool headerChecksumValid(const QByteArray& header, int length) {
    unsigned sum = 0;
    for (int i = 0; i < length - 1; ++i) sum += quint8(header[i]);
    return (sum & 0xFF) == quint8(header[length - 1]);
}

// The image of a slot; its type byte must name the slot's target, since that byte picks the chip flashed.
FirmwareImage imageForSlot(const QByteArray& bytes, TargetType slot) {
    FirmwareImage image(bytes);
    if (image.type() != slot) throw FirmwareFileError("Data read error");
    return image;
}

}  // namespace

FirmwareFile FirmwareFile::read(QIODevice& file) {
    if (!file.isOpen() || !file.isReadable() || file.isSequential() || !file.seek(0))
        throw FirmwareFileError("Data read error");
    const qint64 size = file.size();
    const QByteArray first = file.read(64);
    const FileHeader h = parseFileHeader(first);

    FirmwareFile out;
    qint64 position = h.length;
    const auto slots = slotsFor(h.model);
    for (size_t i = 0; i < slots.size(); ++i) {
        const qint64 length = slotLength(first, i);
        if (length == 0) continue;
        // Checked against the file before anything is allocated.
        if (length > size - position || !file.seek(position)) throw FirmwareFileError("Data read error");
        const QByteArray bytes = file.read(length);
        if (bytes.size() != length) throw FirmwareFileError("Data read error");
        out._images.emplace(slots[i], imageForSlot(bytes, slots[i]));
        position += length;
    }
    out._model = h.model;
    out._region = h.region;
    out._forced = h.forced;
    out._systemVersion = h.systemVersion;
    out._headerValid = headerChecksumValid(first, h.length);
    return out;
}

FirmwareFile FirmwareFile::parse(const QByteArray& body) {
    const QByteArray first = body.left(64);
    const FileHeader h = parseFileHeader(first);

    FirmwareFile out;
    qint64 position = h.length;
    const auto slots = slotsFor(h.model);
    for (size_t i = 0; i < slots.size(); ++i) {
        const qint64 length = slotLength(first, i);
        if (length == 0) continue;
        const qint64 available = body.size() - position;
        if (length > available)
            throw FirmwareFileError(QStringLiteral("Data read error. %1, %2").arg(length).arg(available));
        out._images.emplace(slots[i], imageForSlot(body.mid(position, length), slots[i]));
        position += length;
    }
    out._model = h.model;
    out._region = h.region;
    out._forced = h.forced;
    out._systemVersion = h.systemVersion;
    out._headerValid = headerChecksumValid(first, h.length);
    return out;
}

void FirmwareFile::download(const QUrl& url, QObject* context, DownloadCallback done) {
    logger().info(QStringLiteral("Firmware download: ") + HttpClient::loggable(url));
    // Whatever client is installed, an image is only ever fetched over https.
    if (url.scheme() != QLatin1String("https")) {
        QPointer<QObject> guard(context);
        const bool hadContext = context != nullptr;
        scheduler().nextTurn(nullptr, [guard, hadContext, done = std::move(done)] {
            if (hadContext && !guard) return;
            done(std::nullopt, QStringLiteral("Only https addresses are fetched"));
        });
        return;
    }
    httpClient().get(url, networkSettings().imageLimits(), context, [done = std::move(done)](const HttpResponse& r) {
        if (r.failed()) {
            done(std::nullopt, r.error);
            return;
        }
        if (r.status != 200) {
            done(std::nullopt, QStringLiteral("Download Fail"));
            return;
        }
        std::optional<FirmwareFile> file;
        QString error;
        try {
            file = parse(r.body);
        } catch (const CorvaneError& e) {
            error = e.text();
        }
        done(file, error);
    });
}

const FirmwareImage* FirmwareFile::getImage(TargetType target) const {
    const auto it = _images.find(target);
    return it == _images.end() ? nullptr : &it->second;
}

bool FirmwareFile::hasFirmwareForTx() const {
    for (auto t : {TargetType::txdsp, TargetType::txnxp, TargetType::txskyworks, TargetType::txhdmi, TargetType::txbluetooth})
        if (getImage(t)) return true;
    return false;
}

bool FirmwareFile::hasFirmwareForRx() const {
    for (auto t : {TargetType::rxintelligo, TargetType::rxmcu, TargetType::rxskyworks})
        if (getImage(t)) return true;
    return false;
}

QString FirmwareFile::toString() const {
    QString s;
    s += QStringLiteral("File Version: ") + enumToString(_model) + QLatin1Char('\n');
    s += QStringLiteral("Forced: ") + QLatin1String(_forced ? "true" : "false") + QLatin1Char('\n');
    s += QStringLiteral("System Version: %1\n").arg(_systemVersion);
    s += QStringLiteral("Header Valid: ") + QLatin1String(_headerValid ? "true" : "false") + QLatin1Char('\n');
    const std::span<const TargetType> listed =
        _model == Model::tkvrm20 ? std::span<const TargetType>(kSixSlotTargets) : std::span<const TargetType>(kEightSlotTargets);
    for (TargetType t : listed) {
        s += QStringLiteral("--------\n");
        if (const FirmwareImage* image = getImage(t))
            s += image->toString();
        else
            s += QStringLiteral("    Type: ") + ::toString(t) + QStringLiteral(" is nothing");
        s += QLatin1Char('\n');
    }
    return s;
}
