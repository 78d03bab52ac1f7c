// Feeds arbitrary bytes to the microphone-test recording's reader as a whole file. Parsing never crashes or reads
// outside the bytes; whatever parses has a format the player can take (PCM of 8, 16 or 32 bits or 32-bit float,
// at least one channel and a positive rate) and sample bytes that are part of the input; the same bytes through
// the file reader give the same answer; and a file made of our own header with the parsed format and samples
// parses back to them. At start: a file one byte over the cap is refused, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "platform/logger.h"
#include "platform/wav_writer.h"

namespace {
struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        logger().setThreshold(Logger::Level::off);
        // A file one byte over the cap is refused by both readers, whatever it holds.
        QByteArray big = WavFile::header(WavFormat{}, quint32(WavFile::maxFileBytes)) + QByteArray(64, '\1');
        big.resize(WavFile::maxFileBytes + 1, '\0');
        const QString path = dir.path() + QStringLiteral("/big.wav");
        QFile f(path);
        if (WavFile::parse(big) || !f.open(QIODevice::WriteOnly) || f.write(big) != big.size()) std::abort();
        f.close();
        if (WavFile::read(path) || !WavFile::parse(big.left(WavFile::maxFileBytes))) std::abort();
        QFile::remove(path);
    }
    QCoreApplication* app;
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/corvane-fuzz-XXXXXX")
                                                                 : QDir::tempPath() + QStringLiteral("/corvane-fuzz-XXXXXX")};
};

void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = WavFile::parse(bytes);

    // The file reader answers as the parser does (for one input in sixteen: a file per input is slow).
    std::optional<WavContent> read = parsed;
    if ((qHash(bytes) & 15) == 0) {
        const QString path = env.dir.path() + QStringLiteral("/take.wav");
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
        f.close();
        read = WavFile::read(path);
        check(read.has_value() == parsed.has_value());
    }

    if (parsed) {
        const WavFormat& f = parsed->format;
        check(f.channels >= 1 && f.sampleRate >= 1);
        check(f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 32);
        check(parsed->data.size() <= bytes.size() && bytes.contains(parsed->data));
        check(read->data == parsed->data && read->format == f);

        // Our own header around the same samples reads back as them, marked as ours.
        const QByteArray own = WavFile::header(f, quint32(parsed->data.size())) + parsed->data;
        const auto again = WavFile::parse(own);
        check(again && again->format == f && again->data == parsed->data && again->writtenByUs);
    }

    return 0;
}
