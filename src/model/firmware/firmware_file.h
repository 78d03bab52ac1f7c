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

class FirmwareFile {
public:
    // Reads a file opened for reading (random access). Only the header and the present slots are read,
    // each with one positioning and one read. Fails with FirmwareFileError: "Invalid Magic!", "Unknown File
    // Version!", "Unknown type: N", or "Data read error" (file shorter than its header or than a slot, a
    // slot's image unreadable or naming another target than its slot).
    static FirmwareFile read(QIODevice& file);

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

    // The image of that target, or null.
    const FirmwareImage* getImage(TargetType target) const;
    bool hasFirmwareForTx() const;
    bool hasFirmwareForRx() const;

    // Diagnostic-log text: file version, forced, system version, header validity and every slot.
    QString toString() const;

private:
    FirmwareFile() = default;

    Model _model = Model::tkvrm20;
    Region _region = Region::common;
    bool _forced = false;
    int _systemVersion = 0;
    std::map<TargetType, FirmwareImage> _images;
    bool _headerValid = false;
};
