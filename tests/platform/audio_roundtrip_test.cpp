// The real audio path against the headless PulseAudio of the test environment: a tone plays on the virtual
// speaker while QtAudioRecorder records the remapped monitor input into our WAV writer; the file holds the
// tone, and QtAudioPlayer plays the file to its end.
#include <cmath>

#include <QAudioSink>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/wav_writer.h"

namespace {

constexpr double kToneHz = 1000.0;
constexpr int kRate = 44100;

// An endless stereo 16-bit sine.
class ToneSource : public QIODevice {
public:
    ToneSource() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        const qint64 frames = maxlen / 4;
        auto* out = reinterpret_cast<qint16*>(data);
        for (qint64 i = 0; i < frames; ++i) {
            const auto v = static_cast<qint16>(12000 * std::sin(2 * M_PI * kToneHz * double(_n++) / kRate));
            out[2 * i] = v;
            out[2 * i + 1] = v;
        }
        return frames * 4;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 _n = 0;
};

// Relative power of one frequency in the first channel (Goertzel), against the signal's total power.
double toneShare(const WavContent& wav, double hz) {
    if (wav.format.bitsPerSample != 16 || wav.format.isFloat) return 0;
    const auto* s = reinterpret_cast<const qint16*>(wav.data.constData());
    const qint64 frames = wav.data.size() / (2 * wav.format.channels);
    // Skip the start, where the stream may still be settling.
    const qint64 from = std::min<qint64>(frames / 4, wav.format.sampleRate / 4);
    const double w = 2 * M_PI * hz / wav.format.sampleRate;
    double s1 = 0, s2 = 0, total = 0;
    for (qint64 i = from; i < frames; ++i) {
        const double x = s[i * wav.format.channels] / 32768.0;
        total += x * x;
        const double s0 = x + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const qint64 n = frames - from;
    if (n <= 0 || total <= 0) return 0;
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return (2.0 * power / double(n)) / total;
}

std::optional<AudioInputDevice> testInput(QtAudioRecorder& recorder) {
    for (const auto& d : recorder.listInputDevices())
        if (d.label.toUpper().contains(QStringLiteral("CORVANEMIC"))) return d;
    return std::nullopt;
}

}  // namespace

TEST(AudioRoundTrip, RecordsTheToneAndPlaysItBack) {
    QtAudioRecorder recorder;
    const auto input = testInput(recorder);
    if (!input) GTEST_SKIP() << "no CorvaneMic input: run under scripts/test-env.sh with PulseAudio";

    QTemporaryDir dir;
    const QString path = dir.path() + "/take.wav";

    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink speaker(QMediaDevices::defaultAudioOutput(), format);
    ToneSource tone;
    speaker.start(&tone);
    ASSERT_EQ(speaker.error(), QAudio::NoError);
    QTest::qWait(500);  // the null sink's monitor carries the tone once the stream runs

    RecordConfig config;
    config.deviceId = input->id;
    ASSERT_TRUE(recorder.start(config, path));
    // A loaded machine may take a while to deliver the stream's first block; count from there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.recordedBytes() > 0; }, 5000)) << "the input delivers audio";
    QTest::qWait(1500);
    recorder.stop();
    speaker.stop();

    ASSERT_TRUE(QFile::exists(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto wav = WavFile::parse(f.readAll());
    ASSERT_TRUE(wav);
    EXPECT_TRUE(wav->writtenByUs);
    EXPECT_TRUE(WavFile::isOurRecording(path));
    EXPECT_EQ(wav->format.sampleRate, kRate);
    EXPECT_EQ(wav->format.channels, 2);
    const double seconds = double(wav->data.size()) / (wav->format.sampleRate * wav->format.channels * 2);
    EXPECT_GT(seconds, 0.8) << "about 1.5 s were recorded";
    const double share = toneShare(*wav, kToneHz);
    // Another test may play into the same virtual speaker at the same time; the tone still dominates.
    EXPECT_GT(share, 0.3) << "the recording holds the 1 kHz tone (share " << share << ")";
    EXPECT_LT(toneShare(*wav, 3100.0), 0.05) << "and not some other frequency";

    QtAudioPlayer player;
    bool completed = false;
    player.addListener([&](PlayerProcessingState s) {
        if (s == PlayerProcessingState::completed) completed = true;
    });
    ASSERT_TRUE(player.setFilePath(path));
    QElapsedTimer timer;
    timer.start();
    player.play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return completed; }, 15000)) << "the player reports the end";
    EXPECT_GT(timer.elapsed(), qint64(seconds * 1000 * 0.6)) << "it played the file, not nothing";
}

TEST(AudioRoundTrip, UnplayableFileCompletesAtOnce) {
    QtAudioPlayer player;
    bool completed = false;
    player.addListener([&](PlayerProcessingState s) {
        if (s == PlayerProcessingState::completed) completed = true;
    });
    EXPECT_FALSE(player.setFilePath(QString()));
    player.play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return completed; }, 2000));
}

TEST(WavFile, HeaderRoundTripAndHostileSizes) {
    const WavFormat f{22050, 1, 16, false};
    QByteArray bytes = WavFile::header(f, 6) + QByteArray("\x01\x00\x02\x00\x03\x00", 6);
    auto parsed = WavFile::parse(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->format, f);
    EXPECT_EQ(parsed->data.size(), 6);
    EXPECT_TRUE(parsed->writtenByUs);

    // A data chunk claiming more than is there gives what is there.
    QByteArray truncated = WavFile::header(f, 1000) + QByteArray(10, '\0');
    ASSERT_TRUE(WavFile::parse(truncated));
    EXPECT_EQ(WavFile::parse(truncated)->data.size(), 10);

    for (const QByteArray& bad : {QByteArray(), QByteArray("RIFF"), QByteArray("RIFF\xff\xff\xff\xffWAVEfmt \xff\xff\xff\xff"),
                                  QByteArray("not a wav file at all, just text")})
        EXPECT_FALSE(WavFile::parse(bad));
}
