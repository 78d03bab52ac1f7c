/*
 * Sends a list of firmware images to one device session as a chain of callbacks instead of a
 * blocking loop. After the checks in updateAsync, _startNextImage announces one image and waits on
 * a handle made for it, while _provide serves the device's block requests. A status, a failed
 * write or a lost device stores _resultCode and sets that handle. _onImageWaitEnded then turns the
 * code into the next image or the end of the run. Once the images are through, the neck speaker is
 * rebooted before the transmitter, and every run that got past the opening checks ends in _finish.
 */
#include "model/firmware/firmware_updater.h"

#include <algorithm>

#include "model/corvane_device.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/firmware/firmware_update_handler.h"
#include "platform/close_guard.h"
#include "platform/logger.h"

namespace {
// Together with isRxTarget this splits the eight targets into two groups without overlap. A target
// in neither group would be refused for both kinds of session, so a new one must be added to one
// of them.
bool isTxTarget(TargetType t) {
    return t == TargetType::txdsp || t == TargetType::txnxp || t == TargetType::txskyworks || t == TargetType::txhdmi ||
           t == TargetType::txbluetooth;
}
bool isRxTarget(TargetType t) {
    return t == TargetType::rxmcu || t == TargetType::rxskyworks || t == TargetType::rxintelligo;
}
}  // namespace

QString toString(UpdateAsyncResult result) {
    static const char* const names[] = {"updateResultSuccess",
                                        "updateResultFailedDuplicateExecution",
                                        "updateResultFailedDisconnectDevice",
                                        "updateResultFailedReceiveUpdateNG",
                                        "updateResultFailedSequenceError",
                                        "updateResultFailedReceiveFailed",
                                        "updateResultFailedWrongDevice"};
    // The cast to an unsigned type turns a negative value into a huge one, so the single upper
    // bound check catches both ends.
    const auto i = static_cast<size_t>(result);
    if (i >= std::size(names)) return QStringLiteral("UpdateAsyncResult.unknown");
    return QStringLiteral("UpdateAsyncResult.") + QLatin1String(names[i]);
}

FirmwareUpdater::FirmwareUpdater(FirmwareFile firmware, std::vector<TargetType> orders, bool verbose)
    : _firmware(std::move(firmware)), _orders(std::move(orders)), _verbose(verbose) {}

FirmwareUpdater::~FirmwareUpdater() { _pause.cancel(); }

void FirmwareUpdater::_windowManagerPreventClose(bool prevent) { closeGuard().setPreventClose(prevent); }

bool FirmwareUpdater::targetFitsSession(TargetType target, bool transmitterSession) {
    return transmitterSession ? isTxTarget(target) : isRxTarget(target);
}

// Treats a destroyed device and a closed one alike: both give null. The returned shared pointer
// keeps the device alive while the caller uses it.
std::shared_ptr<CorvaneDevice> FirmwareUpdater::_liveDevice() const {
    auto device = _device.lock();
    return device && !device->isClosed() ? device : nullptr;
}

