#pragma once
// Helpers for the tests that play and record through the headless PulseAudio of the test environment. The
// sink's latency differs from machine to machine (seconds on some), so a test never assumes that a tone has
// reached an input after a fixed wait: it plays the tone on a low-latency stream and then waits, bounded by a
// generous time-out, until a probe recording on the input hears it.
#include <cmath>

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTest>

namespace real_audio {

inline QAudioFormat stereo16(int rate = 44100) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// An endless stereo 16-bit sine.
class ToneSource : public QIODevice {
public:
    ToneSource(double hz, int rate, double amplitude) : _hz(hz), _rate(rate), _amplitude(amplitude) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        const qint64 frames = maxlen / 4;
        auto* out = reinterpret_cast<qint16*>(data);
        for (qint64 i = 0; i < frames; ++i) {
            const auto v = static_cast<qint16>(_amplitude * std::sin(2 * M_PI * _hz * double(_n++) / _rate));
            out[2 * i] = v;
            out[2 * i + 1] = v;
        }
        return frames * 4;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    double _hz;
    int _rate;
    double _amplitude;
    qint64 _n = 0;
};

// Root mean square of the first channel of interleaved 16-bit samples.
inline double rms16(const QByteArray& bytes, int channels) {
    const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
    const qint64 frames = bytes.size() / (2 * channels);
    double sum = 0;
    for (qint64 i = 0; i < frames; ++i) sum += std::pow(s[i * channels] / 32768.0, 2);
    return frames ? std::sqrt(sum / double(frames)) : 0;
}

// A tone on the default output with a short buffer (200 ms instead of the server's default, which can
// reach two seconds), so it reaches the sink's monitor soon. Much shorter buffers stall Qt's pull loop.
class TonePlayer {
public:
    TonePlayer(double hz, double amplitude, int rate = 44100)
        : _format(stereo16(rate)), _sink(QMediaDevices::defaultAudioOutput(), _format), _tone(hz, rate, amplitude) {
        _sink.setBufferSize(_format.bytesForDuration(200000));
    }
    void start() {
        _sink.start(&_tone);
        _clock.start();
    }
    void stop() { _sink.stop(); }
    QAudio::Error error() const { return _sink.error(); }
    // What the output stream reports, for a failure message.
    QString report() const {
        return QStringLiteral("sink buffer %1 ms, %2 ms of tone handed over after %3 ms, sink state %4")
            .arg(_format.durationForBytes(_sink.bufferSize()) / 1000)
            .arg(_sink.processedUSecs() / 1000)
            .arg(_clock.isValid() ? _clock.elapsed() : 0)
            .arg(int(_sink.state()));
    }

private:
    QAudioFormat _format;
    QAudioSink _sink;
    ToneSource _tone;
    QElapsedTimer _clock;
};

inline QAudioDevice inputNamed(const QString& part) {
    for (const auto& d : QMediaDevices::audioInputs())
        if (d.description().contains(part, Qt::CaseInsensitive) || QString::fromUtf8(d.id()).contains(part, Qt::CaseInsensitive))
            return d;
    return {};
}

struct Heard {
    bool heard = false;
    double level = 0;  // the loudest 100-ms window seen
    qint64 waitedMs = 0;
};

// Records short windows from input until one is louder than threshold, or timeoutMs passes.
inline Heard waitUntilInputHears(const QAudioDevice& input, double threshold, int timeoutMs) {
    Heard result;
    const QAudioFormat format = stereo16();
    QAudioSource source(input, format);
    source.setBufferSize(format.bytesForDuration(20000));
    QIODevice* io = source.start();
    if (!io) return result;
    QElapsedTimer clock;
    clock.start();
    QByteArray window;
    const qint64 windowBytes = format.bytesForDuration(100000);
    while (clock.elapsed() < timeoutMs && !result.heard) {
        QTest::qWait(20);
        window += io->readAll();
        while (window.size() >= windowBytes) {
            const double level = rms16(window.left(windowBytes), 2);
            window.remove(0, windowBytes);
            result.level = std::max(result.level, level);
            if (level > threshold) result.heard = true;
        }
    }
    result.waitedMs = clock.elapsed();
    source.stop();
    return result;
}

}  // namespace real_audio
