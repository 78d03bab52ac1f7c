#pragma once
// One chip image of a firmware file: a 32-byte image header (type, version, payload length, digest,
// extended version, checksum) followed by the payload and its padding.
#include <array>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "model/firmware/target_type.h"
#include "platform/corvane_error.h"

// A firmware file or image that cannot be read; the message is the fixed error text.
class FirmwareFileError : public CorvaneError {
public:
    using CorvaneError::CorvaneError;
};

class FirmwareImage {
public:
    static constexpr int kHeaderLength = 32;

    // Parses the bytes of one slot. Fails with "Unknown type: " + byte 0 for a type byte outside 0..7 and
    // with "Data read error" for a slot shorter than the image header, a payload length longer than the
    // slot's data or version bytes that are not UTF-8.
    explicit FirmwareImage(const QByteArray& slot);

    TargetType type() const { return _type; }
    const QString& version() const { return _version; }
    // Payload length without padding.
    qint64 length() const { return _length; }
    const std::array<std::uint8_t, 16>& md5() const { return _md5; }
    // Payload followed by padding: image byte 32 to the end of the slot.
    const QByteArray& data() const { return _data; }
    bool headerValid() const { return _headerValid; }

    qint64 paddingLength() const { return _data.size() - _length; }
    // The first three bytes of the UTF-8 form of the version text (the start command's version bytes).
    std::array<std::uint8_t, 3> getVersionArray() const;

    // Diagnostic-log lines: Type, Version, Length, PaddingLength, md5, Header Valid.
    QString toString() const;

private:
    TargetType _type = TargetType::txnxp;
    QString _version;
    qint64 _length = 0;
    std::array<std::uint8_t, 16> _md5{};
    QByteArray _data;
    bool _headerValid = false;
};