void FirmwareUpdater::updateAsync(const std::shared_ptr<CorvaneDevice>& device, CancellationToken /*token*/,
                                  FirmwareUpdateProgressSink& ref, Completion done) {
    FirmwareUpdateProgressSink& service = ref;
    // The kinds of the images that are sent (a target the file lacks is skipped): only a device that received
    // images is reported done and asked to reboot.
    auto sent = [this](bool (*kind)(TargetType)) {
        return std::any_of(_orders.begin(), _orders.end(),
                           [&](TargetType t) { return kind(t) && _firmware.getImage(t) != nullptr; });
    };
    const bool hasTx = sent(isTxTarget);
    const bool hasRx = sent(isRxTarget);
    // _progressInfo doubles as the running flag. The check comes before any member is changed, so
    // a refused second call answers its own done and leaves the active run's completion and state
    // alone.
    if (_progressInfo) {
        if (done) done(UpdateAsyncResult::updateResultFailedDuplicateExecution);
        return;
    }
    // An image never goes to a chip of another device, whoever asked for it: the whole run is refused before
    // its first start command. (A session without its transport is closed; that is the lost-device path.)
    if (device && !device->isClosed() && device->hidDriver()) {
        const bool transmitterSession = device->hidDriver()->isTransmitter;
        for (TargetType target : _orders) {
            if (!_firmware.getImage(target) || targetFitsSession(target, transmitterSession)) continue;
            logger().error(QStringLiteral("firmware update refused: %1 is not an image for a %2 session")
                               .arg(toString(target), transmitterSession ? QStringLiteral("transmitter")
                                                                         : QStringLiteral("neck-speaker")));
            if (done) done(UpdateAsyncResult::updateResultFailedWrongDevice);
            return;
        }
    }
    std::vector<FirmwareImage> images;
    // Example: with images for rxmcu, txdsp and txhdmi in the file there are 3 images and 2 extra
    // steps, one for txhdmi and one for rxmcu because transmitter images are sent too, so the
    // total shown is 5.
    int extra = 0;
    for (TargetType target : _orders) {
        const FirmwareImage* image = _firmware.getImage(target);
        if (!image) {
            if (_verbose) logger().info(QStringLiteral("no image for %1 in the file; skipped").arg(toString(target)));
            continue;
        }
        images.push_back(*image);
        // Steps without an image of their own: the device reports flashing them (flash progress from 0).
        if (target == TargetType::txhdmi || target == TargetType::txbluetooth || (target == TargetType::rxmcu && hasTx))
            ++extra;
    }
    // The members are filled before the device is looked at, because the lost-device path below
    // already needs _done to report its result.
    _service = &service;
    _done = std::move(done);
    _hasTx = hasTx;
    _hasRx = hasRx;
    _device = device;
    // Read before the vector is moved into the progress info on the next line; afterwards its size
    // could no longer be relied on.
    const int count = static_cast<int>(images.size());
    _progressInfo.emplace(std::move(images));
    service.updateTotalUpdateNumber(count + extra);
    service.updateCurrentUpdateNumber();
    _windowManagerPreventClose(true);

    // A null device passed by the caller also ends up here, since the kind check above skips it.
    const auto live = _liveDevice();
    if (!live) {
        logger().error(QStringLiteral("firmware update: the device is gone before the first image"));
        _endDeviceLost();
        return;
    }
    std::weak_ptr<FirmwareUpdater> weak = weak_from_this();
    live->firmwareClosedCallback = [weak] {
        if (auto self = weak.lock()) self->_onDeviceLost();
    };
    _startNextImage();
}

// Called once at the start and again after each delivered image. A null from nextUpdate leads to
// the reboot stage. If the file held none of the ordered targets, both kind flags are false and
// the run succeeds without a reboot request.
void FirmwareUpdater::_startNextImage() {
    const FirmwareImage* image = _progressInfo->nextUpdate();
    if (!image) {
        const auto device = _liveDevice();
        if (!device) {
            _endDeviceLost();
            return;
        }
        _phase = Phase::rebootPause;
        if (_hasRx) {
            // On false the run has already been finished and done has been called, so nothing more
            // may be reported here.
            if (!_sendReboot(*device, 1)) return;
            _service->updateNeckspeakerUpdateCompleted();
            _service->updateProgressPercent(100);
            if (_hasTx) {
                // The transmitter follows only after the pause, and the timer holds the run weakly
                // so that waiting does not keep it alive.
                std::weak_ptr<FirmwareUpdater> weak = weak_from_this();
                _pause = scheduler().singleShot(rebootPause, &_context, [weak] {
                    if (auto self = weak.lock()) self->_rebootTransmitter();
                });
                return;
            }
        }
        _rebootTransmitter();
        return;
    }
    const auto device = _liveDevice();
    if (!device) {
        _endDeviceLost();
        return;
    }
    _phase = Phase::image;
    // Each image gets its own handle, and the callbacks below compare its address with the current
    // one. A call meant for an earlier image, or one arriving after this image was decided, is
    // thereby ignored.
    _handle = std::make_unique<EventWaitHandle>();
    _service->updateProgressPercent(0);
    _service->updateCurrentUpdateNumberIncrease();
    _currentTarget = targetTypeIndex(image->type());
    _resultCode = 0;
    _offset = 0;

    std::weak_ptr<FirmwareUpdater> weak = weak_from_this();
    EventWaitHandle* handle = _handle.get();
    // The callbacks are installed before the start command is written, so that the device's first
    // request already finds a provider for this image.
    device->firmwareDataProvider = [weak, handle](int target, int length) -> std::optional<std::vector<uint8_t>> {
        const auto self = weak.lock();
        if (!self || self->_handle.get() != handle || handle->isCompleted()) return std::nullopt;
        return self->_provide(target, length);
    };
    device->firmwareStatusCallback = [weak, handle](int target, int result) {
        const auto self = weak.lock();
        if (!self || self->_handle.get() != handle || handle->isCompleted()) return;
        self->_onStatus(target, result);
    };
    device->firmwareWriteFailedCallback = [weak, handle](int target) {
        const auto self = weak.lock();
        if (!self || self->_handle.get() != handle || handle->isCompleted()) return;
        self->_onWriteFailed(target);
    };

    const auto version = image->getVersionArray();
    const auto& md5 = image->md5();
    // Only the low byte of the padding is sent: a padding of 280 is announced as 24.
    // _announcedBytes applies the same mask, and the two must stay in step or a complete image
    // would be judged wrongly.
    const bool written = device->setCommandStartFirmwareUpdate(
        _currentTarget, version, static_cast<int>(image->paddingLength() & 0xFF),
        static_cast<uint32_t>(image->length()), md5);
    // Unwritten, it is never answered: the run ends as for a lost device instead of waiting for the time-out.
    if (!written) _onWriteFailed(_currentTarget);
    // Reached after a failed write too. The handle is then already set with -4, and the run still
    // ends through _onImageWaitEnded like any other image.
    _handle->waitOne(&_context, [weak](bool signalled, const QString& error) {
        if (auto self = weak.lock()) self->_onImageWaitEnded(signalled, error);
    });
}

