#pragma once
// One firmware update run: the images of an ordered list of targets, one after the other, on one device
// session. Each image is announced with the start command; the device then asks for the data, which the
// session's firmware handler answers from the data provider installed here, and ends the image with a status
// frame. An image counts as delivered only when every byte the start command announced was sent and the
// status says so; a status for it that comes earlier is a sequence error. After the last image the device is
// asked to reboot. Steps and progress go to the update service; the
// window's close is held back from the start of the run until its successful end.
//
// A frame of the run that cannot be written (a start command, a data block or a reboot request) ends it at once
// as a lost device would (updateResultFailedDisconnectDevice): the device never answers what it did not
// receive, and a device that did not get its reboot request stays on its old firmware. A device is reported
// done only once its reboot request was written.
//
// The run holds its device weakly and the device's callbacks hold the run weakly: a device that closes or is
// destroyed ends the run at once with updateResultFailedDisconnectDevice, and a late frame or timer never
// reaches a run or a device that is gone.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "model/firmware/cancellation_token.h"
#include "model/firmware/event_wait_handle.h"
#include "model/firmware/firmware_file.h"
#include "model/firmware/target_type.h"
#include "model/firmware/update_progress_info_builder.h"

class CorvaneDevice;

enum class UpdateAsyncResult {
    updateResultSuccess,
    updateResultFailedDuplicateExecution,
    updateResultFailedDisconnectDevice,
    updateResultFailedReceiveUpdateNG,
    updateResultFailedSequenceError,
    updateResultFailedReceiveFailed,
    // An image for the other kind of device (a neck-speaker image to a transmitter or the reverse): refused
    // before anything is sent.
    updateResultFailedWrongDevice,
};

// "UpdateAsyncResult.updateResultSuccess".
QString toString(UpdateAsyncResult result);

// What a run reports to the update service (its steps, progress and completed devices).
class FirmwareUpdateProgressSink {
public:
    virtual ~FirmwareUpdateProgressSink() = default;
    virtual void updateTotalUpdateNumber(int total) = 0;
    virtual void updateCurrentUpdateNumber() = 0;          // sets 0
    virtual void updateCurrentUpdateNumberIncrease() = 0;  // adds 1
    virtual void updateProgressPercent(int percent) = 0;
    virtual void updateNeckspeakerUpdateCompleted() = 0;
    virtual void updateTransmitterUpdateCompleted() = 0;
};

class FirmwareUpdater : public std::enable_shared_from_this<FirmwareUpdater> {
public:
    using Completion = std::function<void(UpdateAsyncResult)>;

    // Pause between the neck speaker's and the transmitter's reboot requests.
    static constexpr Millis rebootPause{1000};

    FirmwareUpdater(FirmwareFile firmware, std::vector<TargetType> orders, bool verbose);
    ~FirmwareUpdater();
    FirmwareUpdater(const FirmwareUpdater&) = delete;
    FirmwareUpdater& operator=(const FirmwareUpdater&) = delete;

    // Runs the sequence on device (made with std::make_shared). done gets the result once: at once for a
    // duplicate run, a device that is already gone or an image whose target is not of the device's kind
    // (transmitter images only to a transmitter session, neck-speaker images only to a neck-speaker session;
    // nothing is sent then), else when the run ends. ref is read once, at the start, and must outlive the run.
    void updateAsync(const std::shared_ptr<CorvaneDevice>& device, CancellationToken token,
                     FirmwareUpdateProgressSink& ref, Completion done);

    // Sets the window's prevent-close flag (the window service reads it on every close request).
    static void _windowManagerPreventClose(bool prevent);
    // Whether an image of target may go to a session of that kind.
    static bool targetFitsSession(TargetType target, bool transmitterSession);

    // A run is active (also after a failed one: a failed updater is discarded by its owner).
    bool running() const { return _progressInfo.has_value(); }
    const std::optional<UpdateProgressInfoBuilder>& progressInfo() const { return _progressInfo; }
    const std::vector<TargetType>& orders() const { return _orders; }
    int currentTarget() const { return _currentTarget; }
    int resultCode() const { return _resultCode; }

private:
    enum class Phase { idle, image, rebootPause, finished };

    void _startNextImage();
    void _onImageWaitEnded(bool signalled, const QString& error);
    void _rebootTransmitter();
    // Writes the reboot request; a request that cannot be written ends the run as a lost device (false).
    bool _sendReboot(CorvaneDevice& device, int which);
    void _onDeviceLost();
    void _endDeviceLost();
    void _finish(UpdateAsyncResult result);
    std::optional<std::vector<uint8_t>> _provide(int target, int length);
    void _onStatus(int target, int result);
    void _onWriteFailed(int target);
    // The bytes of the running image the start command announced, and whether all of them were sent.
    qint64 _announcedBytes() const;
    bool _imageAllSent() const;
    void _logMismatch(int target) const;
    std::shared_ptr<CorvaneDevice> _liveDevice() const;

    FirmwareFile _firmware;
    std::vector<TargetType> _orders;
    bool _verbose = false;
    int _currentTarget = 0;
    int _resultCode = 0;
    std::optional<UpdateProgressInfoBuilder> _progressInfo;

    Phase _phase = Phase::idle;
    bool _hasTx = false;
    bool _hasRx = false;
    bool _deviceLost = false;
    qint64 _offset = 0;
    std::weak_ptr<CorvaneDevice> _device;
    FirmwareUpdateProgressSink* _service = nullptr;
    Completion _done;
    std::unique_ptr<EventWaitHandle> _handle;
    TimerHandle _pause;
    QObject _context;  // the run's timers die with the updater
};
