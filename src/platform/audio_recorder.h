#pragma once
// The platform's audio recorder: permission, encoder support, the computer's audio inputs, and a WAV
// recording into a file from a chosen input. QtAudioRecorder records with QAudioSource into our own WAV
// writer (Qt 6.4's media recorder sometimes leaves an empty WAV file without reporting an error).
#include <memory>
#include <vector>

#include <QString>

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

class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;
    virtual bool hasPermission() = 0;
    virtual bool isEncoderSupported(AudioEncoder encoder) = 0;
    virtual std::vector<AudioInputDevice> listInputDevices() = 0;
    // Starts recording into path; true when the input is running.
    virtual bool start(const RecordConfig& config, const QString& path) = 0;
    // Stops and finishes the file; does nothing when not recording.
    virtual void stop() = 0;
    virtual void dispose() = 0;
};

class QtAudioRecorder : public AudioRecorder {
public:
    QtAudioRecorder();
    ~QtAudioRecorder() override;
    bool hasPermission() override { return true; }  // desktop Linux asks no permission
    bool isEncoderSupported(AudioEncoder encoder) override { return encoder == AudioEncoder::wav; }
    std::vector<AudioInputDevice> listInputDevices() override;
    bool start(const RecordConfig& config, const QString& path) override;
    void stop() override;
    void dispose() override { stop(); }
    // Bytes of samples written by the running or last recording.
    qint64 recordedBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};