std::optional<std::vector<uint8_t>> FirmwareUpdater::_provide(int target, int length) {
    // A request for another target ends the image as a sequence error rather than being skipped,
    // because the data sent so far can no longer be matched to what the device expects.
    if (target != _currentTarget) {
        _logMismatch(target);
        _resultCode = -2;
        _handle->set();
        return std::nullopt;
    }
    // A request for nothing gets nothing (no empty frames).
    if (length <= 0 || !_progressInfo || !_progressInfo->runningImage) return std::nullopt;
    const QByteArray& data = _progressInfo->runningImage->data();
    if (_offset >= data.size()) return std::nullopt;
    // The last block is cut to the data that is left. With 1000 bytes of data, an offset of 900
    // and a request for 124, the block holds 100 bytes while the offset moves on to 1024.
    const qint64 end = std::min<qint64>(_offset + length, data.size());
    std::vector<uint8_t> block(reinterpret_cast<const uint8_t*>(data.constData()) + _offset,
                               reinterpret_cast<const uint8_t*>(data.constData()) + end);
    _offset += length;  // by the requested length, as the device counts
    // Progress counts the bytes really handed out, unlike the offset, so padding that was
    // requested but not sent does not inflate it.
    _progressInfo->updatePosition(static_cast<qint64>(block.size()));
    _service->updateProgressPercent(_progressInfo->getProgressPercent());
    return block;
}

// Completeness is checked before the result, so even a status of 1 becomes -2 when it comes too
// early. For a complete image 1 means success and any other status becomes -3.
void FirmwareUpdater::_onStatus(int target, int result) {
    if (target == _currentTarget && !_imageAllSent()) {
        // The device ends an image it has not had whole: it cannot hold it, whatever the status says.
        logger().error(QStringLiteral("firmware update of target %1: status %2 after %3 of %4 bytes sent")
                           .arg(target)
                           .arg(result)
                           .arg(_offset)
                           .arg(_announcedBytes()));
        _resultCode = -2;
    } else if (target == _currentTarget) {
        _resultCode = result == 1 ? 1 : -3;
    } else {
        _logMismatch(target);
        _resultCode = -2;
    }
    _handle->set();
}

qint64 FirmwareUpdater::_announcedBytes() const {
    if (!_progressInfo || !_progressInfo->runningImage) return 0;
    const FirmwareImage& image = *_progressInfo->runningImage;
    // What the start command announced: the payload and the low 8 bits of the padding.
    return image.length() + (image.paddingLength() & 0xFF);
}

// Compares with >= because the offset grows by requested lengths and can pass the announced size
// on the last request.
bool FirmwareUpdater::_imageAllSent() const { return _offset >= _announcedBytes(); }

