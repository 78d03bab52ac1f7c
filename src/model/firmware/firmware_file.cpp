#include "model/firmware/firmware_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include <QFile>
#include <QIODevice>
#include <QPointer>

#include "model/product_identity.h"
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
    // The second byte is the product's firmware file code (the product table's).
    const ProductIdentity* product = nullptr;
    for (const ProductIdentity& p : productIdentities())
        if (p.firmwareFileCode == quint8(first[1])) product = &p;
    if (!product) throw FirmwareFileError("Unknown File Version!");
    FileHeader h;
    h.model = product->model;
    h.region = product->region;
    // The TK-VRM20's header is 32 bytes, the later models' 64.
    h.length = product->model == Model::tkvrm20 ? 32 : 64;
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

// The image of a slot; its type byte must name the slot's target, since that byte picks the chip flashed. An
// image without payload has nothing to flash: the file is refused.
FirmwareImage imageForSlot(const QByteArray& bytes, TargetType slot) {
    FirmwareImage image(bytes);
    if (image.type() != slot) throw FirmwareFileError("Data read error");
    if (image.length() == 0) throw FirmwareFileRefused(QStringLiteral("Empty image: %1").arg(::toString(slot)));
    return image;
}

// A file that holds no image at all updates nothing; it is refused rather than taken as "up to date".
void refuseWithoutImages(bool none) {
    if (none) throw FirmwareFileRefused("No image in the file");
}

}  // namespace

// Reads the present slots of a file in bounded steps. The constructor reads the header and checks every slot
// length against the file and the limits, so nothing large is allocated or read for a file that cannot be used.
class FirmwareFileReader {
public:
    explicit FirmwareFileReader(QIODevice& file) : _file(file) {
        if (!file.isOpen() || !file.isReadable() || file.isSequential() || !file.seek(0))
            throw FirmwareFileError("Data read error");
        const qint64 size = file.size();
        _first = file.read(64);
        _header = parseFileHeader(_first);
        qint64 position = _header.length;
        const auto slots = slotsFor(_header.model);
        for (size_t i = 0; i < slots.size(); ++i) {
            const qint64 length = slotLength(_first, i);
            if (length == 0) continue;
            if (length > size - position) throw FirmwareFileRefused("Data read error");
            if (length > NetworkSettings::kMaxImageSlotBytes)
                throw FirmwareFileRefused(QStringLiteral("Image too large: %1 bytes").arg(length));
            _slots.push_back({slots[i], position, length});
            position += length;
        }
        if (size > NetworkSettings::kMaxImageBytes)
            throw FirmwareFileRefused(QStringLiteral("File too large: %1 bytes").arg(size));
        refuseWithoutImages(_slots.empty());
    }

    // Reads at most budget bytes; true once every slot is read and parsed.
    bool step(qint64 budget) {
        while (_next < _slots.size()) {
            const Slot& slot = _slots[_next];
            if (_filled == 0) {
                if (!_file.seek(slot.position)) throw FirmwareFileError("Data read error");
                _bytes = QByteArray(slot.length, Qt::Uninitialized);
            }
            const qint64 want = std::min(slot.length - _filled, budget);
            if (want <= 0) return false;
            if (_file.read(_bytes.data() + _filled, want) != want) throw FirmwareFileError("Data read error");
            _filled += want;
            budget -= want;
            if (_filled < slot.length) return false;
            _out._images.emplace(slot.target, imageForSlot(_bytes, slot.target));
            _bytes = QByteArray();
            _filled = 0;
            ++_next;
        }
        return true;
    }

    FirmwareFile take() {
        _out._model = _header.model;
        _out._region = _header.region;
        _out._forced = _header.forced;
        _out._systemVersion = _header.systemVersion;
        _out._headerValid = headerChecksumValid(_first, _header.length);
        return std::move(_out);
    }

private:
    struct Slot {
        TargetType target;
        qint64 position;
        qint64 length;
    };
    QIODevice& _file;
    QByteArray _first;
    FileHeader _header;
    std::vector<Slot> _slots;
    size_t _next = 0;
    QByteArray _bytes;  // the slot being read
    qint64 _filled = 0;
    FirmwareFile _out;
};

FirmwareFile FirmwareFile::read(QIODevice& file) {
    FirmwareFileReader reader(file);
    while (!reader.step(kReadStepBytes)) {
    }
    return reader.take();
}

namespace {

struct FileReadJob {
    explicit FileReadJob(const QString& path) : file(path) {}
    QFile file;
    std::optional<FirmwareFileReader> reader;
    QObject* context = nullptr;
    FirmwareFile::ReadCallback done;
};

void failRead(const std::shared_ptr<FileReadJob>& job, const QString& error, bool refused) {
    job->reader.reset();
    job->file.close();
    job->done({std::nullopt, error, refused});
}

// Runs fn; a failure ends the job (a refusal as such). False when it failed.
template <class Fn>
bool readGuarded(const std::shared_ptr<FileReadJob>& job, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const FirmwareFileRefused& e) {
        failRead(job, e.text(), true);
    } catch (const std::exception& e) {
        failRead(job, QString::fromUtf8(e.what()), false);
    }
    return false;
}

// Opens path for reading only when it is a regular file: a FIFO, a device or a folder is refused before the open,
// and the open does not wait (a path swapped for a FIFO after the check still opens at once and is refused then).
// The descriptor, or -1 with the reason.
int openRegularFile(const QString& path, QString* whyNot) {
    const QByteArray name = QFile::encodeName(path);
    const auto notRegular = [whyNot] { *whyNot = QStringLiteral("Not a regular file"); };
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        *whyNot = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        notRegular();
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *whyNot = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        notRegular();
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never wait; the flag is dropped so they behave as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// One step of the read; the next one on a later turn (the job lives in the task).
void stepFileRead(const std::shared_ptr<FileReadJob>& job) {
    std::optional<FirmwareFile> file;
    bool finished = false;
    if (!readGuarded(job, [&] {
            finished = job->reader->step(FirmwareFile::kReadStepBytes);
            if (finished) file = job->reader->take();
        }))
        return;
    if (!finished) {
        scheduler().nextTurn(job->context, [job] { stepFileRead(job); });
        return;
    }
    job->reader.reset();
    job->file.close();
    job->done({std::move(file), {}, false});
}

}  // namespace

void FirmwareFile::readFile(const QString& path, QObject* context, ReadCallback done) {
    auto job = std::make_shared<FileReadJob>(path);
    job->context = context;
    job->done = std::move(done);
    QString whyNot;
    const int fd = openRegularFile(path, &whyNot);
    if (fd < 0 || !job->file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            whyNot = job->file.errorString();
            ::close(fd);
        }
        failRead(job, whyNot, false);
        return;
    }
    if (!readGuarded(job, [&] { job->reader.emplace(job->file); })) return;
    stepFileRead(job);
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
        if (length > NetworkSettings::kMaxImageSlotBytes)
            throw FirmwareFileRefused(QStringLiteral("Image too large: %1 bytes").arg(length));
        out._images.emplace(slots[i], imageForSlot(body.mid(position, length), slots[i]));
        position += length;
    }
    refuseWithoutImages(out._images.empty());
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

bool FirmwareFile::checksumsValid() const {
    return _headerValid &&
           std::all_of(_images.begin(), _images.end(), [](const auto& entry) { return entry.second.headerValid(); });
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
