/*
 * Records from an input device into a WAV file. start() picks a format, opens the file and starts
 * the device on it; from then on the device writes into the WavFileWriter directly. stop(),
 * dispose(), a new start(), a failed write and the destructor all finish in Impl::end(), and only
 * stop() keeps the file. A generation number separates the failure notices of one recording from
 * the next.
 */
#include "platform/audio_recorder.h"

#include "platform/audio_module.h"
#include "platform/logger.h"
#include "platform/scheduler.h"
#include "platform/wav_writer.h"

namespace {
// The closest format the input offers to the one asked for: the asked rate and channel count when
// possible, 16-bit integers preferred, else the device's own preference.
AudioStreamFormat chooseFormat(const AudioInput& device, const RecordConfig& config) {
    // The rate is given up before the channel count. Asked for 44100 Hz mono, a device that
    // prefers 48000 Hz stereo is tried at 44100/1, 48000/1 and 48000/2, each with int16, before
    // its own sample type is accepted.
    AudioStreamFormat f{config.sampleRate, config.numChannels, AudioStreamFormat::Sample::int16};
    if (device.isFormatSupported(f)) return f;
    const AudioStreamFormat preferred = device.preferredFormat();
    f.sampleRate = preferred.sampleRate;
    if (device.isFormatSupported(f)) return f;
    f.channels = preferred.channels;
    if (device.isFormatSupported(f)) return f;
    return preferred;
}

WavFormat toWav(const AudioStreamFormat& f) {
    WavFormat w;
    w.sampleRate = f.sampleRate;
    w.channels = f.channels;
    w.bitsPerSample = f.bytesPerSample() * 8;
    // int32 and float32 both give 32 bits per sample, so only this flag tells them apart in the
    // file.
    w.isFloat = f.sample == AudioStreamFormat::Sample::float32;
    return w;
}
}  // namespace

struct QtAudioRecorder::Impl {
    QObject context;
    AudioModule* module = nullptr;  // null: the program's
    std::unique_ptr<AudioInput> source;
    std::unique_ptr<WavFileWriter> writer;
    qint64 lastBytes = 0;
    quint64 generation = 0;  // of the running recording; a failure of an earlier one is not this one's
    std::function<void()> onFailed;

    AudioBackend* backend() { return (module ? *module : audioModule()).backend(); }

    // Ends the running recording; keep: put its file in place. True when it was kept whole.
    bool end(bool keep) {
        // Failure notices already queued for this recording no longer match and are ignored.
        ++generation;
        if (source) {
            // The device writes into writer through a plain pointer, so it has to stop and go
            // before the writer is closed.
            source->stop();
            source.reset();
        }
        // Nothing was running, or a failed write has already ended it: stop() then returns false
        // and lastBytes keeps its value.
        if (!writer) return false;
        // Taken while the writer still exists, so recordedBytes() can answer after the recording
        // has ended.
        lastBytes = writer->dataBytes();
        if (keep) writer->close();
        else writer->discard();
        // Asked after close(), which finishes the file; a discarded recording is never reported as
        // saved.
        const bool saved = keep && writer->saved();
        writer.reset();
        return saved;
    }
};

QtAudioRecorder::QtAudioRecorder() : _d(std::make_unique<Impl>()) {}
QtAudioRecorder::QtAudioRecorder(AudioModule& module) : QtAudioRecorder() { _d->module = &module; }
QtAudioRecorder::~QtAudioRecorder() { _d->end(false); }

bool QtAudioRecorder::audioAvailable() { return _d->backend() != nullptr; }

std::vector<AudioInputDevice> QtAudioRecorder::listInputDevices() {
    std::vector<AudioInputDevice> out;
    if (AudioBackend* backend = _d->backend())
        for (const AudioEndpoint& d : backend->inputs()) out.push_back({d.id, d.label});
    return out;
}

RecorderStart QtAudioRecorder::start(const RecordConfig& config, const QString& path) {
    // A recording still running is discarded, not saved; call stop() first to keep it.
    _d->end(false);
    AudioBackend* backend = _d->backend();
    if (!backend) return RecorderStart::inputFailed;  // no audio at all, said once by the module's loader
    std::unique_ptr<AudioInput> device = backend->openInput(config.deviceId);
    if (!device) {
        logger().error(QStringLiteral("QtAudioRecorder: input %1 is not listed").arg(config.deviceId));
        return RecorderStart::inputFailed;
    }
    const AudioStreamFormat format = chooseFormat(*device, config);
    // chooseFormat() can fall back to a preference with no rate, channels or known sample type.
    // Such a format must not reach toWav(), where an unknown sample type would give 0 bits.
    if (!format.isValid()) {
        logger().error(QStringLiteral("QtAudioRecorder: no usable format on %1").arg(device->description()));
        return RecorderStart::inputFailed;
    }
    auto writer = std::make_unique<WavFileWriter>();
    // The file is opened before the device starts, so a bad path never switches the input on.
    if (!writer->open(path, toWav(format))) return RecorderStart::fileFailed;
    // A failed write ends the take from the event loop, not inside the input's delivery.
    Impl* d = _d.get();
    const quint64 generation = ++d->generation;
    QObject::connect(writer.get(), &WavFileWriter::failed, &d->context, [d, generation] {
        // A queued notice is delivered even after its writer is gone. The generation catches one
        // from an earlier recording; the writer test catches one from a start that failed, where
        // d->writer was never set.
        if (d->generation != generation || !d->writer) return;
        logger().error(QStringLiteral("QtAudioRecorder: the recording could not be written; ended"));
        // Ended before the listener is told, so the listener may call start() again at once.
        d->end(false);
        if (d->onFailed) Scheduler::runGuarded(d->onFailed, "recording failure");
    }, Qt::QueuedConnection);
    const int error = device->start(format, writer.get());
    if (error != kAudioNoError) {
        logger().error(QStringLiteral("QtAudioRecorder: input did not start (error %1)").arg(error));
        // The device goes first because it was given a pointer to the writer.
        device.reset();
        writer->discard();
        return RecorderStart::inputFailed;
    }
    logger().info(QStringLiteral("QtAudioRecorder: recording %1 Hz, %2 ch from %3 into %4")
                      .arg(format.sampleRate)
                      .arg(format.channels)
                      .arg(device->description(), path));
    // Stored only once the device runs. Moving the unique_ptr does not move the writer itself, so
    // the device's pointer stays valid, and a write failure during start() is handled after this,
    // from the event loop.
    _d->writer = std::move(writer);
    _d->source = std::move(device);
    return RecorderStart::running;
}

bool QtAudioRecorder::stop() { return _d->end(true); }

void QtAudioRecorder::dispose() { _d->end(false); }

void QtAudioRecorder::setFailureListener(std::function<void()> listener) { _d->onFailed = std::move(listener); }

qint64 QtAudioRecorder::recordedBytes() const { return _d->writer ? _d->writer->dataBytes() : _d->lastBytes; }
