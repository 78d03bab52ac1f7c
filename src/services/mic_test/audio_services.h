#pragma once
// The microphone test's view of recording and playback. Every operation reports its end through a callback,
// which may run before the call returns or later.
#include <functional>
#include <memory>

#include <QString>

class AudioRecorder;
class AudioPlayer;
class WavFileManager;

// Why the last recording did not start.
enum class RecordStartFailure { none, noInput, cannotSave };

class AudioRecordService {
public:
    virtual ~AudioRecordService() = default;
    virtual void startRecording(const QString& deviceName, std::function<void(bool)> done) = 0;
    // After a start that reported false: why.
    virtual RecordStartFailure lastStartFailure() const { return RecordStartFailure::noInput; }
    virtual void stopRecording(std::function<void()> done) = 0;
    virtual void dispose() = 0;
};

class AudioPlayService {
public:
    virtual ~AudioPlayService() = default;
    virtual void startPlaying(std::function<void()> done) = 0;
    virtual void stopPlaying(std::function<void()> done) = 0;
    // Calls onCompleted each time the player reports that it played to the end.
    virtual void listenPlayer(std::function<void()> onCompleted) = 0;
    virtual void dispose() = 0;
};

// Records from the input whose label contains the device name (letter case ignored) into the file that
// WavFileManager names, and hands the finished file to it.
class WindowsMacAudioRecordService : public AudioRecordService {
public:
    WindowsMacAudioRecordService(std::unique_ptr<AudioRecorder> recorder, WavFileManager& files);
    ~WindowsMacAudioRecordService() override;
    void startRecording(const QString& deviceName, std::function<void(bool)> done) override;
    void stopRecording(std::function<void()> done) override;
    void dispose() override;
    RecordStartFailure lastStartFailure() const override { return _lastFailure; }

private:
    std::unique_ptr<AudioRecorder> _recorder;
    WavFileManager& _files;
    RecordStartFailure _lastFailure = RecordStartFailure::none;
};

class WindowsMacAudioPlayService : public AudioPlayService {
public:
    WindowsMacAudioPlayService(std::unique_ptr<AudioPlayer> player, WavFileManager& files);
    ~WindowsMacAudioPlayService() override;
    void startPlaying(std::function<void()> done) override;
    void stopPlaying(std::function<void()> done) override;
    void listenPlayer(std::function<void()> onCompleted) override;
    void dispose() override;

private:
    std::unique_ptr<AudioPlayer> _player;
    WavFileManager& _files;
};

struct AudioRecordServiceBuilder {
    static std::unique_ptr<AudioRecordService> build();
};
struct AudioPlayServiceBuilder {
    static std::unique_ptr<AudioPlayService> build();
};
