#pragma once
// The platform's audio recorder: permission, encoder support, the computer's audio inputs, and a WAV
// recording into a file from a chosen input. QtAudioRecorder records with QAudioSource into our own WAV
// writer (Qt 6.4's media recorder sometimes leaves an empty WAV file without reporting an error); a write
// that fails ends the recording at once, and the unfinished file is dropped. Its Qt Multimedia side is the audio
// module (platform/audio_module.h), loaded at the first listing or start; without it there is no input.
#include <functional>
#include <memory>
#include <vector>

#include <QString>

class AudioModule;

enum class AudioEncoder { wav };

struct AudioInputDevice {
    QString id;
    QString label;
};

struct RecordConfig {
    AudioEncoder encoder = AudioEncoder::wav;
    int sampleRate = 44100;
    int numChannels = 2;
    int bitRate = 128000;
    QString deviceId;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

// How a start ended: the input runs, or the input or the file at the path could not be started.
enum class RecorderStart { running, inputFailed, fileFailed };

class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;
    virtual bool hasPermission() = 0;
    // False when the computer has no audio for this program at all (the audio module could not be loaded).
    virtual bool audioAvailable() { return true; }
    virtual bool isEncoderSupported(AudioEncoder encoder) = 0;
    virtual std::vector<AudioInputDevice> listInputDevices() = 0;
    // Starts recording into path.
    virtual RecorderStart start(const RecordConfig& config, const QString& path) = 0;
    // Stops and finishes the file; true when a recording ran and its file was put in place whole.
    virtual bool stop() = 0;
    // Called on the event loop when the running recording fails part-way (its file cannot be written): the
    // recording is over then and has left no file.
    virtual void setFailureListener(std::function<void()> listener) = 0;
    // Stops without keeping the take: no file is put in place.
    virtual void dispose() = 0;
};

class QtAudioRecorder : public AudioRecorder {
public:
    QtAudioRecorder();  // over the program's audio module
    explicit QtAudioRecorder(AudioModule& module);
    ~QtAudioRecorder() override;
    bool hasPermission() override { return true; }  // desktop Linux asks no permission
    bool isEncoderSupported(AudioEncoder encoder) override { return encoder == AudioEncoder::wav; }
    bool audioAvailable() override;  // loads the audio module the first time
    std::vector<AudioInputDevice> listInputDevices() override;
    RecorderStart start(const RecordConfig& config, const QString& path) override;
    bool stop() override;
    void setFailureListener(std::function<void()> listener) override;
    void dispose() override;
    // Bytes of samples written by the running or last recording.
    qint64 recordedBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};
