// Feeds arbitrary bytes to both firmware-file readers (a downloaded body and a random-access file) and to the
// version-file reader: hostile slot lengths, type bytes, version bytes and JSON never crash or over-allocate,
// and both readers agree on whether a container is readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QBuffer>

#include "model/firmware/firmware_download_info.h"
#include "model/firmware/firmware_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool bodyRead = false;
    try {
        const FirmwareFile f = FirmwareFile::parse(bytes);
        bodyRead = true;
        (void)f.toString();
        for (const auto& [t, image] : f.images()) {
            if (image.paddingLength() < 0 || image.type() != t) std::abort();
            (void)image.getVersionArray();
        }
    } catch (const FirmwareFileError&) {
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    bool fileRead = false;
    try {
        (void)FirmwareFile::read(buffer);
        fileRead = true;
    } catch (const FirmwareFileError&) {
    }
    if (bodyRead != fileRead) std::abort();
    try {
        const auto info = FirmwareDownloadInfo::fromJson(bytes);
        (void)info.isDataValid(Model::tkvrm20x, Region::lumenfall);
        (void)info.isTransmitterNewFirmwareAvailable({info.txnxp.version, info.txskyworks.version, info.txdsp.version,
                                                      info.txhdmi.version, info.txbluetooth.version});
    } catch (const CorvaneError&) {
    }
    return 0;
}
