/*
 * Keeps one stall timer going during a download: the start and any block below 100 % rearm it,
 * while the last block or a failure cancels it and lifts the overlay.
 */
#include "view_model/log_download_watch.h"

#include "model/corvane_device.h"
#include "platform/logger.h"
#include "state/providers.h"

void LogDownloadWatch::started(const std::shared_ptr<CorvaneDevice>& device) {
    _device = device;
    _restartStallTimer();
}

bool LogDownloadWatch::progress(int percent) {
    _holders.loadingProgress.update(percent);
    if (percent < 100) {
        _restartStallTimer();
        return false;
    }
    _stall.cancel();
    _holders.loading.update(false);
    return true;
}

void LogDownloadWatch::failed(Failure why) {
    _stall.cancel();
    _holders.loading.update(false);
    if (_reportFailure) _reportFailure(why);
}

void LogDownloadWatch::_restartStallTimer() {
    _stall.cancel();
    _stall = scheduler().singleShot(_logStallTime, &_timerContext, [this] {
        logger().warning(QStringLiteral("Diagnostic log download stalled; ended"));
        // The device is held weakly, so one that is already gone is skipped and failed() still
        // runs.
        if (auto d = _device.lock()) d->endDiagnosticDownload();
        failed(Failure::device);
    });
}
