#pragma once
// A small WAV (RIFF) writer and reader for PCM and 32-bit float audio. Every file this application writes
// carries an INFO chunk naming the application, so it can tell its own recording from a user's file of the
// same name.
#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include "platform/atomic_file.h"

struct WavFormat {
    int sampleRate = 44100;
    int channels = 2;
    int bitsPerSample = 16;
    bool isFloat = false;
    bool operator==(const WavFormat&) const = default;
};

struct WavContent {
    WavFormat format;
    QByteArray data;        // the sample bytes of the data chunk
    bool writtenByUs = false;  // carries our INFO marker
};

class WavFile {
public:
    // The longest take the microphone test records, at the rate and channel count it asks for.
    static constexpr int maxTakeMilliseconds = 10000;
    static constexpr int takeSampleRate = 44100;
    static constexpr int takeChannels = 2;
    // The largest file the reader takes: the longest take and a second more (for the stop to land), in the
    // widest sample it knows (32 bits, so a device that records floats at 48 kHz still fits), with 4 KB for
    // the header chunks. A larger file is not a take of ours and is refused before it is read whole.
    static constexpr qint64 maxFileBytes =
        qint64(maxTakeMilliseconds + 1000) * takeSampleRate / 1000 * takeChannels * 4 + 4096;

    // The software name written into (and looked for in) the INFO chunk.
    static QByteArray softwareMarker();
    // Header (RIFF, fmt, INFO) for a data chunk of dataBytes; the data chunk's own header ends it.
    static QByteArray header(const WavFormat& format, quint32 dataBytes);
    // Parses a whole file's bytes; nothing when it is not a WAV this reader understands or is larger than
    // maxFileBytes. Chunk sizes are checked against the bytes present (a truncated data chunk gives the bytes
    // that are there).
    static std::optional<WavContent> parse(const QByteArray& bytes);
    // Reads and parses the file at path; nothing when it cannot be read, is larger than maxFileBytes (not
    // read then) or does not parse.
    static std::optional<WavContent> read(const QString& path);
    // True when the file at path exists and is a WAV with our marker.
    static bool isOurRecording(const QString& path);
};

// A write-only device that streams samples into a WAV file and fixes the sizes in its header on close. The
// file is written through AtomicFile: it appears at its path only when closed with every byte written, and a
// failed write ends the recording (failed() is emitted once; the previous file, if any, stays as it was).
class WavFileWriter : public QIODevice {
    Q_OBJECT
public:
    explicit WavFileWriter(QObject* parent = nullptr);
    ~WavFileWriter() override;

    // Creates (or replaces) the file and writes a provisional header.
    bool open(const QString& path, const WavFormat& format);
    // Writes the final sizes and puts the file in place.
    void close() override;
    // Closes without putting the file in place: the unfinished file is removed.
    void discard();
    // Whether the file was put in place whole (false after a failed write, sync or rename).
    bool saved() const { return _saved; }
    bool isSequential() const override { return true; }
    qint64 dataBytes() const { return _dataBytes; }

Q_SIGNALS:
    // A write failed (a full disk, a file-size limit): nothing more is written and close() saves nothing.
    void failed();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    std::unique_ptr<AtomicFile> _file;
    bool _saved = false;
    bool _writeFailed = false;
    WavFormat _format;
    qint64 _dataBytes = 0;
    qint64 _headerBytes = 0;
};
