// The real audio path against the headless PulseAudio of the test environment: a tone plays on the virtual
// speaker while QtAudioRecorder records the remapped monitor input into our WAV writer; the file holds the
// tone, and QtAudioPlayer plays the file to its end.
#include <cmath>
#include <iostream>

#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/wav_writer.h"
#include "support/real_audio.h"

namespace {

constexpr double kToneHz = 1000.0;
constexpr int kRate = 44100;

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

    real_audio::TonePlayer speaker(kToneHz, 12000, kRate);
    speaker.start();
    ASSERT_EQ(speaker.error(), QAudio::NoError);
    // Record only once the tone is audible at the input, however long this machine's sink takes.
    const auto probe = real_audio::waitUntilInputHears(real_audio::inputNamed(QStringLiteral("CorvaneMic")), 0.05, 30000);
    ASSERT_TRUE(probe.heard) << "the tone never reached the input: loudest level " << probe.level << " in "
                             << probe.waitedMs << " ms; " << speaker.report().toStdString();
    std::cout << "[ audio    ] tone heard at the input after " << probe.waitedMs << " ms (level " << probe.level
              << "); " << speaker.report().toStdString() << std::endl;

    RecordConfig config;
    config.deviceId = input->id;
    ASSERT_EQ(recorder.start(config, path), RecorderStart::running);
    // A loaded machine may take a while to deliver the stream's first block; count from there.
    // Count the take by what arrived, not by the clock: a loaded machine delivers late.
    const qint64 takeBytes = qint64(kRate) * 4 * 3 / 2;
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.recordedBytes() >= takeBytes; }, 20000))
        << "the input delivered " << recorder.recordedBytes() << " of " << takeBytes << " bytes";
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return completed; }, 10000));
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

    // Larger than a take can be: refused, however valid its chunks.
    QByteArray big = WavFile::header(f, quint32(WavFile::maxFileBytes));
    big.resize(WavFile::maxFileBytes, '\0');
    EXPECT_TRUE(WavFile::parse(big));
    big.append('\0');
    EXPECT_FALSE(WavFile::parse(big));
}
