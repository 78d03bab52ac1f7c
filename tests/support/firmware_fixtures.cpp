/*
 * Builds firmware containers in two layers: image() makes one slot's bytes, and file() puts a
 * header with the slot lengths in front of the slots. Each layer has its own additive checksum
 * over its header alone, so payload bytes can change without upsetting either. The fixtures start
 * from valid defaults and bend one field or cut the result, and the two writers at the end put
 * containers on disk.
 */
#include "support/firmware_fixtures.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "model/product_identity.h"

namespace fwfix {

namespace {

void putBe32(QByteArray& b, qsizetype at, std::uint32_t v) {
    b[at] = char(v >> 24);
    b[at + 1] = char(v >> 16);
    b[at + 2] = char(v >> 8);
    b[at + 3] = char(v);
}

QByteArray payload(int n, char seed) {
    QByteArray p(n, 0);
    for (int i = 0; i < n; ++i) p[i] = char(seed + i);
    return p;
}

}  // namespace

QByteArray image(const ImageFields& s) {
    // Header layout: type in byte 0, version in 1 to 3, big-endian payload length in 4 to 7, md5
    // field in 8 to 23, extended version in 24 to 27, checksum in 31. The md5 field is a counting
    // pattern, not a digest of the payload.
    QByteArray b(32, 0);
    b[0] = char(s.type);
    // A shorter version leaves zero bytes and a longer one is cut to three.
    for (int i = 0; i < 3 && i < s.version.size(); ++i) b[1 + i] = s.version[i];
    putBe32(b, 4, s.lengthField.value_or(std::uint32_t(s.payload.size())));
    for (int i = 0; i < 16; ++i) b[8 + i] = char(s.md5Seed + i);
    putBe32(b, 24, s.extendedVersion);
    // Sum of bytes 0 to 30, modulo 256. With all defaults, the version gives 149 and the md5
    // pattern 376, together 525, so byte 31 is 13, or 14 with badChecksum.
    unsigned sum = 0;
    for (int i = 0; i < 31; ++i) sum += quint8(b[i]);
    b[31] = char((sum + (s.badChecksum ? 1 : 0)) & 0xFF);
    b += s.payload;
    b += QByteArray(s.padding, char(0xFF));
    return b;
}

QByteArray file(const FileFields& s) {
    const int h = s.headerLength ? s.headerLength : (s.fileVersion == 1 ? 32 : 64);
    const int slots = s.slotCount ? s.slotCount : (s.fileVersion == 2 ? 8 : 6);
    QByteArray b(h, 0);
    b[0] = char(s.magic);
    b[1] = char(s.fileVersion);
    b[2] = char(s.forced ? 1 : 0);
    b[3] = char(s.systemVersion);
    for (int i = 0; i < slots; ++i) {
        // A slot's length counts its image header, payload and padding. An override changes only
        // this field, not the bytes that follow the header.
        std::uint32_t len = i < int(s.slots.size()) ? std::uint32_t(s.slots[size_t(i)].size()) : 0;
        if (i < int(s.lengthFields.size()) && s.lengthFields[size_t(i)]) len = *s.lengthFields[size_t(i)];
        // Lengths that don't fit a shortened header are left out.
        if (4 + 4 * i + 3 < h) putBe32(b, 4 + 4 * i, len);
    }
    // Unused header bytes count in the checksum: fill some.
    for (int i = 4 + 4 * slots; i < h - 1; ++i) b[i] = char(0xA0 + i);
    unsigned sum = 0;
    for (int i = 0; i < h - 1; ++i) sum += quint8(b[i]);
    b[h - 1] = char((sum + (s.badChecksum ? 1 : 0)) & 0xFF);
    for (const auto& slot : s.slots) b += slot;
    return b;
}

QByteArray validVrm40() {
    FileFields f;
    f.fileVersion = 2;
    f.systemVersion = 12;
    // Each type equals its slot index. The slots take 72, 56, 48, 40, 44, 352, 44 and 38 bytes,
    // 694 in all, so the file has 758 with its header.
    f.slots = {
        image({.type = 0, .version = "205", .payload = payload(40, 1)}),
        image({.type = 1, .version = "110", .payload = payload(24, 2)}),
        image({.type = 2, .version = "462", .payload = payload(16, 3)}),
        image({.type = 3, .version = "111", .payload = payload(8, 4)}),
        image({.type = 4, .version = "999", .extendedVersion = 0x2A, .payload = payload(12, 5)}),
        image({.type = 5, .version = "102", .payload = payload(20, 6), .padding = 300}),
        image({.type = 6, .version = "999", .extendedVersion = 0x0001A2B4, .payload = payload(10, 7), .padding = 2}),
        image({.type = 7, .version = "103", .payload = payload(6, 8)}),
    };
    return file(f);
}

QByteArray emptyVrm20() { return file({.fileVersion = 1}); }

QByteArray vrm20Sample() {
    FileFields f;
    f.fileVersion = 1;
    f.systemVersion = 3;
    // Empty slots add no bytes: the first image starts at 32 and takes 40, so the second starts at
    // 72.
    f.slots = {{}, {}, image({.type = 2, .version = "462", .payload = payload(4, 1), .padding = 4, .md5Seed = 0xA0}), {}, {},
               image({.type = 5, .version = "102", .payload = payload(3, 2), .md5Seed = 0xF0})};
    return file(f);
}

namespace {
QByteArray vrm20x(bool badIntelligoChecksum) {
    FileFields f;
    f.fileVersion = 4;
    f.forced = true;
    f.systemVersion = 255;
    f.slots = {image({.type = 0, .version = "201", .payload = payload(5, 1), .md5Seed = 0}), {}, {}, {},
               image({.type = 4, .extendedVersion = 0x0001A2B3, .payload = payload(2, 2), .padding = 1,
                      .badChecksum = badIntelligoChecksum})};
    return file(f);
}
}  // namespace

QByteArray vrm20xSample() { return vrm20x(true); }

QByteArray vrm20xSampleIntact() { return vrm20x(false); }

QByteArray badMagic() {
    QByteArray b = emptyVrm20();
    // Changed after the checksum was stored, so the header's sum no longer matches either.
    b[0] = 0x51;
    return b;
}

// A product code no product has: the one above the highest.
QByteArray unknownVersion() {
    // Taken from the product table, so the code stays unknown when products are added.
    int code = 0;
    for (const ProductIdentity& p : productIdentities()) code = std::max(code, p.firmwareFileCode);
    return file({.fileVersion = code + 1, .headerLength = 64});
}

QByteArray unknownImageType() { return file({.fileVersion = 3, .slots = {image({.type = 9, .payload = payload(4, 1)})}}); }

QByteArray truncatedVrm20x() {
    QByteArray b = file({.fileVersion = 3, .slots = {image({.type = 0, .payload = payload(100, 1)})}});
    // The header still promises 132 bytes after its own 64, but 195 of the 196 remain.
    b.chop(1);
    return b;
}

QByteArray badChecksums() {
    return file({.fileVersion = 3, .slots = {image({.type = 0, .payload = payload(4, 1), .badChecksum = true})}, .badChecksum = true});
}

QByteArray typeMismatch() { return file({.fileVersion = 3, .slots = {image({.type = 5, .payload = payload(4, 1)})}}); }

QByteArray oversizedLength() {
    // Only 36 bytes follow the header. Adding the 64-byte header to this length in 32 bits wraps
    // to 48, inside the 100-byte file, so a bounds check needs wider arithmetic.
    return file({.fileVersion = 3, .slots = {image({.type = 0, .payload = payload(4, 1)})}, .lengthFields = {0xFFFFFFF0u}});
}

QByteArray payloadPastSlot() {
    return file({.fileVersion = 3, .slots = {image({.type = 0, .payload = payload(4, 1), .lengthField = 5})}});
}

QByteArray shortSlot() { return file({.fileVersion = 3, .slots = {QByteArray(20, 0)}}); }

// The cut falls after the six slot lengths, which end at byte 27, and before the checksum in byte
// 63.
QByteArray shortHeader() { return file({.fileVersion = 3}).left(40); }

QByteArray badUtf8Version() {
    // The first two bytes of a three-byte UTF-8 sequence; the third version byte stays 0.
    return file({.fileVersion = 3, .slots = {image({.type = 0, .version = QByteArray("\xE3\x81", 2), .payload = payload(4, 1)})}});
}

QByteArray emptyDspImage() {
    return file({.fileVersion = 1, .slots = {{}, {}, {}, {}, {}, image({.type = 5, .version = "102"})}});
}

bool writeFirmwareFixtures(const QString& dir) {
    struct Named {
        const char* name;
        QByteArray (*make)();
    };
    const Named all[] = {{"valid_vrm40", validVrm40},   {"empty_vrm20", emptyVrm20},
                         {"vrm20_sample", vrm20Sample}, {"vrm20x_sample", vrm20xSample},
                         {"bad_magic", badMagic},       {"unknown_version", unknownVersion},
                         {"unknown_image_type", unknownImageType}, {"truncated_vrm20x", truncatedVrm20x},
                         {"bad_checksums", badChecksums}, {"type_mismatch", typeMismatch},
                         {"oversized_length", oversizedLength}, {"payload_past_slot", payloadPastSlot},
                         {"short_slot", shortSlot},     {"short_header", shortHeader},
                         {"bad_utf8_version", badUtf8Version}, {"empty_dsp_image", emptyDspImage}};
    if (!QDir().mkpath(dir)) return false;
    // Stops at the first error and leaves the files already written.
    for (const auto& n : all) {
        QFile f(QDir(dir).filePath(QString::fromLatin1(n.name) + QStringLiteral(".bin")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const QByteArray bytes = n.make();
        if (f.write(bytes) != bytes.size()) return false;
    }
    return true;
}

bool writeSparseContainer(const QString& path, int fileVersion, const std::vector<std::uint32_t>& slotLengths,
                          qint64 fileSize) {
    // With lengths but no slot bytes, file() returns the header alone.
    FileFields fields{.fileVersion = fileVersion};
    for (std::uint32_t length : slotLengths) fields.lengthFields.push_back(length);
    const QByteArray header = file(fields);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(header) != header.size()) return false;
    qint64 position = header.size();
    for (size_t i = 0; i < slotLengths.size(); ++i) {
        const std::uint32_t length = slotLengths[i];
        if (length == 0) continue;
        // A slot of 1000 bytes gets a payload length of 968; one under 32 gets 0 and a header cut
        // to fit.
        const QByteArray head = image({.type = int(i), .lengthField = length >= 32 ? length - 32 : 0});
        if (!f.seek(position) || f.write(head.left(std::min<qint64>(head.size(), length))) < 0) return false;
        position += length;
    }
    // Lengths {1000, 0, 500} under a 64-byte header put images at 64 and 1064 and end the file at
    // 1564.
    return f.resize(fileSize >= 0 ? fileSize : position);
}

}  // namespace fwfix
