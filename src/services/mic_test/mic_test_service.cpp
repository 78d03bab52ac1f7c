/*
 * Drives a state machine of initial, recording, playing and stop over two services that answer
 * through callbacks. A start or stop sets _busy until its callback reports, while a periodic tick
 * advances the progress and ends the run at the limit. A stop that arrives during a pending start
 * is only noted in _stopAfterStart, and the start's callback carries it out. Callbacks check
 * _alive first, so one that arrives after destruction touches nothing.
 */
#include "services/mic_test/mic_test_service.h"

#include <QHash>

#include "model/corvane_model.h"
#include "model/product_identity.h"
#include "platform/logger.h"
#include "platform/wav_writer.h"

// A take of the longest length is still one the WAV reader plays back.
static_assert(MicTestService::maxMilliseconds <= WavFile::maxTakeMilliseconds);

QString toString(ProcessingState state) {
    switch (state) {
    case ProcessingState::initial: return QStringLiteral("ProcessingState.initial");
    case ProcessingState::recording: return QStringLiteral("ProcessingState.recording");
    case ProcessingState::playing: return QStringLiteral("ProcessingState.playing");
    case ProcessingState::stop: return QStringLiteral("ProcessingState.stop");
    }
    return QStringLiteral("ProcessingState.unknown");
}

size_t MicTestState::hash() const {
    return qHashMulti(0x4D69635465737453ULL, static_cast<int>(stage), progressMiliseconds);
}

QString MicTestState::toString() const {
    return QStringLiteral("MicTestState(stage: %1, progressMiliseconds: %2)").arg(::toString(stage)).arg(progressMiliseconds);
}

MicTestService::MicTestService(std::unique_ptr<AudioRecordService> record, std::unique_ptr<AudioPlayService> play)
    : _audioRecordService(std::move(record)),
      _audioPlayService(std::move(play)),
      _state([] { return MicTestState{}; }),
      _failedSaves([] { return 0; }) {
    _state.value();
    _audioPlayService->listenPlayer(guarded([this] { onPlayerCompleted(); }));
    _audioRecordService->listenFailure(guarded([this] { onTakeFailed(); }));
}

MicTestService::~MicTestService() {
    *_alive = false;
    cancelTimer();
}

std::function<void()> MicTestService::guarded(std::function<void()> fn) {
    // The callback holds the flag weakly: once the service is gone the lock fails, or the flag
    // reads false, and the captured this is never used.
    std::weak_ptr<bool> alive = _alive;
    return [alive, fn = std::move(fn)] {
        if (auto a = alive.lock(); a && *a) Scheduler::runGuarded(fn, "microphone test");
    };
}

QString MicTestService::inputNameFor(const CorvaneModel& record) {
    if (record.communicationType != CommunicationType::usb) return QStringLiteral("TK-VRM40");
    return productIdentity(record.model, record.region).chatInput.toString();
}

void MicTestService::startRecording(const CorvaneModel& record, std::function<void(bool)> done) {
    const QString name = inputNameFor(record);
    const auto stage = value().stage;
    if ((stage != ProcessingState::initial && stage != ProcessingState::stop) || _busy || _disposed) {
        if (done) done(false);
        return;
    }
    _busy = true;
    _startingRecording = true;
    _stopAfterStart = false;
    std::weak_ptr<bool> alive = _alive;
    // The same check as in guarded(), written out because this callback takes a bool.
    _audioRecordService->startRecording(name, [this, alive, done](bool ok) {
        if (auto a = alive.lock(); !a || !*a) return;
        // Both flags are cleared before the outcome is handled: stop() returns early while
        // _startingRecording is set, so the deferred stop below would otherwise only be noted
        // again.
        _busy = false;
        _startingRecording = false;
        _lastStartFailure = ok ? RecordStartFailure::none : _audioRecordService->lastStartFailure();
        if (!ok) {
            if (done) done(false);
            return;
        }
        publish(ProcessingState::recording, 0);
        startTimer(false);
        if (_stopAfterStart) {
            _stopAfterStart = false;
            stop();
        }
        if (done) done(true);
    });
}