void FirmwareUpdater::_onWriteFailed(int target) {
    logger().error(QStringLiteral("firmware update of target %1: a frame could not be written to the device").arg(target));
    _resultCode = -4;
    _handle->set();
}

void FirmwareUpdater::_logMismatch(int target) const {
    logger().error(QStringLiteral("Type mismatched: Received update type is %1, But current updating type is %2")
                       .arg(target)
                       .arg(_currentTarget));
}

void FirmwareUpdater::_onImageWaitEnded(bool signalled, const QString& error) {
    // The wait's answer may arrive after the run has left the image stage; acting on it then would
    // start or finish something twice.
    if (_phase != Phase::image) return;
    if (!signalled) {
        logger().error(QStringLiteral("firmware update of target %1: %2").arg(_currentTarget).arg(error));
        _resultCode = -3;
    }
    // Overrides whatever was stored: if a good status set 1 and the device closed before this
    // call, the run still ends as disconnected instead of announcing the next image.
    if (_deviceLost) _resultCode = -4;
    switch (_resultCode) {
        case -1: _finish(UpdateAsyncResult::updateResultFailedReceiveUpdateNG); return;
        case -2: _finish(UpdateAsyncResult::updateResultFailedSequenceError); return;
        case -3: _finish(UpdateAsyncResult::updateResultFailedReceiveFailed); return;
        case -4: _finish(UpdateAsyncResult::updateResultFailedDisconnectDevice); return;
        default: _startNextImage(); return;
    }
}

// Reached directly when there is no neck speaker part or no transmitter part, otherwise from the
// pause timer. The phase check stops a run that ended during the pause.
void FirmwareUpdater::_rebootTransmitter() {
    if (_phase == Phase::finished) return;
    if (_hasTx) {
        const auto device = _liveDevice();
        if (!device) {
            _endDeviceLost();
            return;
        }
        if (!_sendReboot(*device, 0)) return;
        _service->updateTransmitterUpdateCompleted();
        _service->updateProgressPercent(100);
    }
    _windowManagerPreventClose(false);
    // Cleared before _finish so that running() is already false when done is called. Only this
    // successful path clears it and releases the window's close.
    _progressInfo.reset();
    _finish(UpdateAsyncResult::updateResultSuccess);
}

// The callers pass 1 for the neck speaker and 0 for the transmitter.
bool FirmwareUpdater::_sendReboot(CorvaneDevice& device, int which) {
    if (device.setRebootRequest(which)) return true;
    // The device stays on its old firmware: not a success, whatever it received before.
    logger().error(QStringLiteral("firmware update: the reboot request [%1] could not be written to the device").arg(which));
    _endDeviceLost();
    return false;
}

void FirmwareUpdater::_onDeviceLost() {
    if (_phase == Phase::finished || _deviceLost) return;
    _deviceLost = true;
    logger().error(QStringLiteral("firmware update: the device was closed during the run"));
    // While an image is under way the loss only sets the handle, so that the run ends in one
    // place, _onImageWaitEnded. In the reboot pause no such wait exists and the run is ended
    // directly.
    if (_phase == Phase::image && _handle && !_handle->isCompleted()) {
        _resultCode = -4;
        _handle->set();  // the wait ends on the next turn with the disconnection
        return;
    }
    if (_phase == Phase::image) return;  // its wait is already ending; it sees _deviceLost
    _endDeviceLost();
}

void FirmwareUpdater::_endDeviceLost() {
    _deviceLost = true;
    // Cancelled before finishing, so the pending transmitter reboot does not fire for a run that
    // is over.
    _pause.cancel();
    _finish(UpdateAsyncResult::updateResultFailedDisconnectDevice);
}

void FirmwareUpdater::_finish(UpdateAsyncResult result) {
    _phase = Phase::finished;
    // The run is over: no stream of its last image writes on.
    if (const auto device = _device.lock()) device->firmwareUpdateHandler().endImage();
    if (result != UpdateAsyncResult::updateResultSuccess)
        logger().error(QStringLiteral("firmware update ended: %1").arg(toString(result)));
    // Moved to a local and cleared before the call: done runs at most once, and the callback may
    // release the updater or replace _done without destroying the function being executed.
    Completion done = std::move(_done);
    _done = nullptr;
    if (done) done(result);
}
