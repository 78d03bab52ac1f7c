#include "services/mic_test/audio_services.h"

#include <QFile>

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/logger.h"
#include "platform/wav_writer.h"
#include "services/mic_test/wav_file_manager.h"

namespace {
// The longest take the test records.
constexpr int kTakeMilliseconds = 10000;
static_assert(kTakeMilliseconds <= WavFile::maxTakeMilliseconds, "the WAV reader refuses a take this long");
}  // namespace

WindowsMacAudioRecordService::WindowsMacAudioRecordService(std::unique_ptr<AudioRecorder> recorder,
                                                           WavFileManager& files)
    : _recorder(std::move(recorder)), _files(files) {}

WindowsMacAudioRecordService::~WindowsMacAudioRecordService() = default;

qint64 WindowsMacAudioRecordService::takeBytes(const RecordConfig& config) {
    return WavFileManager::takeBytes(config.sampleRate, config.numChannels, kTakeMilliseconds);
}

void WindowsMacAudioRecordService::startRecording(const QString& deviceName, std::function<void(bool)> done) {
    _lastFailure = RecordStartFailure::none;
    auto finish = [&](bool ok, RecordStartFailure why = RecordStartFailure::noInput) {
        _lastFailure = ok ? RecordStartFailure::none : why;
        if (done) done(ok);
    };
    if (!_recorder->hasPermission()) return finish(false);
    // Without the audio module there is no input to find (its loader has logged why).
    if (!_recorder->audioAvailable()) return finish(false, RecordStartFailure::noAudioModule);
    logger().info(QStringLiteral("AudioRecordService: WAV encoder supported: %1")
                      .arg(_recorder->isEncoderSupported(AudioEncoder::wav) ? "yes" : "no"));
    RecordConfig config;
    // The place must have the room for a whole take, measured, not guessed from an empty file.
    const QString path = _files.startRecord(takeBytes(config));
    logger().info(QStringLiteral("AudioRecordService: path \"%1\"").arg(path));
    // No place where the take fits: the recording could not be saved (the input is not at fault).
    if (path.isEmpty()) return finish(false, RecordStartFailure::cannotSave);
    // WavFileManager hands out the path only when it is free or holds our own recording.
    if (QFile::exists(path) && !QFile::remove(path))
        logger().error(QStringLiteral("AudioRecordService: cannot delete %1").arg(path));

    std::optional<AudioInputDevice> chosen;
    for (const AudioInputDevice& d : _recorder->listInputDevices()) {
        logger().info(QStringLiteral("AudioRecordService: input id=%1 label=%2").arg(d.id, d.label));
        if (!chosen && d.label.toUpper().contains(deviceName.toUpper())) chosen = d;
    }
    if (!chosen) {
        logger().error(QStringLiteral("AudioRecordService: no input device matches \"%1\"").arg(deviceName));
        return finish(false);
    }
    config.deviceId = chosen->id;
    const RecorderStart started = _recorder->start(config, path);
    if (started != RecorderStart::running) _files.stopPlayback();  // no half-made file of ours stays behind
    finish(started == RecorderStart::running,
           started == RecorderStart::fileFailed ? RecordStartFailure::cannotSave : RecordStartFailure::noInput);
}

void WindowsMacAudioRecordService::stopRecording(std::function<void()> done) {
    const bool saved = _recorder->stop();
    const bool read = _files.stopRecord();
    _lastTakeKept = saved && read;
    if (done) done();
}

void WindowsMacAudioRecordService::listenFailure(std::function<void()> onFailed) {
    _recorder->setFailureListener(std::move(onFailed));
}

void WindowsMacAudioRecordService::dispose() {
    _recorder->dispose();
    _files.stopPlayback();
}

WindowsMacAudioPlayService::WindowsMacAudioPlayService(std::unique_ptr<AudioPlayer> player, WavFileManager& files)
    : _player(std::move(player)), _files(files) {}

WindowsMacAudioPlayService::~WindowsMacAudioPlayService() = default;

void WindowsMacAudioPlayService::startPlaying(std::function<void()> done) {
    const QString path = _files.startPlayback();
    // A take is held but no place could take its copy: nothing is played, and the caller says so.
    _lastStartFailed = path.isEmpty() && _files.recordedBytes().has_value();
    _player->setFilePath(path);
    _player->stop();
    if (!_lastStartFailed) _player->play();
    if (done) done();
}

void WindowsMacAudioPlayService::stopPlaying(std::function<void()> done) {
    _player->stop();
    _files.stopPlayback();
    if (done) done();
}

void WindowsMacAudioPlayService::listenPlayer(std::function<void()> onCompleted) {
    _player->addListener([onCompleted](PlayerProcessingState s) {
        if (s == PlayerProcessingState::completed && onCompleted) onCompleted();
    });
}

void WindowsMacAudioPlayService::dispose() {
    _player->dispose();
    _files.stopPlayback();
}

std::unique_ptr<AudioRecordService> AudioRecordServiceBuilder::build(WavFileManager& files) {
    return std::make_unique<WindowsMacAudioRecordService>(std::make_unique<QtAudioRecorder>(), files);
}

std::unique_ptr<AudioPlayService> AudioPlayServiceBuilder::build(WavFileManager& files) {
    return std::make_unique<WindowsMacAudioPlayService>(std::make_unique<QtAudioPlayer>(), files);
}
