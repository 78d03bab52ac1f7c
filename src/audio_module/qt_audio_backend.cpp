// The audio module: platform/audio_backend.h over Qt Multimedia. A library of its own, loaded by the program at
// the first recording or playback (platform/audio_module.h), so that Qt Multimedia and the sound server's client
// libraries it brings are mapped only then. It holds no state of the program's: logging, the clock and the WAV
// files stay with the recorder and the player.
#include <memory>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QObject>

#include "platform/audio_backend.h"

namespace {
using Sample = AudioStreamFormat::Sample;

// An unknown sample format stays unknown, which Qt treats as an invalid format, so no guess is
// made about the samples.
QAudioFormat toQt(const AudioStreamFormat& f) {
    QAudioFormat q;
    q.setSampleRate(f.sampleRate);
    q.setChannelCount(f.channels);
    switch (f.sample) {
    case Sample::uint8: q.setSampleFormat(QAudioFormat::UInt8); break;
    case Sample::int16: q.setSampleFormat(QAudioFormat::Int16); break;
    case Sample::int32: q.setSampleFormat(QAudioFormat::Int32); break;
    case Sample::float32: q.setSampleFormat(QAudioFormat::Float); break;
    case Sample::unknown: q.setSampleFormat(QAudioFormat::Unknown); break;
    }
    return q;
}

AudioStreamFormat fromQt(const QAudioFormat& q) {
    // Starts as unknown, so a Qt sample format without a counterpart here keeps its rate and
    // channel count and only the sample type is lost.
    AudioStreamFormat f{q.sampleRate(), q.channelCount(), Sample::unknown};
    switch (q.sampleFormat()) {
    case QAudioFormat::UInt8: f.sample = Sample::uint8; break;
    case QAudioFormat::Int16: f.sample = Sample::int16; break;
    case QAudioFormat::Int32: f.sample = Sample::int32; break;
    case QAudioFormat::Float: f.sample = Sample::float32; break;
    default: break;
    }
    return f;
}

AudioStreamState fromQt(QAudio::State s) {
    switch (s) {
    case QAudio::ActiveState: return AudioStreamState::active;
    case QAudio::SuspendedState: return AudioStreamState::suspended;
    case QAudio::StoppedState: return AudioStreamState::stopped;
    case QAudio::IdleState: return AudioStreamState::idle;
    }
    // Reached only by a value outside the enumerators above; it counts as stopped.
    return AudioStreamState::stopped;
}

class QtInput final : public AudioInput {
public:
    explicit QtInput(QAudioDevice device) : _device(std::move(device)) {}
    QString description() const override { return _device.description(); }
    bool isFormatSupported(const AudioStreamFormat& format) const override {
        return _device.isFormatSupported(toQt(format));
    }
    AudioStreamFormat preferredFormat() const override { return fromQt(_device.preferredFormat()); }
    int start(const AudioStreamFormat& format, QIODevice* sink) override {
        // Each start builds a new source for the requested format, and the assignment destroys the
        // one from an earlier start.
        _source = std::make_unique<QAudioSource>(_device, toQt(format));
        // Qt writes the captured bytes into the sink, which is not owned here and must stay open
        // and alive until the stop.
        _source->start(sink);
        // Zero is QAudio::NoError. Only the error known right after the start is returned; this
        // class reports no later one.
        return int(_source->error());
    }
    void stop() override {
        if (_source) _source->stop();
    }

private:
    QAudioDevice _device;
    std::unique_ptr<QAudioSource> _source;
};

class QtOutput final : public AudioOutput {
public:
    // The default output is looked up once, here; the listener is still empty, so state changes
    // are dropped until one is set.
    explicit QtOutput(const AudioStreamFormat& format) : _sink(QMediaDevices::defaultAudioOutput(), toQt(format)) {
        _connection = QObject::connect(&_sink, &QAudioSink::stateChanged, &_sink, [this](QAudio::State s) {
            if (!_listener) return;
            // The listener may destroy this output: nothing of it is touched after the call.
            const StateListener listener = _listener;
            // Calling the local copy keeps the callable alive even if the call replaces or
            // destroys the member, and the error is read before the call begins.
            listener(fromQt(s), int(_sink.error()));
        });
    }
    // The listener member is destroyed before the sink, so a state change signalled while the sink
    // shuts down would otherwise reach a dead listener.
    ~QtOutput() override { QObject::disconnect(_connection); }
    void setStateListener(StateListener listener) override { _listener = std::move(listener); }
    int start(QIODevice* source) override {
        _sink.start(source);
        return int(_sink.error());
    }
    void stop() override {
        // Disconnecting first keeps the listener from hearing of a stop the caller asked for. The
        // connection is made only in the constructor, so a later start would report no states.
        QObject::disconnect(_connection);
        _sink.stop();
    }

private:
    QAudioSink _sink;
    QMetaObject::Connection _connection;
    StateListener _listener;
};

class QtBackend final : public AudioBackend {
public:
    std::vector<AudioEndpoint> inputs() override {
        std::vector<AudioEndpoint> out;
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            out.push_back({QString::fromUtf8(d.id()), d.description()});
        return out;
    }
    std::unique_ptr<AudioInput> openInput(const QString& id) override {
        QAudioDevice device;
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            if (QString::fromUtf8(d.id()) == id) device = d;
        // The devices are listed afresh, so an id from an earlier listing whose device has since
        // gone matches nothing and gives null.
        if (device.isNull()) return nullptr;
        return std::make_unique<QtInput>(device);
    }
    std::unique_ptr<AudioOutput> openDefaultOutput(const AudioStreamFormat& format) override {
        return std::make_unique<QtOutput>(format);
    }
};
}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name. Each call allocates
// a new backend that nothing here keeps or frees, and the library must stay loaded while its
// objects live.
extern "C" Q_DECL_EXPORT AudioBackend* corvaneAudioBackend() { return new QtBackend; }
