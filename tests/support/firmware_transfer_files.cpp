/*
 * Builds complete firmware containers in memory from fixed sets of image slots. The file builders
 * fill a field set with the output of slot(), which makes a payload and passes the finished image
 * through withRealMd5(), then let the fixture writer assemble the container.
 */
#include "support/firmware_transfer_files.h"

#include <QCryptographicHash>

namespace fwtx {

// Expects a 32-byte header before the payload; shorter input, such as an empty slot, comes back
// unchanged. The payload length is read big-endian from bytes 4 to 7, so 00 00 03 E8 means 1000.
QByteArray withRealMd5(QByteArray b) {
    if (b.size() < 32) return b;
    const quint32 length = (quint32(quint8(b[4])) << 24) | (quint32(quint8(b[5])) << 16) |
                           (quint32(quint8(b[6])) << 8) | quint32(quint8(b[7]));
    // Padding after the payload stays outside the digest.
    const QByteArray digest = QCryptographicHash::hash(b.mid(32, length), QCryptographicHash::Md5);
    for (int i = 0; i < 16; ++i) b[8 + i] = digest[i];
    // Must follow the digest write, because the sum over bytes 0 to 30 includes the digest.
    unsigned sum = 0;
    for (int i = 0; i < 31; ++i) sum += quint8(b[i]);
    b[31] = char(sum & 0xFF);
    return b;
}

QByteArray slot(int type, const QByteArray& version, int payloadLength, int padding, std::uint32_t extended, char seed) {
    QByteArray payload(payloadLength, 0);
    // Steps of 7 wrap at 256: seed 1 gives 1, 8, 15, and 4 at index 37.
    for (int i = 0; i < payloadLength; ++i) payload[i] = char(seed + i * 7);
    return withRealMd5(fwfix::image(
        {.type = type, .version = version, .extendedVersion = extended, .payload = payload, .padding = padding}));
}

FirmwareFile parse(const QByteArray& bytes) { return FirmwareFile::parse(bytes); }

QByteArray vrm40File(bool forced) {
    fwfix::FileFields f;
    f.fileVersion = 2;
    f.forced = forced;
    f.slots = {
        slot(0, "205", 120, 0, 0, 1),
        slot(1, "110", 64, 0, 0, 2),
        slot(2, "462", 40, 0, 0, 3),
        slot(3, "111", 30, 0, 0, 4),
        slot(4, "999", 50, 0, 0x2A, 5),
        slot(5, "102", 1000, 300, 0, 6),
        slot(6, "999", 90, 2, 0x0001A2B4, 7),
        slot(7, "103", 70, 0, 0, 8),
    };
    return fwfix::file(f);
}

QByteArray twoDeviceFile() {
    fwfix::FileFields f;
    f.fileVersion = 2;
    f.slots = {
        slot(0, "306", 120, 0, 0, 21),
        slot(1, "202", 64, 0, 0, 22),
        slot(2, "115", 40, 0, 0, 23),
        slot(3, "107", 30, 0, 0, 24),
        slot(4, "999", 50, 6, 0x02030406, 25),
        slot(5, "045", 600, 20, 0, 26),
        slot(6, "999", 90, 2, 0x00010204, 27),
        slot(7, "008", 70, 0, 0, 28),
    };
    return fwfix::file(f);
}

QByteArray neckspeakerFile() {
    fwfix::FileFields f;
    f.fileVersion = 1;
    // Empty entries keep each image at the index equal to its type.
    f.slots = {{}, {}, slot(2, "463", 80, 0, 0, 9), slot(3, "120", 60, 0, 0, 10), slot(4, "999", 45, 5, 0x3A, 11), {}};
    return fwfix::file(f);
}

QByteArray oneImageFile(int payload, int padding, bool forced) {
    fwfix::FileFields f;
    f.fileVersion = 1;
    f.forced = forced;
    f.slots = {{}, {}, {}, {}, {}, slot(5, "102", payload, padding)};
    return fwfix::file(f);
}

}  // namespace fwtx
