#pragma once
// The few Qt Multimedia calls the recorder and the player make, behind an interface. The audio module
// (src/audio_module, a library of its own) implements it over QMediaDevices, QAudioSource and QAudioSink; the
// program loads the module only when a recording or a playback first needs it (platform/audio_module.h), so a
// run that never tests the microphone maps neither Qt Multimedia nor the sound server's client libraries.
// Everything here is inline: the module includes this header and links no code of the platform layer.
#include <functional>
#include <memory>
#include <vector>

#include <QIODevice>
#include <QString>

// A stream's sample layout (QAudioFormat's rate, channels and sample format).
struct AudioStreamFormat {
    enum class Sample { unknown, uint8, int16, int32, float32 };
    int sampleRate = 0;
    int channels = 0;
    Sample sample = Sample::unknown;

    bool isValid() const { return sampleRate > 0 && channels > 0 && sample != Sample::unknown; }
    int bytesPerSample() const {
        switch (sample) {
        case Sample::uint8: return 1;
        case Sample::int16: return 2;
        case Sample::int32:
        case Sample::float32: return 4;
        case Sample::unknown: break;
        }
        return 0;
    }
    bool operator==(const AudioStreamFormat&) const = default;
};

// A stream's state (QAudio::State).
enum class AudioStreamState { active, suspended, stopped, idle };

// Errors are QAudio::Error's values: 0 is none.
constexpr int kAudioNoError = 0;

struct AudioEndpoint {
    QString id;     // the device id (UTF-8 of QAudioDevice::id)
    QString label;  // its description
};

// One input device; records into a QIODevice once started.
class AudioInput {
public:
    virtual ~AudioInput() = default;
    virtual QString description() const = 0;
    virtual bool isFormatSupported(const AudioStreamFormat& format) const = 0;
    virtual AudioStreamFormat preferredFormat() const = 0;
    // Starts the stream in format, writing into sink; the stream's error right after the start.
    virtual int start(const AudioStreamFormat& format, QIODevice* sink) = 0;
    virtual void stop() = 0;
};

// The default output, opened for one format; plays what a QIODevice gives.
class AudioOutput {
public:
    // The new state and the stream's error at that moment. The output may be destroyed from inside it.
    using StateListener = std::function<void(AudioStreamState state, int error)>;
    virtual ~AudioOutput() = default;
    virtual void setStateListener(StateListener listener) = 0;
    // Starts playing source; the stream's error right after the start.
    virtual int start(QIODevice* source) = 0;
    // Stops; no state is reported from here on.
    virtual void stop() = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::vector<AudioEndpoint> inputs() = 0;
    // The listed input with this id (the last one, should two share it); null when none has it.
    virtual std::unique_ptr<AudioInput> openInput(const QString& id) = 0;
    virtual std::unique_ptr<AudioOutput> openDefaultOutput(const AudioStreamFormat& format) = 0;
};

// The module's one export: a new backend, which the caller owns.
using AudioBackendFactory = AudioBackend* (*)();
#define CORVANE_AUDIO_BACKEND_FACTORY "corvaneAudioBackend"
