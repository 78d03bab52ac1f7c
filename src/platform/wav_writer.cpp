/*
 * Builds and parses WAV bytes in memory, and streams a recording to disk through an AtomicFile.
 * The writer first puts down a header for zero data bytes, appends samples as writeData() receives
 * them, and overwrites that header in close() before committing. This works because the header's
 * length does not depend on the data size. isOurRecording() recognises such a file by the marker
 * that infoChunk() places ahead of the samples.
 */
#include "platform/wav_writer.h"

#include <QtEndian>

#include "platform/logger.h"

namespace {
void putU32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void putU16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
quint32 u32At(const QByteArray& b, qsizetype i) { return qFromLittleEndian<quint32>(b.constData() + i); }
quint16 u16At(const QByteArray& b, qsizetype i) { return qFromLittleEndian<quint16>(b.constData() + i); }

QByteArray infoChunk() {
    QByteArray text = WavFile::softwareMarker();
    text.append('\0');
    // The 30-character marker and its NUL make 31 bytes, padded to 32, so the chunk that follows
    // starts at an even offset.
    if (text.size() % 2) text.append('\0');
    QByteArray chunk("LIST");
    // Counts "INFO", the ISFT header and the text, 4 + 8 + 32 = 44, but not the LIST header's own
    // 8 bytes.
    putU32(chunk, static_cast<quint32>(4 + 8 + text.size()));
    chunk.append("INFO");
    chunk.append("ISFT");
    putU32(chunk, static_cast<quint32>(text.size()));
    chunk.append(text);
    return chunk;
}
}  // namespace

QByteArray WavFile::softwareMarker() { return QByteArrayLiteral("CORVANE Engine microphone test"); }

QByteArray WavFile::header(const WavFormat& f, quint32 dataBytes) {
    const QByteArray info = infoChunk();
    const quint16 blockAlign = static_cast<quint16>(f.channels * f.bitsPerSample / 8);
    QByteArray h("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for fmt, 52 for the INFO
    // chunk and 8 for the data header give 88 plus the data, in a header of 96 bytes.
    putU32(h, static_cast<quint32>(4 + (8 + 16) + info.size() + 8) + dataBytes);
    h.append("WAVE");
    h.append("fmt ");
    putU32(h, 16);
    putU16(h, f.isFloat ? 3 : 1);
    putU16(h, static_cast<quint16>(f.channels));
    putU32(h, static_cast<quint32>(f.sampleRate));
    // Bytes per second: 44100 Hz in 16-bit stereo has a block of 4 bytes, so 176400.
    putU32(h, static_cast<quint32>(f.sampleRate) * blockAlign);
    putU16(h, blockAlign);
    putU16(h, static_cast<quint16>(f.bitsPerSample));
    h.append(info);
    h.append("data");
    putU32(h, dataBytes);
    return h;
}

std::optional<WavContent> WavFile::parse(const QByteArray& bytes) {
    if (bytes.size() > maxFileBytes) return std::nullopt;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    WavContent out;
    bool haveFormat = false;
    bool haveData = false;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = u32At(bytes, pos + 4);
        const qsizetype body = pos + 8;
        // The loop condition keeps body within the buffer, so this is never negative. The clamp
        // also lets isOurRecording() parse just the start of a long file.
        const qsizetype available = std::min<qint64>(size, bytes.size() - body);
        if (id == "fmt ") {
            if (available < 16) return std::nullopt;
            const quint16 tag = u16At(bytes, body);
            out.format.channels = u16At(bytes, body + 2);
            out.format.sampleRate = static_cast<int>(u32At(bytes, body + 4));
            out.format.bitsPerSample = u16At(bytes, body + 14);
            out.format.isFloat = tag == 3;
            if ((tag != 1 && tag != 3) || out.format.channels < 1 || out.format.sampleRate < 1 ||
                (out.format.bitsPerSample != 8 && out.format.bitsPerSample != 16 && out.format.bitsPerSample != 32))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            out.data = bytes.mid(body, available);
            haveData = true;
        } else if (id == "LIST") {
            if (bytes.mid(body, available).contains(softwareMarker())) out.writtenByUs = true;
        }
        // Chunks are padded to an even size.
        pos = body + static_cast<qsizetype>(size) + (size % 2);
        if (pos < body) break;  // overflow of a hostile size
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return out;
}

std::optional<WavContent> WavFile::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    if (f.size() > maxFileBytes) {
        logger().warning(QStringLiteral("WavFile: %1 has %2 bytes, more than a take (%3)").arg(path).arg(f.size()).arg(maxFileBytes));
        return std::nullopt;
    }
    // One byte over the limit is asked for, so a file that grew after the size check is still
    // refused by parse().
    return parse(f.read(maxFileBytes + 1));
}

