#pragma once
// Firmware image containers built byte by byte for the tests: a writer for images and files, and the named
// fixtures the readers are tested on (valid, empty, malformed, truncated, bad checksum, type mismatch,
// oversized). writeFirmwareFixtures() puts them as .bin files into a folder.
#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

namespace fwfix {

struct ImageFields {
    int type = 0;                         // image byte 0
    QByteArray version = "104";           // bytes 1..3
    std::uint32_t extendedVersion = 0;    // bytes 24..27
    QByteArray payload = {};              // the payload; its size is the length field unless overridden
    int padding = 0;                      // bytes after the payload
    std::optional<std::uint32_t> lengthField = std::nullopt;
    bool badChecksum = false;
    std::uint8_t md5Seed = 0x10;          // md5 field = seed, seed+1, ...
};

// One slot: the 32-byte image header, payload and padding.
QByteArray image(const ImageFields& fields);

struct FileFields {
    int fileVersion = 3;                  // 1..5 (any byte for the malformed ones)
    int magic = 0x50;
    bool forced = false;
    int systemVersion = 7;
    std::vector<QByteArray> slots = {};   // per slot in slot order; empty = length 0
    std::vector<std::optional<std::uint32_t>> lengthFields = {};  // overrides per slot
    bool badChecksum = false;
    int headerLength = 0;                 // 0: by the file version (32 for 1, else 64)
    int slotCount = 0;                    // 0: by the file version (8 for 2, else 6)
};

// The header followed by the slots back to back.
QByteArray file(const FileFields& fields);

// Named fixtures.
QByteArray validVrm40();        // eight images, 300 bytes of padding on DSP, hex versions on HDMI and Intelligo
QByteArray emptyVrm20();        // 32 bytes, every slot length 0 (valid checksum): no image at all
QByteArray vrm20Sample();       // TK-VRM20: MCU and DSP images
QByteArray vrm20xSample();      // TK-VRM20X Lumenfall, forced: NXP and Intelligo images (Intelligo checksum wrong)
QByteArray vrm20xSampleIntact();  // the same with every checksum right: a file an update may use
QByteArray badMagic();
QByteArray unknownVersion();
QByteArray unknownImageType();
QByteArray truncatedVrm20x();   // one 132-byte image lacking its last byte
QByteArray badChecksums();      // header and image checksums wrong, otherwise valid
QByteArray typeMismatch();      // a DSP image in the NXP slot
QByteArray oversizedLength();   // a slot length of 0xFFFFFFF0
QByteArray payloadPastSlot();   // a payload length longer than its slot
QByteArray shortSlot();         // a slot of 20 bytes, less than an image header
QByteArray shortHeader();       // 40 bytes of a 64-byte header
QByteArray badUtf8Version();
QByteArray emptyDspImage();     // TK-VRM20: the DSP slot holds only its 32-byte image header (payload length 0)

// Writes every named fixture as <name>.bin into dir (created when missing); returns false on a write error.
bool writeFirmwareFixtures(const QString& dir);

// Writes a container of any size without holding it: the header with these slot lengths (0 = no image), at
// each present slot an image header of the slot's own target whose payload fills the slot, and zeros up to
// fileSize (default: the end of the last slot), left sparse on the disk. False on a write error.
bool writeSparseContainer(const QString& path, int fileVersion, const std::vector<std::uint32_t>& slotLengths,
                          qint64 fileSize = -1);

}  // namespace fwfix
