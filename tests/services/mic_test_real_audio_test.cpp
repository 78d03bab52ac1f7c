// The whole microphone test on real audio: the headless PulseAudio of the test environment offers an input
// labelled like the TK-VRM40's chat input (a remap of the virtual speaker's monitor). A tone plays on the
// virtual speaker while the test records; the take holds the tone, and its playback ends at the player's
// completion, leaving no file in the documents folder.
#include <cmath>
#include <iostream>

#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "model/corvane_model.h"
#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/wav_writer.h"
#include "services/mic_test/audio_services.h"
#include "services/mic_test/mic_test_service.h"
#include "services/mic_test/wav_file_manager.h"
#include "support/real_audio.h"

namespace {
// Root mean square of the first channel of 16-bit samples, after the first quarter second.
double rms(const WavContent& w) {
    if (w.format.bitsPerSample != 16) return 0;
    const auto* s = reinterpret_cast<const qint16*>(w.data.constData());
    const qint64 frames = w.data.size() / (2 * w.format.channels);
    double sum = 0;
    qint64 n = 0;
    for (qint64 i = w.format.sampleRate / 4; i < frames; ++i, ++n) sum += std::pow(s[i * w.format.channels] / 32768.0, 2);
    return n ? std::sqrt(sum / double(n)) : 0;
}
}  // namespace

TEST(MicTestRealAudio, RecordsFromTheChatInputAndPlaysBack) {
    bool labelled = false;
    for (const auto& d : QMediaDevices::audioInputs())
        if (d.description().contains(QStringLiteral("Halvetra TK-VRM40 (Chat)"))) labelled = true;
    if (!labelled) GTEST_SKIP() << "no labelled chat input: run under scripts/test-env.sh with PulseAudio";

    QTemporaryDir documents;
    WavFileManager files;
    files.init(documents.path());
    MicTestService service(std::make_unique<WindowsMacAudioRecordService>(std::make_unique<QtAudioRecorder>(), files),
                           std::make_unique<WindowsMacAudioPlayService>(std::make_unique<QtAudioPlayer>(), files));

    // The tone must be audible at the chat input before the take starts, however long this machine's sink
    // takes to pass it on.
    real_audio::TonePlayer speaker(440.0, 10000);
    speaker.start();
    ASSERT_EQ(speaker.error(), QAudio::NoError);
    const auto probe = real_audio::waitUntilInputHears(real_audio::inputNamed(QStringLiteral("Halvetra TK-VRM40 (Chat)")), 0.05, 30000);
    ASSERT_TRUE(probe.heard) << "the tone never reached the chat input: loudest level " << probe.level << " in "
                             << probe.waitedMs << " ms; " << speaker.report().toStdString();
    std::cout << "[ audio    ] tone heard at the chat input after " << probe.waitedMs << " ms (level " << probe.level
              << "); " << speaker.report().toStdString() << std::endl;

    CorvaneModel record;
    record.model = Model::tkvrm40;
    record.communicationType = CommunicationType::usb;
    std::optional<bool> started;
    service.startRecording(record, [&](bool ok) { started = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.has_value(); }, 15000));
    ASSERT_TRUE(*started);
    // The take is written beside its path and lands whole when the recording ends.
    EXPECT_FALSE(QFile::exists(documents.path() + "/Brennick.wav")) << "a recording in progress is not at its path";
    EXPECT_EQ(QDir(documents.path()).entryList({".Brennick.wav.new-*"}, QDir::Files | QDir::Hidden).size(), 1);
    // A take of a few seconds, counted by the service's own progress, holds the tone well past its start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.value().progressMiliseconds >= 3000; }, 15000))
        << "the recording's progress stalled at " << service.value().progressMiliseconds << " ms";
    service.stop();
    speaker.stop();
    EXPECT_EQ(service.value().stage, ProcessingState::stop);
    EXPECT_GE(service.value().progressMiliseconds, 1000);
    EXPECT_FALSE(QFile::exists(documents.path() + "/Brennick.wav")) << "read into memory and removed";
    ASSERT_TRUE(files.recordedBytes());
    const auto take = WavFile::parse(*files.recordedBytes());
    ASSERT_TRUE(take);
    EXPECT_GT(rms(*take), 0.05) << "the take holds the tone (" << take->data.size() << " bytes; "
                                << speaker.report().toStdString() << ")";

    service.startPlayback();
    EXPECT_EQ(service.value().stage, ProcessingState::playing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.value().stage == ProcessingState::stop; }, 12000));
    EXPECT_LT(service.value().progressMiliseconds, 10000) << "ended by the player's completion, not the 10-s end";
    EXPECT_GT(service.value().progressMiliseconds, 500);
    EXPECT_FALSE(QFile::exists(documents.path() + "/Brennick.wav"));
}