bool WavFile::isOurRecording(const QString& path) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    // The marker sits in the header; the first kilobyte is enough.
    const auto parsed = parse(f.read(1024));
    // A file that parses is decided here: a marker lying beyond the first kilobyte is not seen.
    if (parsed) return parsed->writtenByUs;
    // A file too short to hold its data chunk still parses up to the header.
    f.seek(0);
    const QByteArray head = f.read(1024);
    return head.startsWith("RIFF") && head.contains(softwareMarker());
}

WavFileWriter::WavFileWriter(QObject* parent) : QIODevice(parent) {}

WavFileWriter::~WavFileWriter() {
    // An open writer that is destroyed saves its recording; call discard() first to drop it.
    if (isOpen()) close();
}

bool WavFileWriter::open(const QString& path, const WavFormat& format) {
    if (isOpen()) close();
    _format = format;
    _dataBytes = 0;
    _saved = false;
    _writeFailed = false;
    // Private from its creation: a voice recording is nobody else's to read while it exists.
    _file = std::make_unique<AtomicFile>(path, true);
    const QByteArray h = WavFile::header(format, 0);
    // Kept for close(), which needs it to limit the data size.
    _headerBytes = h.size();
    if (!_file->open() || !_file->write(h)) {
        logger().error(QStringLiteral("WavFileWriter: cannot create %1: %2").arg(path, _file->errorString()));
        _file.reset();
        return false;
    }
    // The device opens last, so isOpen() is true only once the file exists with its header.
    return QIODevice::open(QIODevice::WriteOnly);
}

qint64 WavFileWriter::writeData(const char* data, qint64 len) {
    if (_writeFailed || !_file) return -1;
    if (!_file->write(data, len)) {
        // Set before failed() is emitted, so a slot that calls close() saves nothing, and later
        // writes return at the top without a second signal.
        _writeFailed = true;
        // AtomicFile has removed the unfinished file already.
        logger().error(QStringLiteral("WavFileWriter: cannot write %1: %2").arg(_file->path(), _file->errorString()));
        Q_EMIT failed();
        return -1;
    }
    _dataBytes += len;
    return len;
}

void WavFileWriter::discard() {
    if (!isOpen()) return;
    // The base class's close() is called directly because the override would commit the file.
    QIODevice::close();
    _saved = false;
    if (_file) _file->cancel();
    _file.reset();
}

void WavFileWriter::close() {
    if (!isOpen()) return;
    QIODevice::close();
    // Capped so that the RIFF size, which adds most of the header to it, still fits 32 bits; with
    // a 96-byte header the cap is 4294967199.
    const auto size = static_cast<quint32>(std::min<qint64>(_dataBytes, 0xFFFFFFFFLL - _headerBytes));
    const QByteArray h = WavFile::header(_format, size);
    // The order matters: the final header has to be in the file before commit() puts it in place,
    // and a failure at any step skips the rest.
    _saved = !_writeFailed && _file && _file->writeAt(0, h) && _file->commit();
    if (!_saved) logger().error(QStringLiteral("WavFileWriter: recording not saved"));
    _file.reset();
}
