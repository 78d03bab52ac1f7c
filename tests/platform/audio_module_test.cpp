// The audio module: Qt Multimedia (and the sound server's client library it links) is mapped only once a
// recording or playback needs it, not when the recorder and the player are made (the program makes them at
// start); a module that cannot be loaded leaves a computer without audio and one error line; and the program
// itself does not link Qt Multimedia.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/audio_module.h"
#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/logger.h"
#include "platform/scheduler.h"
#include "platform/wav_writer.h"

namespace {
const QStringList kAudioLibraries{QStringLiteral("libQt6Multimedia.so"), QStringLiteral("libpulse.so"),
                                  QStringLiteral("libcorvane_audio.so")};

QString maps() {
    QFile f(QStringLiteral("/proc/self/maps"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The file of a library this process has mapped, by the start of its name.
QString mappedFile(const QString& name) {
    const auto m = QRegularExpression(QStringLiteral("(/\\S*/%1\\S*)").arg(QRegularExpression::escape(name)))
                       .match(maps());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString ldd(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("ldd"), {file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

TEST(AudioModule, QtMultimediaIsMappedOnlyOnceTheRecorderIsUsed) {
    for (const QString& lib : kAudioLibraries) EXPECT_TRUE(mappedFile(lib).isEmpty()) << "at start: " << lib.toStdString();
    QtAudioRecorder recorder;
    QtAudioPlayer player;
    for (const QString& lib : kAudioLibraries)
        EXPECT_TRUE(mappedFile(lib).isEmpty()) << "made, not used: " << lib.toStdString();
    recorder.listInputDevices();
    for (const QString& lib : kAudioLibraries)
        EXPECT_FALSE(mappedFile(lib).isEmpty()) << "after listing the inputs: " << lib.toStdString();
    // The module found is the one beside this program, not a copy found elsewhere.
    EXPECT_EQ(mappedFile(QStringLiteral("libcorvane_audio.so")),
              QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/libcorvane_audio.so"))
                  .canonicalFilePath());
}

TEST(AudioModule, WithoutAModuleTheComputerHasNoAudioAndOneErrorSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("libtext.so")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    // A file the player would play, given audio.
    const QByteArray wavBytes = WavFile::header(WavFormat{}, 4) + QByteArray(4, '\1');
    ASSERT_TRUE(WavFile::parse(wavBytes));
    const QString wav = dir.filePath(QStringLiteral("take.wav"));
    QFile wavFile(wav);
    ASSERT_TRUE(wavFile.open(QIODevice::WriteOnly));
    wavFile.write(wavBytes);
    wavFile.close();
    const QString core = mappedFile(QStringLiteral("libQt6Core.so"));
    ASSERT_FALSE(core.isEmpty());

    const struct {
        const char* what;
        QString path;
    } rows[] = {
        {"nothing at the path", dir.filePath(QStringLiteral("missing/libcorvane_audio.so"))},
        {"a file that is no library", text.fileName()},
        {"a library without the factory", core},
    };
    const Logger::Level saved = logger().threshold();
    logger().setThreshold(Logger::Level::debug);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScopedFakeScheduler clock;
        AudioModule module({row.path});
        testing::internal::CaptureStderr();
        QtAudioRecorder recorder(module);
        QtAudioPlayer player(module);
        EXPECT_FALSE(recorder.audioAvailable());
        EXPECT_TRUE(recorder.listInputDevices().empty());
        RecordConfig config;
        config.deviceId = QStringLiteral("default");
        const QString take = dir.filePath(QStringLiteral("new.wav"));
        EXPECT_EQ(recorder.start(config, take), RecorderStart::inputFailed);
        EXPECT_FALSE(recorder.stop());
        EXPECT_FALSE(QFileInfo::exists(take));
        bool completed = false;
        player.addListener([&](PlayerProcessingState s) { completed |= s == PlayerProcessingState::completed; });
        EXPECT_FALSE(player.setFilePath(wav));
        EXPECT_EQ(player.processingState(), PlayerProcessingState::idle);
        player.play();
        clock->runPending();
        EXPECT_TRUE(completed) << "playing completes at once";
        EXPECT_TRUE(recorder.listInputDevices().empty());
        const QStringList lines = QString::fromUtf8(testing::internal::GetCapturedStderr()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral(" ERROR "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(row.path)) << lines[0].toStdString();
    }
    logger().setThreshold(saved);
}

// The whole set of libraries the program loads at start (its dynamic section and those of the libraries it
// links, the layers' in a build with shared layers) holds no Qt Multimedia and no sound-server client; the
// module holds them.
TEST(AudioModule, TheProgramDoesNotLinkQtMultimediaTheModuleDoes) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    const QString program = ldd(dir + QStringLiteral("/corvane-engine"));
    ASSERT_TRUE(program.contains(QStringLiteral("libQt6Widgets.so"))) << program.toStdString();
    EXPECT_FALSE(program.contains(QStringLiteral("libQt6Multimedia"))) << program.toStdString();
    EXPECT_FALSE(program.contains(QStringLiteral("libpulse"))) << program.toStdString();
    const QString module = ldd(dir + QStringLiteral("/libcorvane_audio.so"));
    EXPECT_TRUE(module.contains(QStringLiteral("libQt6Multimedia.so"))) << module.toStdString();
    EXPECT_FALSE(module.contains(QStringLiteral("libcorvane_"))) << "links no layer: " << module.toStdString();
}
