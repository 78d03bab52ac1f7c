#include "services/mic_test/audio_services.h"

#include <QFile>

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/logger.h"
#include "services/mic_test/wav_file_manager.h"

WindowsMacAudioRecordService::WindowsMacAudioRecordService(std::unique_ptr<AudioRecorder> recorder,
                                                           WavFileManager& files)
    : _recorder(std::move(recorder)), _files(files) {}

WindowsMacAudioRecordService::~WindowsMacAudioRecordService() = default;

void WindowsMacAudioRecordService::startRecording(const QString& deviceName, std::function<void(bool)> done) {
    _lastFailure = RecordStartFailure::none;
    auto finish = [&](bool ok, RecordStartFailure why = RecordStartFailure::noInput) {
        _lastFailure = ok ? RecordStartFailure::none : why;
        if (done) done(ok);
    };
    if (!_recorder->hasPermission()) return finish(false);
    logger().info(QStringLiteral("AudioRecordService: WAV encoder supported: %1")
                      .arg(_recorder->isEncoderSupported(AudioEncoder::wav) ? "yes" : "no"));
    const QString path = _files.startRecord();
    logger().info(QStringLiteral("AudioRecordService: path \"%1\"").arg(path));
    // No place where the file can be made: the recording could not be saved (the input is not at fault).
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
    RecordConfig config;
    config.deviceId = chosen->id;
    const bool started = _recorder->start(config, path);
    if (!started) _files.stopPlayback();  // no half-made file of ours stays behind
    // The place was checked a moment ago; a file that still could not be made is reported as that.
    const bool saveFailed = !started && !_files.canCreate(path);
    finish(started, saveFailed ? RecordStartFailure::cannotSave : RecordStartFailure::noInput);
}

void WindowsMacAudioRecordService::stopRecording(std::function<void()> done) {
    _recorder->stop();
    _files.stopRecord();
    if (done) done();
}

void WindowsMacAudioRecordService::dispose() { _recorder->dispose(); }

WindowsMacAudioPlayService::WindowsMacAudioPlayService(std::unique_ptr<AudioPlayer> player, WavFileManager& files)
    : _player(std::move(player)), _files(files) {}

WindowsMacAudioPlayService::~WindowsMacAudioPlayService() = default;

void WindowsMacAudioPlayService::startPlaying(std::function<void()> done) {
    _player->setFilePath(_files.startPlayback());
    _player->stop();
    _player->play();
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

void WindowsMacAudioPlayService::dispose() { _player->dispose(); }

std::unique_ptr<AudioRecordService> AudioRecordServiceBuilder::build() {
    return std::make_unique<WindowsMacAudioRecordService>(std::make_unique<QtAudioRecorder>(),
                                                          WavFileManager::instance());
}

std::unique_ptr<AudioPlayService> AudioPlayServiceBuilder::build() {
    return std::make_unique<WindowsMacAudioPlayService>(std::make_unique<QtAudioPlayer>(), WavFileManager::instance());
}
