#pragma once
// A firmware image file: the chip images of one model and edition behind a 32- or 64-byte header. Read
// from a file the user picked or from a downloaded body; only ever read, never written.
#include <functional>
#include <map>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "model/firmware/firmware_image.h"
#include "model/model_enums.h"

class QIODevice;
class QObject;

// A file whose header does not fit the file or the limits of an image file (a slot past the end of the file,
// an image over NetworkSettings::kMaxImageSlotBytes, a file over NetworkSettings::kMaxImageBytes): refused
// from its header, before any slot is read. A file with no image at all, or with an image whose payload length
// is 0, is refused too: there is nothing to flash from it.
class FirmwareFileRefused : public FirmwareFileError {
public:
    using FirmwareFileError::FirmwareFileError;
};

struct FirmwareFileReadResult;

class FirmwareFile {
public:
    // What one read of a file from disk takes at most before the event loop turns again.
    static constexpr qint64 kReadStepBytes = 1024 * 1024;

    // Reads a file opened for reading (random access). The header is read and its slot lengths checked against
    // the file and the limits first (FirmwareFileRefused: "Data read error" for a slot past the end, "Image too
    // large: N bytes", "File too large: N bytes"); then only the present slots are read, each from one
    // positioning, in reads of at most kReadStepBytes. Fails with FirmwareFileError otherwise: "Invalid
    // Magic!", "Unknown File Version!", "Unknown type: N", or "Data read error" (file shorter than its header
    // or than a slot, a slot's image unreadable or naming another target than its slot).
    static FirmwareFile read(QIODevice& file);

    using ReadResult = FirmwareFileReadResult;
    using ReadCallback = std::function<void(const ReadResult& result)>;
    // Opens and reads the file at path as read() does, in steps. Only a regular file is opened (checked before
    // the open, and the open never waits); anything else (a FIFO, a device, a folder) fails as a file that
    // cannot be read. Then the header and its checks and the first kReadStepBytes at once, then at most
    // kReadStepBytes on each later turn of the event loop, so no file holds the window for long. done runs once: before readFile returns when the file is done within the
    // first step (a small file, or one refused from its header), else on a later turn, not when context is
    // gone.
    static void readFile(const QString& path, QObject* context, ReadCallback done);

    // Parses a downloaded body. As read(), except that a body ending inside a slot fails with
    // "Data read error. " + the slot length + ", " + the bytes left from the slot's position.
    static FirmwareFile parse(const QByteArray& body);

    // Fetches the file by HTTPS GET (inactivity time-out from the network settings) and parses the body.
    // done gets the file, or none and the error: "Download Fail" for a status other than 200, the request's
    // error for a failed request, or the parse error. Only https addresses are fetched. done runs on a later
    // turn of the event loop, not when context is gone.
    using DownloadCallback = std::function<void(const std::optional<FirmwareFile>& file, const QString& error)>;
    static void download(const QUrl& url, QObject* context, DownloadCallback done);

    Model model() const { return _model; }
    Region region() const { return _region; }
    // Header byte 2 is not 0: every image is sent whatever the versions.
    bool forced() const { return _forced; }
    int systemVersion() const { return _systemVersion; }
    // One entry per slot whose length is not 0, keyed by the slot's target.
    const std::map<TargetType, FirmwareImage>& images() const { return _images; }
    bool headerValid() const { return _headerValid; }
    // The file's header checksum and every image's own header checksum hold: only then may it be flashed.
    bool checksumsValid() const;

    // The image of that target, or null.
    const FirmwareImage* getImage(TargetType target) const;
    bool hasFirmwareForTx() const;
    bool hasFirmwareForRx() const;

    // Diagnostic-log text: file version, forced, system version, header validity and every slot.
    QString toString() const;

private:
    friend class FirmwareFileReader;
    FirmwareFile() = default;

    Model _model = Model::tkvrm20;
    Region _region = Region::common;
    bool _forced = false;
    int _systemVersion = 0;
    std::map<TargetType, FirmwareImage> _images;
    bool _headerValid = false;
};

// The outcome of FirmwareFile::readFile: the file, or the error text; refused when the header did not fit (the
// file is unusable, not merely unreadable).
struct FirmwareFileReadResult {
    std::optional<FirmwareFile> file;
    QString error;
    bool refused = false;
};
