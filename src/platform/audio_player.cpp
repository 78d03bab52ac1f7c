#include "platform/audio_player.h"

#include <vector>

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QObject>

#include "platform/logger.h"
#include "platform/scheduler.h"
#include "platform/wav_writer.h"

struct QtAudioPlayer::Impl {
    QObject context;
    std::vector<Listener> listeners;
    PlayerProcessingState state = PlayerProcessingState::idle;
    std::optional<WavContent> content;
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QBuffer> buffer;
    quint64 playGeneration = 0;

    void publish(PlayerProcessingState s) {
        state = s;
        auto copy = listeners;
        for (auto& l : copy)
            if (l) Scheduler::runGuarded([&] { l(s); }, "audio player listener");
    }

    void release() {
        ++playGeneration;
        if (sink) {
            QObject::disconnect(sink.get(), nullptr, &context, nullptr);
            sink->stop();
            sink.reset();
        }
        buffer.reset();
    }
};

QtAudioPlayer::QtAudioPlayer() : _d(std::make_unique<Impl>()) {}
QtAudioPlayer::~QtAudioPlayer() { _d->release(); }

bool QtAudioPlayer::setFilePath(const QString& path) {
    _d->release();
    _d->content.reset();
    _d->publish(PlayerProcessingState::loading);
    if (!path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) _d->content = WavFile::parse(f.readAll());
    }
    if (!_d->content) logger().warning(QStringLiteral("QtAudioPlayer: cannot play \"%1\"").arg(path));
    _d->publish(_d->content ? PlayerProcessingState::ready : PlayerProcessingState::idle);
    return _d->content.has_value();
}

void QtAudioPlayer::play() {
    _d->release();
    const quint64 generation = _d->playGeneration;
    Impl* d = _d.get();
    auto completeLater = [d, generation] {
        scheduler().nextTurn(&d->context, [d, generation] {
            if (d->playGeneration == generation) d->publish(PlayerProcessingState::completed);
        });
    };
    if (!_d->content || _d->content->data.isEmpty()) {
        completeLater();
        return;
    }
    const WavFormat& w = _d->content->format;
    QAudioFormat format;
    format.setSampleRate(w.sampleRate);
    format.setChannelCount(w.channels);
    format.setSampleFormat(w.isFloat               ? QAudioFormat::Float
                           : w.bitsPerSample == 8  ? QAudioFormat::UInt8
                           : w.bitsPerSample == 32 ? QAudioFormat::Int32
                                                   : QAudioFormat::Int16);
    _d->buffer = std::make_unique<QBuffer>();
    _d->buffer->setData(_d->content->data);
    _d->buffer->open(QIODevice::ReadOnly);
    _d->sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    QObject::connect(_d->sink.get(), &QAudioSink::stateChanged, &_d->context, [d, generation](QAudio::State s) {
        if (d->playGeneration != generation || !d->sink) return;
        // Idle after the whole buffer went out is the end of the file; an error ends the playback too.
        if ((s == QAudio::IdleState && d->buffer && d->buffer->atEnd()) ||
            (s == QAudio::StoppedState && d->sink->error() != QAudio::NoError)) {
            ++d->playGeneration;
            d->publish(PlayerProcessingState::completed);
        }
    });
    _d->sink->start(_d->buffer.get());
    if (_d->sink->error() != QAudio::NoError) {
        logger().error(QStringLiteral("QtAudioPlayer: output did not start (error %1)").arg(int(_d->sink->error())));
        _d->release();
        completeLater();
        return;
    }
    _d->publish(PlayerProcessingState::ready);
}

void QtAudioPlayer::stop() {
    const bool wasPlaying = _d->sink != nullptr;
    _d->release();
    if (wasPlaying) _d->publish(_d->content ? PlayerProcessingState::ready : PlayerProcessingState::idle);
}

void QtAudioPlayer::addListener(Listener listener) { _d->listeners.push_back(std::move(listener)); }

void QtAudioPlayer::dispose() {
    _d->release();
    _d->listeners.clear();
    _d->content.reset();
}

PlayerProcessingState QtAudioPlayer::processingState() const { return _d->state; }
