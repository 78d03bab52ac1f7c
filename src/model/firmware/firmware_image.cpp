/*
 * Decodes one slot into header fields and payload, all in the constructor; the other methods only
 * read the stored result. Structural errors throw, so an object exists only for a slot whose type
 * and lengths fit. A wrong header checksum is merely recorded, for the caller to act on.
 */
#include "model/firmware/firmware_image.h"

#include <QStringList>

namespace {

// Big-endian; the caller ensures that at + 3 lies inside b. The quint8 casts keep a byte such as
// 0x80 from sign-extending over the higher ones.
quint32 be32(const QByteArray& b, qsizetype at) {
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8) |
           quint32(quint8(b[at + 3]));
}

const char* boolText(bool v) { return v ? "true" : "false"; }

}  // namespace

FirmwareImage::FirmwareImage(const QByteArray& slot) {
    if (slot.size() < kHeaderLength) throw FirmwareFileError("Data read error");
    const int typeByte = quint8(slot[0]);
    const auto type = targetTypeFromIndex(typeByte);
    if (!type) throw FirmwareFileError(QStringLiteral("Unknown type: %1").arg(typeByte));
    _type = *type;

    if (hasHexVersion(_type)) {
        // Leading zeros are kept: bytes 00 01 A2 B3 give "0001A2B3".
        _version = QStringLiteral("%1").arg(be32(slot, 24), 8, 16, QLatin1Char('0')).toUpper();
    } else {
        const QByteArray bytes = slot.mid(1, 3);
        _version = QString::fromUtf8(bytes);
        // Invalid or cut-off sequences decode to replacement characters, which do not encode back.
        if (_version.toUtf8() != bytes) throw FirmwareFileError("Data read error");
    }

    _length = be32(slot, 4);
    // Keeps paddingLength() from going negative: a 100-byte slot allows a payload of at most 68.
    if (_length > slot.size() - kHeaderLength) throw FirmwareFileError("Data read error");
    for (int i = 0; i < 16; ++i) _md5[size_t(i)] = quint8(slot[8 + i]);

    unsigned sum = 0;
    for (int i = 0; i < 31; ++i) sum += quint8(slot[i]);
    _headerValid = (sum & 0xFF) == quint8(slot[31]);
    _data = slot.mid(kHeaderLength);
}

std::array<std::uint8_t, 3> FirmwareImage::getVersionArray() const {
    const QByteArray utf8 = _version.toUtf8();
    std::array<std::uint8_t, 3> out{};
    // A hexadecimal version yields its first three digits as characters: "0001A2B3" gives 0x30,
    // 0x30, 0x30.
    for (qsizetype i = 0; i < 3 && i < utf8.size(); ++i) out[size_t(i)] = quint8(utf8[i]);
    return out;
}

QString FirmwareImage::toString() const {
    QString md5;
    for (auto b : _md5) md5 += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    return QStringList{
        QStringLiteral("    Type: ") + ::toString(_type),
        QStringLiteral("    Version: ") + _version,
        QStringLiteral("    Length: %1").arg(_length),
        QStringLiteral("    PaddingLength: %1").arg(paddingLength()),
        QStringLiteral("    md5: ") + md5,
        QStringLiteral("    Header Valid: ") + QLatin1String(boolText(_headerValid)),
    }.join(QLatin1Char('\n'));
}
