#pragma once
// Watches a diagnostic-log download that the user started: the loading overlay's progress, its end at 100 %,
// and a stall. The device may stop answering in the middle of a download and the overlay would then block the
// window for good: a stall lifts it, ends the download (its partial log is dropped, a late block asks for
// nothing) and is logged. A stall or a log that could not be stored is told to the user as a failure, each with
// its own cause (the device, or the file).
#include <functional>
#include <memory>

#include <QObject>

#include "platform/scheduler.h"

class CorvaneDevice;
class StateHolders;

class LogDownloadWatch {
public:
    // A download with no block for this long has stalled (longer than the 3-s response check).
    static constexpr Millis defaultLogStallTime{10000};

    explicit LogDownloadWatch(StateHolders& holders) : _holders(holders) {}
    LogDownloadWatch(const LogDownloadWatch&) = delete;
    LogDownloadWatch& operator=(const LogDownloadWatch&) = delete;

    void setLogStallTime(Millis t) { _logStallTime = t; }
    Millis logStallTime() const { return _logStallTime; }

    // The download on this device has been asked for.
    void started(const std::shared_ptr<CorvaneDevice>& device);
    // One block arrived; true when it was the last one (the overlay is then off).
    bool progress(int percent);
    enum class Failure { file, device };
    // The download failed (its file could not be made or written, or the device stopped answering): the overlay
    // is lifted and the failure told.
    void failed(Failure why = Failure::file);
    // Tells the user that the download failed, and why.
    void setFailureReporter(std::function<void(Failure)> report) { _reportFailure = std::move(report); }

private:
    void _restartStallTimer();

    StateHolders& _holders;
    Millis _logStallTime = defaultLogStallTime;
    TimerHandle _stall;
    std::weak_ptr<CorvaneDevice> _device;
    std::function<void(Failure)> _reportFailure;
    QObject _timerContext;
};
