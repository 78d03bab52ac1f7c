#pragma once
// Runs the microphone test: a recording of up to 10 s from the speaker system's chat input and its playback,
// counted by a 100-ms tick. Only one recorder or player operation is in flight at a time: a start or stop
// asked while one runs is refused, or (a stop during a start) carried out as soon as the start has ended.
// A take that could not be kept (its file failed part-way or at its end) leaves nothing to play: the stage
// goes back to initial. That and a playback whose copy could not be written are counted in failedSaves().
#include <functional>
#include <memory>

#include <QObject>

#include "platform/scheduler.h"
#include "platform/state_holder.h"
#include "services/mic_test/audio_services.h"
#include "services/mic_test/mic_test_state.h"

struct CorvaneModel;

class MicTestService {
public:
    static constexpr Millis tickInterval{100};
    static constexpr int maxMilliseconds = 10000;

    MicTestService(std::unique_ptr<AudioRecordService> record, std::unique_ptr<AudioPlayService> play);
    ~MicTestService();

    StateHolder<MicTestState>& state() { return _state; }
    // How many takes or playback copies could not be written this run; the page says so at each new one.
    StateHolder<int>& failedSaves() { return _failedSaves; }
    // What the last of them was: a take that could not be kept, or a take held in memory whose playback copy
    // could not be written (the take is still there to play once there is room).
    enum class SaveFailure { take, playbackCopy };
    SaveFailure lastSaveFailure() const { return _lastSaveFailure; }
    const MicTestState& value() { return _state.value(); }

    // The input label to look for: the model's chat input over USB, "TK-VRM40" otherwise.
    static QString inputNameFor(const CorvaneModel& record);

    // Starts a recording; done(true) once it runs, done(false) when refused or the input cannot start.
    void startRecording(const CorvaneModel& record, std::function<void(bool)> done = {});
    // Plays the last recording; only in stage stop.
    void startPlayback();
    // Ends the running recording or playback.
    void stop();
    void dispose();

    // Why the last recording that reported false did not start (none after a refusal or a success).
    RecordStartFailure lastStartFailure() const { return _lastStartFailure; }

    // True while a recorder or player operation has not reported its end.
    bool busy() const { return _busy; }

private:
    void publish(ProcessingState stage, int progress) { _state.set(MicTestState{stage, progress}); }
    void startTimer(bool playing);
    void cancelTimer();
    void tick(bool playing);
    void stopRecordService(int progress);
    void stopPlayService();
    void onPlayerCompleted();
    void onTakeFailed();
    void countFailedSave(SaveFailure what) {
        _lastSaveFailure = what;
        _failedSaves.set(_failedSaves.value() + 1);
    }
    // Wraps a completion so it is dropped once this service is gone.
    std::function<void()> guarded(std::function<void()> fn);

    std::unique_ptr<AudioRecordService> _audioRecordService;
    std::unique_ptr<AudioPlayService> _audioPlayService;
    StateHolder<MicTestState> _state;
    StateHolder<int> _failedSaves;
    TimerHandle _timer;
    QObject _context;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _busy = false;
    bool _startingRecording = false;
    bool _startingPlayback = false;
    bool _stopAfterStart = false;
    bool _disposed = false;
    RecordStartFailure _lastStartFailure = RecordStartFailure::none;
    SaveFailure _lastSaveFailure = SaveFailure::take;
};
