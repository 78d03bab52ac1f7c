/*
 * Plays a WAV file held whole in memory through the audio module's default output. setFilePath()
 * reads the content, play() wraps it in a buffer and opens a new output on it, and state changes
 * reach the listeners through publish(). release() tears down the running playback and raises
 * playGeneration, the number by which late callbacks see that their playback is over.
 */
#include "platform/audio_player.h"

#include <vector>

#include <QBuffer>
#include <QObject>

#include "platform/audio_module.h"
#include "platform/logger.h"
#include "platform/scheduler.h"
#include "platform/wav_writer.h"

struct QtAudioPlayer::Impl {
    QObject context;
    AudioModule* module = nullptr;  // null: the program's
    std::vector<Listener> listeners;
    PlayerProcessingState state = PlayerProcessingState::idle;
    std::optional<WavContent> content;
    std::unique_ptr<AudioOutput> sink;
    std::unique_ptr<QBuffer> buffer;
    quint64 playGeneration = 0;

    AudioBackend* backend() { return (module ? *module : audioModule()).backend(); }

    void publish(PlayerProcessingState s) {
        state = s;
        // A listener may add listeners or call dispose() while it runs, which would upset a loop
        // over the vector itself. The copy also means that one added now first hears the next
        // state.
        auto copy = listeners;
        for (auto& l : copy)
            if (l) Scheduler::runGuarded([&] { l(s); }, "audio player listener");
    }

    void release() {
        // Raised before the output stops, so whatever a callback of the old playback still reports
        // is ignored.
        ++playGeneration;
        if (sink) {
            // The output reads from buffer through a plain pointer, so it must be gone before the
            // buffer is.
            sink->stop();
            sink.reset();
        }
        buffer.reset();
    }
};

QtAudioPlayer::QtAudioPlayer() : _d(std::make_unique<Impl>()) {}
QtAudioPlayer::QtAudioPlayer(AudioModule& module) : QtAudioPlayer() { _d->module = &module; }
// Left to themselves, members are destroyed in reverse order, the buffer before the output that
// reads it; release() puts that right.
QtAudioPlayer::~QtAudioPlayer() { _d->release(); }

bool QtAudioPlayer::setFilePath(const QString& path) {
    _d->release();
    _d->content.reset();
    _d->publish(PlayerProcessingState::loading);
    // Without the audio module nothing can be played (its loader has said why).
    const bool audio = _d->backend() != nullptr;
    if (audio && !path.isEmpty()) _d->content = WavFile::read(path);
    if (audio && !_d->content) logger().warning(QStringLiteral("QtAudioPlayer: cannot play \"%1\"").arg(path));
    _d->publish(_d->content ? PlayerProcessingState::ready : PlayerProcessingState::idle);
    return _d->content.has_value();
}

void QtAudioPlayer::play() {
    // Playing again starts from the beginning, as the old output and its buffer position are
    // dropped.
    _d->release();
    const quint64 generation = _d->playGeneration;
    Impl* d = _d.get();
    auto completeLater = [d, generation] {
        scheduler().nextTurn(&d->context, [d, generation] {
            // If this play() got generation 5 and stop() makes it 6 before the next turn, the
            // completion is dropped.
            if (d->playGeneration == generation) d->publish(PlayerProcessingState::completed);
        });
    };
    AudioBackend* backend = _d->content ? _d->backend() : nullptr;
    if (!backend || _d->content->data.isEmpty()) {
        completeLater();
        return;
    }
    const WavFormat& w = _d->content->format;
    using Sample = AudioStreamFormat::Sample;
    // isFloat is tested first because a 32-bit float file also has bitsPerSample 32 and would
    // otherwise play as int32.
    const AudioStreamFormat format{w.sampleRate, w.channels,
                                   w.isFloat               ? Sample::float32
                                   : w.bitsPerSample == 8  ? Sample::uint8
                                   : w.bitsPerSample == 32 ? Sample::int32
                                                           : Sample::int16};
    _d->buffer = std::make_unique<QBuffer>();
    // content keeps the data as well, so the file can be played again without another read.
    _d->buffer->setData(_d->content->data);
    _d->buffer->open(QIODevice::ReadOnly);
    _d->sink = backend->openDefaultOutput(format);
    _d->sink->setStateListener([d, generation](AudioStreamState s, int error) {
        if (d->playGeneration != generation || !d->sink) return;
        // Idle after the whole buffer went out is the end of the file; an error ends the playback too.
        if ((s == AudioStreamState::idle && d->buffer && d->buffer->atEnd()) ||
            (s == AudioStreamState::stopped && error != kAudioNoError)) {
            // Later reports of this playback, such as a stop after the idle, then cannot publish
            // completed twice. The output stays in place until the next release().
            ++d->playGeneration;
            d->publish(PlayerProcessingState::completed);
        }
    });
    const int error = _d->sink->start(_d->buffer.get());
    if (error != kAudioNoError) {
        logger().error(QStringLiteral("QtAudioPlayer: output did not start (error %1)").arg(error));
        _d->release();
        completeLater();
        return;
    }
    _d->publish(PlayerProcessingState::ready);
}

void QtAudioPlayer::stop() {
    // Read before release() clears it. It is still true after a playback that ran to its end, so
    // stop() then publishes ready.
    const bool wasPlaying = _d->sink != nullptr;
    _d->release();
    if (wasPlaying) _d->publish(_d->content ? PlayerProcessingState::ready : PlayerProcessingState::idle);
}

void QtAudioPlayer::addListener(Listener listener) { _d->listeners.push_back(std::move(listener)); }

// The listeners go without a last event, and processingState() keeps its last value.
void QtAudioPlayer::dispose() {
    _d->release();
    _d->listeners.clear();
    _d->content.reset();
}

PlayerProcessingState QtAudioPlayer::processingState() const { return _d->state; }
