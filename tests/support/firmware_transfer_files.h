#pragma once
// Firmware containers for the transfer tests, whose digest fields are the real MD5 of each payload (so the
// virtual devices' check passes), built on the fixture writer of firmware_fixtures.h.
#include <QByteArray>
#include <QString>

#include "model/firmware/firmware_file.h"
#include "support/firmware_fixtures.h"

namespace fwtx {

// The slot with bytes 8..23 set to the MD5 of its payload and the image checksum made right again.
QByteArray withRealMd5(QByteArray slot);
// One image slot with a real digest; payload bytes count up from seed.
QByteArray slot(int type, const QByteArray& version, int payloadLength, int padding = 0, std::uint32_t extended = 0,
                char seed = 1);
FirmwareFile parse(const QByteArray& bytes);

// TK-VRM40, eight images: NXP 205 (120 bytes), SkyWorks 110 (64), MCU 462 (40), SkyWorks 111 (30), Intelligo
// 0000002A (50), DSP 102 (1000 bytes and 300 of padding), HDMI 0001A2B4 (90 and 2 of padding), Bluetooth 103
// (70). forced sets the header's forced flag.
QByteArray vrm40File(bool forced);
// TK-VRM40, not forced, both parts, each image newer than the virtual devices' versions except the MCU: NXP
// 306, SkyWorks 202, DSP 045 (600 + 20), HDMI 00010204, Bluetooth 008 for the virtual TK-VRM40; SkyWorks 107,
// Intelligo 02030406 (50 + 6) for the USB neck speaker; MCU 115, newer than the MCU 112 of the neck speaker
// that the TK-VRM40 knows by radio but not than the USB neck speaker's 118, so it goes nowhere.
QByteArray twoDeviceFile();
// TK-VRM20 common, the three neck-speaker images: MCU 463 (80), SkyWorks 120 (60), Intelligo 0000003A (45 + 5).
QByteArray neckspeakerFile();
// A TK-VRM20 common file of one DSP image (version 102) of `payload` bytes and `padding` bytes.
QByteArray oneImageFile(int payload, int padding = 0, bool forced = true);

}  // namespace fwtx
