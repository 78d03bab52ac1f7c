#pragma once
// The microphone test's view of recording and playback. Every operation reports its end through a callback,
// which may run before the call returns or later.
#include <functional>
#include <memory>

#include <QString>

class AudioRecorder;
struct RecordConfig;
class AudioPlayer;
class WavFileManager;

// Why the last recording did not start: no matching input, no place for the take, or no audio at all (the
// program's audio module is missing).
enum class RecordStartFailure { none, noInput, cannotSave, noAudioModule };

class AudioRecordService {
public:
    virtual ~AudioRecordService() = default;
    virtual void startRecording(const QString& deviceName, std::function<void(bool)> done) = 0;
    // After a start that reported false: why.
    virtual RecordStartFailure lastStartFailure() const { return RecordStartFailure::noInput; }
    virtual void stopRecording(std::function<void()> done) = 0;
    // After a stop: whether the take was kept whole (false: its file could not be written or read back).
    virtual bool lastTakeKept() const { return true; }
    // Calls onFailed when a running take fails part-way (its file cannot be written); the take is over then.
    virtual void listenFailure(std::function<void()> onFailed) { (void)onFailed; }
    // Ends a running take without keeping it and removes the file; the end of the run.
    virtual void dispose() = 0;
};

class AudioPlayService {
public:
    virtual ~AudioPlayService() = default;
    virtual void startPlaying(std::function<void()> done) = 0;
    // After a start: true when the held take could not be written for the player (no place can take it).
    virtual bool lastStartFailed() const { return false; }
    virtual void stopPlaying(std::function<void()> done) = 0;
    // Calls onCompleted each time the player reports that it played to the end.
    virtual void listenPlayer(std::function<void()> onCompleted) = 0;
    // Ends a running playback and removes its file; the end of the run.
    virtual void dispose() = 0;
};

// Records from the input whose label contains the device name (letter case ignored) into the file that
// WavFileManager names (a place with the room for a whole take), and hands the finished file to it.
class WindowsMacAudioRecordService : public AudioRecordService {
public:
    WindowsMacAudioRecordService(std::unique_ptr<AudioRecorder> recorder, WavFileManager& files);
    ~WindowsMacAudioRecordService() override;
    void startRecording(const QString& deviceName, std::function<void(bool)> done) override;
    void stopRecording(std::function<void()> done) override;
    bool lastTakeKept() const override { return _lastTakeKept; }
    void listenFailure(std::function<void()> onFailed) override;
    void dispose() override;
    RecordStartFailure lastStartFailure() const override { return _lastFailure; }

    // The take the space check asks room for: the longest recording in the configured format.
    static qint64 takeBytes(const RecordConfig& config);

private:
    std::unique_ptr<AudioRecorder> _recorder;
    WavFileManager& _files;
    RecordStartFailure _lastFailure = RecordStartFailure::none;
    bool _lastTakeKept = true;
};

class WindowsMacAudioPlayService : public AudioPlayService {
public:
    WindowsMacAudioPlayService(std::unique_ptr<AudioPlayer> player, WavFileManager& files);
    ~WindowsMacAudioPlayService() override;
    void startPlaying(std::function<void()> done) override;
    bool lastStartFailed() const override { return _lastStartFailed; }
    void stopPlaying(std::function<void()> done) override;
    void listenPlayer(std::function<void()> onCompleted) override;
    void dispose() override;

private:
    std::unique_ptr<AudioPlayer> _player;
    WavFileManager& _files;
    bool _lastStartFailed = false;
};

// The services over the platform's recorder and player and the run's recording keeper.
struct AudioRecordServiceBuilder {
    static std::unique_ptr<AudioRecordService> build(WavFileManager& files);
};
struct AudioPlayServiceBuilder {
    static std::unique_ptr<AudioPlayService> build(WavFileManager& files);
};
