#include "platform/audio_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include "platform/logger.h"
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
    std::unique_ptr<QAudioSource> source;
    std::unique_ptr<WavFileWriter> writer;
    qint64 lastBytes = 0;
};

QtAudioRecorder::QtAudioRecorder() : _d(std::make_unique<Impl>()) {}
QtAudioRecorder::~QtAudioRecorder() { stop(); }

std::vector<AudioInputDevice> QtAudioRecorder::listInputDevices() {
    std::vector<AudioInputDevice> out;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        out.push_back({QString::fromUtf8(d.id()), d.description()});
    return out;
}

bool QtAudioRecorder::start(const RecordConfig& config, const QString& path) {
    stop();
    QAudioDevice device;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (QString::fromUtf8(d.id()) == config.deviceId) device = d;
    if (device.isNull()) {
        logger().error(QStringLiteral("QtAudioRecorder: input %1 is not listed").arg(config.deviceId));
        return false;
    }
    const QAudioFormat format = chooseFormat(device, config);
    if (!format.isValid()) {
        logger().error(QStringLiteral("QtAudioRecorder: no usable format on %1").arg(device.description()));
        return false;
    }
    auto writer = std::make_unique<WavFileWriter>();
    if (!writer->open(path, toWav(format))) return false;
    auto source = std::make_unique<QAudioSource>(device, format);
    source->start(writer.get());
    if (source->error() != QAudio::NoError) {
        logger().error(QStringLiteral("QtAudioRecorder: input did not start (error %1)").arg(int(source->error())));
        source.reset();
        writer->close();
        return false;
    }
    logger().info(QStringLiteral("QtAudioRecorder: recording %1 Hz, %2 ch from %3 into %4")
                      .arg(format.sampleRate())
                      .arg(format.channelCount())
                      .arg(device.description(), path));
    _d->writer = std::move(writer);
    _d->source = std::move(source);
    return true;
}

void QtAudioRecorder::stop() {
    if (_d->source) {
        _d->source->stop();
        _d->source.reset();
    }
    if (_d->writer) {
        _d->lastBytes = _d->writer->dataBytes();
        _d->writer->close();
        _d->writer.reset();
    }
}

qint64 QtAudioRecorder::recordedBytes() const { return _d->writer ? _d->writer->dataBytes() : _d->lastBytes; }