void MicTestService::startPlayback() {
    if (value().stage != ProcessingState::stop || _busy || _disposed) return;
    _busy = true;
    _startingPlayback = true;
    _stopAfterStart = false;
    // Published before the call because the callback may run inside it, and its failure branch
    // goes back to stop only when it finds the stage at playing.
    publish(ProcessingState::playing, 0);
    startTimer(true);
    _audioPlayService->startPlaying(guarded([this] {
        _busy = false;
        _startingPlayback = false;
        if (_audioPlayService->lastStartFailed()) {
            // Nothing plays; the take is still held for another try.
            _stopAfterStart = false;
            // A stop or the time limit may have ended the stage while the start was pending; then
            // only the failure is counted.
            if (value().stage == ProcessingState::playing) {
                cancelTimer();
                publish(ProcessingState::stop, value().progressMiliseconds);
            }
            countFailedSave(SaveFailure::playbackCopy);
            return;
        }
        if (_stopAfterStart) {
            _stopAfterStart = false;
            stopPlayService();
        }
    }));
}

void MicTestService::stop() {
    if (_startingRecording) {
        // The recorder is still starting: stop it as soon as it runs.
        _stopAfterStart = true;
        return;
    }
    // A copy from before the publish: the branches below need the old stage to know which service
    // to stop.
    const auto current = value();
    // The stage first: a take that turns out not kept moves it on to initial.
    publish(ProcessingState::stop, current.progressMiliseconds);
    cancelTimer();
    if (current.stage == ProcessingState::recording) stopRecordService(current.progressMiliseconds);
    else if (current.stage == ProcessingState::playing) {
        if (_startingPlayback) _stopAfterStart = true;
        else stopPlayService();
    }
}

void MicTestService::dispose() {
    if (_disposed) return;
    // Set before the services are disposed; from here on startRecording and startPlayback refuse.
    _disposed = true;
    cancelTimer();
    _audioRecordService->dispose();
    _audioPlayService->dispose();
}

void MicTestService::startTimer(bool playing) {
    // Replaces an earlier timer, so two never count at once. The tick adds to the published
    // progress, which is why the callers publish 0 first.
    cancelTimer();
    _timer = scheduler().periodic(tickInterval, &_context, [this, playing] { tick(playing); });
}

void MicTestService::cancelTimer() { _timer.cancel(); }

void MicTestService::tick(bool playing) {
    const auto current = value();
    // From 9800 the sum is 9900 and the run goes on; from 9900 it is 10000, no longer below the
    // limit, so the hundredth tick ends the run with the progress at 10000.
    const int progress = current.progressMiliseconds + static_cast<int>(tickInterval.count());
    if (progress < maxMilliseconds) {
        publish(current.stage, progress);
        return;
    }
    cancelTimer();
    publish(ProcessingState::stop, progress);
    if (playing) {
        if (_startingPlayback) _stopAfterStart = true;
        else stopPlayService();
    } else {
        stopRecordService(progress);
    }
}

void MicTestService::stopRecordService(int progress) {
    // The stage is already stop here, so _busy alone keeps startPlayback out until the take has
    // been read back.
    _busy = true;
    _audioRecordService->stopRecording(guarded([this, progress] {
        _busy = false;
        if (_audioRecordService->lastTakeKept()) return;
        // Nothing is held to play: back to the start, and the page says why.
        publish(ProcessingState::initial, progress);
        countFailedSave(SaveFailure::take);
    }));
}

void MicTestService::onTakeFailed() {
    if (value().stage != ProcessingState::recording || _busy) return;
    const int progress = value().progressMiliseconds;
    // Takes the same way as a user's stop, so the callback in stopRecordService decides from
    // lastTakeKept() whether the stage goes back to initial.
    cancelTimer();
    publish(ProcessingState::stop, progress);
    stopRecordService(progress);
}

void MicTestService::stopPlayService() {
    _busy = true;
    _audioPlayService->stopPlaying(guarded([this] { _busy = false; }));
}

void MicTestService::onPlayerCompleted() {
    // A completion after the playback already ended (a stop, the 10-s end) changes nothing.
    if (value().stage != ProcessingState::playing) return;
    // A completion that comes before the start's callback is left to that callback, which stops
    // the player once the start has ended.
    if (_startingPlayback) _stopAfterStart = true;
    else if (!_busy) stopPlayService();
    publish(ProcessingState::stop, value().progressMiliseconds);
    cancelTimer();
}
