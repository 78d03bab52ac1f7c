#include "platform/audio_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include "platform/logger.h"
#include "platform/scheduler.h"
#include "platform/wav_writer.h"

namespace {
// The closest format the input offers to the one asked for: the asked rate and channel count when
// possible, 16-bit integers preferred, else the device's own preference.
QAudioFormat chooseFormat(const QAudioDevice& device, const RecordConfig& config) {
    QAudioFormat f;
    f.setSampleRate(config.sampleRate);
    f.setChannelCount(config.numChannels);
    f.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(f)) return f;
    QAudioFormat preferred = device.preferredFormat();
    f.setSampleRate(preferred.sampleRate());
    if (device.isFormatSupported(f)) return f;
    f.setChannelCount(preferred.channelCount());
    if (device.isFormatSupported(f)) return f;
    return preferred;
}

WavFormat toWav(const QAudioFormat& f) {
    WavFormat w;
    w.sampleRate = f.sampleRate();
    w.channels = f.channelCount();
    w.bitsPerSample = f.bytesPerSample() * 8;
    w.isFloat = f.sampleFormat() == QAudioFormat::Float;
    return w;
}
}  // namespace

struct QtAudioRecorder::Impl {
    QObject context;
    std::unique_ptr<QAudioSource> source;
    std::unique_ptr<WavFileWriter> writer;
    qint64 lastBytes = 0;
    quint64 generation = 0;  // of the running recording; a failure of an earlier one is not this one's
    std::function<void()> onFailed;

    // Ends the running recording; keep: put its file in place. True when it was kept whole.
    bool end(bool keep) {
        ++generation;
        if (source) {
            source->stop();
            source.reset();
        }
        if (!writer) return false;
        lastBytes = writer->dataBytes();
        if (keep) writer->close();
        else writer->discard();
        const bool saved = keep && writer->saved();
        writer.reset();
        return saved;
    }
};

QtAudioRecorder::QtAudioRecorder() : _d(std::make_unique<Impl>()) {}
QtAudioRecorder::~QtAudioRecorder() { _d->end(false); }

std::vector<AudioInputDevice> QtAudioRecorder::listInputDevices() {
    std::vector<AudioInputDevice> out;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        out.push_back({QString::fromUtf8(d.id()), d.description()});
    return out;
}

RecorderStart QtAudioRecorder::start(const RecordConfig& config, const QString& path) {
    _d->end(false);
    QAudioDevice device;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (QString::fromUtf8(d.id()) == config.deviceId) device = d;
    if (device.isNull()) {
        logger().error(QStringLiteral("QtAudioRecorder: input %1 is not listed").arg(config.deviceId));
        return RecorderStart::inputFailed;
    }
    const QAudioFormat format = chooseFormat(device, config);
    if (!format.isValid()) {
        logger().error(QStringLiteral("QtAudioRecorder: no usable format on %1").arg(device.description()));
        return RecorderStart::inputFailed;
    }
    auto writer = std::make_unique<WavFileWriter>();
    if (!writer->open(path, toWav(format))) return RecorderStart::fileFailed;
    // A failed write ends the take from the event loop, not inside the input's delivery.
    Impl* d = _d.get();
    const quint64 generation = ++d->generation;
    QObject::connect(writer.get(), &WavFileWriter::failed, &d->context, [d, generation] {
        if (d->generation != generation || !d->writer) return;
        logger().error(QStringLiteral("QtAudioRecorder: the recording could not be written; ended"));
        d->end(false);
        if (d->onFailed) Scheduler::runGuarded(d->onFailed, "recording failure");
    }, Qt::QueuedConnection);
    auto source = std::make_unique<QAudioSource>(device, format);
    source->start(writer.get());
    if (source->error() != QAudio::NoError) {
        logger().error(QStringLiteral("QtAudioRecorder: input did not start (error %1)").arg(int(source->error())));
        source.reset();
        writer->discard();
        return RecorderStart::inputFailed;
    }
    logger().info(QStringLiteral("QtAudioRecorder: recording %1 Hz, %2 ch from %3 into %4")
                      .arg(format.sampleRate())
                      .arg(format.channelCount())
                      .arg(device.description(), path));
    _d->writer = std::move(writer);
    _d->source = std::move(source);
    return RecorderStart::running;
}

bool QtAudioRecorder::stop() { return _d->end(true); }

void QtAudioRecorder::dispose() { _d->end(false); }

void QtAudioRecorder::setFailureListener(std::function<void()> listener) { _d->onFailed = std::move(listener); }

qint64 QtAudioRecorder::recordedBytes() const { return _d->writer ? _d->writer->dataBytes() : _d->lastBytes; }
