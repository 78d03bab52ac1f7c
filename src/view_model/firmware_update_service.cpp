/*
 * Runs a firmware update from the choice of a file to its result, holding everything the pages
 * show in one published state. A chosen or downloaded file is taken only after its checksums pass;
 * the registry or the USB receiver slot then supplies the target device. onPressedUpdateStart
 * compares the file's images with that device's versions and hands the resulting order to a
 * FirmwareUpdater, which reports back through the progress setters. Meanwhile the listener
 * callbacks adjust the connection states and pages, and turn a disconnect in the middle of a run
 * into the error page. Edits go through _change, one publication for each call.
 */
#include "view_model/firmware_update_service.h"

#include "model/product_identity.h"
#include "services/device_objects.h"

#include <QCoreApplication>
#include <QFile>

#include "model/corvane_device.h"
#include "model/corvane_status.h"
#include "model/firmware/firmware_download_info.h"
#include "model/firmware/version_files.h"
#include "model/managers/corvane_manager.h"
#include "model/monitors/usb_hid_device_repository.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/logger.h"

namespace {
// Records with these uuids are not update targets. canUpdate refuses both; _findTarget compares
// only the USB one, since it has already dropped every record that is not on USB.
const QString kBleDummyUuid = QStringLiteral("BLE0001");
const QString kUsbDummyUuid = QStringLiteral("USB001Dummy");
// Used as the offered version against a neck speaker's MCU version: a reply of 461 sets
// isNewFirmwareAvailable, 462 or 463 does not.
constexpr int kMcuWithoutNewFirmware = 462;

// A function-local static exists from the first call on, so the application can install its
// chooser before any service is made. Until then it is an empty function, which
// onPressedSelectFile treats as a cancelled pick.
FirmwareUpdateService::FileChooser& defaultFileChooser() {
    static FirmwareUpdateService::FileChooser chooser;
    return chooser;
}

QString orderText(const std::vector<TargetType>& order) {
    QString out = QStringLiteral("[");
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) out += QStringLiteral(", ");
        out += toString(order[i]);
    }
    return out + QLatin1Char(']');
}

// The version of an image against a device's current version text, by the firmware files' one rule
// (hexadecimal for HDMI and Intelligo, decimal otherwise; an empty or unparsable text is not newer).
bool versionNewer(TargetType target, const QString& offered, const QString& current) {
    return FirmwareDownloadInfo::isNewerVersion(target, offered, current);
}
}  // namespace

FirmwareUpdateService::FirmwareUpdateService(Dependencies deps)
    : _deps(std::move(deps)), _state([] { return FirmwareUpdateState{}; }) {
    // Joins the listeners in the body, when all members are constructed, so a callback finds a
    // complete object.
    _deps.manager.addListener(this);
}

void FirmwareUpdateService::setDefaultFileChooser(FileChooser chooser) { defaultFileChooser() = std::move(chooser); }

FirmwareUpdateService::~FirmwareUpdateService() {
    // The process-wide service outlives every event; a service made for a test leaves the list it joined.
    _deps.manager.removeListener(this);
}

// The edit works on a copy, so watchers get the finished result and an edit that throws leaves the
// published state alone. Two calls in a row are two publications: watchers can see the state
// between them, which is why the order of setter calls matters below.
void FirmwareUpdateService::_change(const std::function<void(FirmwareUpdateState&)>& edit) {
    FirmwareUpdateState next = _state.value();
    edit(next);
    _state.set(std::move(next));
}

// ---- field setters

void FirmwareUpdateService::updatePath(const QString& path) {
    _change([&](FirmwareUpdateState& s) { s.path = path; });
}

// A null model clears the record but keeps the last transmitter connection state. With a record,
// that state is overwritten, so a caller that wants another value must set it after this call.
void FirmwareUpdateService::updateCorvaneModel(const CorvaneModelPtr& model) {
    _change([&](FirmwareUpdateState& s) {
        s.corvaneModel = model;
        if (model) s.transmitterConnectionState = model->transmitterConnectionState;
    });
}

void FirmwareUpdateService::updateProgressPercent(int percent) {
    _change([&](FirmwareUpdateState& s) { s.progressPercent = percent; });
}

void FirmwareUpdateService::updateDeviceType(QorDeviceType type) {
    _change([&](FirmwareUpdateState& s) { s.deviceType = type; });
}

void FirmwareUpdateService::updateCurrentUpdateNumber() {
    _change([](FirmwareUpdateState& s) { s.currentUpdateNumber = 0; });
}

void FirmwareUpdateService::updateCurrentUpdateNumberIncrease() {
    _change([](FirmwareUpdateState& s) { ++s.currentUpdateNumber; });
}

void FirmwareUpdateService::updateTotalUpdateNumber(int total) {
    _change([&](FirmwareUpdateState& s) { s.totalUpdateNumber = total; });
}

void FirmwareUpdateService::updateFirmwareFileIsValid(bool valid) {
    _change([&](FirmwareUpdateState& s) { s.firmwareFileIsValid = valid; });
}

void FirmwareUpdateService::updateIncludeTransmitter(bool include) {
    _change([&](FirmwareUpdateState& s) { s.includeTransmitter = include; });
}

void FirmwareUpdateService::updateIncludeNeckspeaker(bool include) {
    _change([&](FirmwareUpdateState& s) { s.includeNeckspeaker = include; });
}

void FirmwareUpdateService::updateTransmitterUpdateCompleted() {
    _change([](FirmwareUpdateState& s) { s.transmitterUpdateCompleted = true; });
}

void FirmwareUpdateService::updateNeckspeakerUpdateCompleted() {
    _change([](FirmwareUpdateState& s) { s.neckspeakerUpdateCompleted = true; });
}

void FirmwareUpdateService::updateTransmitterConnectionState(QorConnectionState state) {
    _change([&](FirmwareUpdateState& s) { s.transmitterConnectionState = state; });
}

void FirmwareUpdateService::updateNeckspeakerConnectionState(QorConnectionState state) {
    _change([&](FirmwareUpdateState& s) { s.neckspeakerConnectionState = state; });
}

// Both fields change in one publication. At step 1, a value of 0 gives progress 0 and step 2; a
// following 40 gives progress 40 and stays at step 2. Each 0 counts, so a phase should report it
// once. updateProgressPercent moves the bar without counting.
void FirmwareUpdateService::updateFlashedProgress(int value) {
    _change([&](FirmwareUpdateState& s) {
        s.progressPercent = value;
        if (value == 0) ++s.currentUpdateNumber;
    });
}

void FirmwareUpdateService::setScreen(FirmwareUpdateScreenType screen) {
    if (screen == FirmwareUpdateScreenType::updating || screen == FirmwareUpdateScreenType::error)
        _change([](FirmwareUpdateState& s) { s.navigationLocked = true; });
    // The neck-speaker page starts from the neck speaker attached by USB, not from the record held before.
    if (screen == FirmwareUpdateScreenType::neckspeaker) _followAttachedNeckspeaker();
    // The page changes last, so that the lock or the attached neck speaker's record is already in
    // the state when the page appears. Calling this with the current page is allowed and repeats
    // the preparation above; the connection callbacks use that.
    _change([&](FirmwareUpdateState& s) { s.updateScreen = screen; });
}

// ---- queries

bool FirmwareUpdateService::isModelRegion(Model model, Region region) const {
    return _firmwareFile && _firmwareFile->model() == model && _firmwareFile->region() == region;
}

bool FirmwareUpdateService::isTKVRM40() const { return _firmwareFile && _firmwareFile->model() == Model::tkvrm40; }

QString FirmwareUpdateService::targetModelName() const {
    if (!_firmwareFile) return QString();
    return productIdentity(_firmwareFile->model(), _firmwareFile->region()).modelNumber.toString();
}

// A transmitter must match the file in both model and region. A neck speaker passes on its type
// alone, because its record gets a fixed model and region that do not come from the device's
// reply.
bool FirmwareUpdateService::isTargetModel(QorDeviceType type) {
    const auto& record = value().corvaneModel;
    if (!record || !_firmwareFile) return false;
    return type == QorDeviceType::neckspeaker ||
           (record->model == _firmwareFile->model() && record->region == _firmwareFile->region());
}

// An image the file does not contain counts as not higher, so it neither makes a device updatable
// nor keeps it from being up to date.
bool FirmwareUpdateService::isHigher(TargetType target, const QString& currentVersion) const {
    if (!_firmwareFile) return false;
    const FirmwareImage* image = _firmwareFile->getImage(target);
    return image && versionNewer(target, image->version(), currentVersion);
}

// False also covers a missing record, a missing file and another model, so it does not by itself
// mean that an update is due; canUpdate adds those checks. A forced file is never up to date. The
// region is not compared here.
bool FirmwareUpdateService::isUpToDate(const CorvaneModelPtr& record) const {
    if (!record || !_firmwareFile || _firmwareFile->model() != record->model) return false;
    if (_firmwareFile->forced()) return false;
    bool newer = isHigher(TargetType::txdsp, record->txDspVersion) ||
                 isHigher(TargetType::txskyworks, record->txSkyworksVersion) ||
                 isHigher(TargetType::txnxp, record->txNxpVersion);
    if (record->model == Model::tkvrm40)
        newer = newer || isHigher(TargetType::txhdmi, record->txHdmiVersion) ||
                isHigher(TargetType::txbluetooth, record->txBluetoothVersion);
    // The receiver versions count only for a record on USB. A record on another connection with
    // old rx versions and current tx versions is therefore up to date.
    if (record->communicationType == CommunicationType::usb)
        newer = newer || isHigher(TargetType::rxintelligo, record->rxIntelligoVersion) ||
                isHigher(TargetType::rxskyworks, record->rxSkyworksVersion) ||
                isHigher(TargetType::rxmcu, record->rxMcuVersion);
    return !newer;
}

// isModelRegion is false without a file, so by the time isUpToDate is asked, its false can only
// mean a forced file or a newer image.
bool FirmwareUpdateService::canUpdate(const CorvaneModelPtr& record) {
    if (!record) return false;
    return record->transmitterConnectionState != QorConnectionState::disconnected &&
           isModelRegion(record->model, record->region) && record->uuid != kBleDummyUuid &&
           record->uuid != kUsbDummyUuid && !isUpToDate(record);
}

// Returns the first match in registry order, not the best one. Callers choose how strict it is:
// the portal page asks for the file's region too, while the search for a replacement after a
// disconnect accepts the same model in any region.
CorvaneModelPtr FirmwareUpdateService::_findTarget(bool compareEdition) const {
    if (!_firmwareFile) return nullptr;
    for (const auto& record : _registry().list()) {
        if (!record || record->communicationType != CommunicationType::usb) continue;
        if (record->transmitterConnectionState == QorConnectionState::disconnected) continue;
        if (record->model != _firmwareFile->model()) continue;
        if (compareEdition && record->region != _firmwareFile->region()) continue;
        if (record->uuid == kUsbDummyUuid) continue;
        return record;
    }
    return nullptr;
}

CorvaneModelPtr FirmwareUpdateService::attachedNeckspeaker() const {
    const auto& session = _receivers().corvaneDevice;
    // _usbNeckspeaker outlives an unplugged device, so its session must be the very one now in the
    // slot. After a replug the slot holds a new session and this returns null until that session's
    // version reply builds a new record.
    if (!session || session->isClosed() || !_usbNeckspeaker || _usbNeckspeaker->corvaneDevice != session)
        return nullptr;
    return _usbNeckspeaker;
}

void FirmwareUpdateService::_followAttachedNeckspeaker() {
    if (const auto record = attachedNeckspeaker()) {
        // Taken only when it is a different record, because updateCorvaneModel also overwrites the
        // transmitter connection state.
        if (value().corvaneModel != record) updateCorvaneModel(record);
        updateNeckspeakerConnectionState(QorConnectionState::ready);
        return;
    }
    // Plugged in but not yet answered with its versions, or not there: the page waits.
    updateNeckspeakerConnectionState(_receivers().hidDevice ? QorConnectionState::connected
                                                            : QorConnectionState::disconnected);
}

// ---- page operations

void FirmwareUpdateService::onPressedNextOnPortal() {
    // A file without transmitter images skips the transmitter page altogether.
    if (!value().includeTransmitter) {
        setScreen(FirmwareUpdateScreenType::neckspeaker);
        return;
    }
    if (const auto record = _findTarget(true)) {
        updateCorvaneModel(record);
    } else {
        logger().info(QStringLiteral("firmware update: no connected transmitter matches the file"));
        // The transmitter page opens even without a match and waits there: onConnected moves the
        // state to connected, and a matching version reply supplies the record and sets ready.
        updateTransmitterConnectionState(QorConnectionState::disconnected);
    }
    setScreen(FirmwareUpdateScreenType::transmitter);
}

// Does not look at the checksums, so callers check them first. The valid flag is published last,
// so whoever reacts to it finds both include flags already describing the new file.
void FirmwareUpdateService::evaluateFirmwareData() {
    if (!_firmwareFile) return;
    updateIncludeTransmitter(_firmwareFile->hasFirmwareForTx());
    updateIncludeNeckspeaker(_firmwareFile->hasFirmwareForRx());
    updateFirmwareFileIsValid(true);
}

void FirmwareUpdateService::onPressedSelectFile(std::function<void(FileChoice)> done) {
    // Holds the callback by value, and the read callback takes its own copy, so it is still there
    // when reading ends after this method has returned.
    auto finish = [done = std::move(done)](FileChoice choice) {
        if (done) done(choice);
    };
    // This service's own chooser wins over the application's. With neither, the path stays empty
    // and the pick ends as cancelled before any state changes, so a file taken earlier remains
    // usable.
    const FileChooser& choose = _deps.chooseFile ? _deps.chooseFile : defaultFileChooser();
    const QString path = choose ? choose(QStringLiteral("bin")) : QString();
    if (path.isEmpty()) {
        finish(FileChoice::cancelled);
        return;
    }
    updatePath(path);
    FirmwareFile::readFile(path, &_context, [this, finish](const FirmwareFile::ReadResult& r) {
        if (!r.file) {
            logger().error(QStringLiteral("* ") + r.error);
            // Both branches clear the valid flag; they differ in what the caller is told. A file
            // refused from its header is reported as damaged, any other read failure as
            // unreadable.
            if (!r.refused) {
                // The path shows the chosen file, so Next must not go on with the earlier one.
                updateFirmwareFileIsValid(false);
                finish(FileChoice::unreadable);
                return;
            }
            // Its header does not fit the file or the limits: nothing may be flashed from it.
            updateFirmwareFileIsValid(false);
            finish(FileChoice::damaged);
            return;
        }
        logger().info(r.file->toString());
        if (!r.file->checksumsValid()) {
            // Nothing may be flashed from it: not taken, and Next stays disabled until a good file is chosen.
            logger().error(QStringLiteral("* the firmware file fails a header checksum (file or image): damaged"));
            updateFirmwareFileIsValid(false);
            finish(FileChoice::damaged);
            return;
        }
        // Reached only with a parsed file whose checksums hold. Every failure above returns first
        // and leaves the earlier file in _firmwareFile.
        _firmwareFile = *r.file;
        evaluateFirmwareData();
        finish(FileChoice::taken);
    });
}

void FirmwareUpdateService::onDownloadFile(const QString& url, std::function<void(bool)> done) {
    auto finish = [this, done = std::move(done)](const std::optional<FirmwareFile>& file, const QString& error) {
        bool ok = false;
        // Unlike a failed file choice, a failed download leaves the valid flag and the path as
        // they were, so a file taken before stays in use.
        if (!file) {
            logger().error(QStringLiteral("* ") + error);
        } else if (!file->checksumsValid()) {
            // No update may start from it, so the download counts as failed.
            logger().error(QStringLiteral("* the downloaded firmware file fails a header checksum (file or image)"));
        } else {
            _firmwareFile = *file;
            evaluateFirmwareData();
            ok = true;
        }
        // Called after the file is taken, so the callback can read firmwareFile() and the include
        // flags at once.
        if (done) done(ok);
    };
    try {
        if (_deps.download) _deps.download(QUrl(url), &_context, finish);
        else FirmwareFile::download(QUrl(url), &_context, finish);
    } catch (const std::exception& e) {
        // An exception thrown while the download is being started ends as an ordinary failure, so
        // the caller still gets done(false).
        finish(std::nullopt, QString::fromUtf8(e.what()));
    }
}

// Appends the target if it needs flashing, so the order of the calls is the order of the list.
// With an rxmcu image 462, a device at 460 gets it; one at 462 gets it only when the file or the
// server forces it. A target without an image in the file is not added even when forced.
void FirmwareUpdateService::prepareOrder(std::vector<TargetType>& list, TargetType target,
                                         const QString& currentVersion) {
    if (!_firmwareFile) return;
    const FirmwareImage* image = _firmwareFile->getImage(target);
    if (!image) return;
    const auto& record = value().corvaneModel;
    // The flag is looked up with the state's record, not with one passed in, so the state must
    // name the target device before the first call.
    const bool forcedByServer =
        record && _deps.published.getUpdateForceFlag(record->model, record->region, target);
    if (_firmwareFile->forced() || forcedByServer) {
        list.push_back(target);
        logger().info(toString(target) + QStringLiteral(": forced"));
        return;
    }
    if (versionNewer(target, image->version(), currentVersion)) list.push_back(target);
    logger().info(toString(target) + QStringLiteral(": new: ") + image->version() + QStringLiteral(" current: ") +
                  currentVersion);
}

// The checks run before any page change, so false leaves the current page standing. True means the
// request was handled: either a run was handed to the updater, or the order was empty and another
// page was shown without a transfer.
bool FirmwareUpdateService::onPressedUpdateStart(QorDeviceType deviceType, bool download) {
    const bool neck = deviceType == QorDeviceType::neckspeaker;
    // The neck speaker's images go to the one attached by USB, never to the record the state happens to hold
    // (the transmitter's, after its own version reply).
    const CorvaneModelPtr record = neck ? attachedNeckspeaker() : value().corvaneModel;
    if (!record) {
        if (neck) logger().error(QStringLiteral("firmware update not started: no neck speaker attached by USB"));
        return false;
    }
    if (!_firmwareFile) return false;
    if (!neck && !isTargetModel(deviceType)) return false;
    // Checked again although loading has checked it already: this is the last point before images
    // go to a device.
    if (!_firmwareFile->checksumsValid()) {
        logger().error(QStringLiteral("firmware update not started: the file fails a header checksum (file or image)"));
        return false;
    }
    const auto device = record->corvaneDevice;
    if (!device || device->isClosed()) {
        logger().error(QStringLiteral("firmware update not started: the target device is not open"));
        return false;
    }
    // The state names the device being updated (pages, error advice, the server's force flags).
    if (neck && value().corvaneModel != record) updateCorvaneModel(record);

    std::vector<TargetType> order;
    if (deviceType == QorDeviceType::transmitter) {
        prepareOrder(order, TargetType::txdsp, record->txDspVersion);
        prepareOrder(order, TargetType::txskyworks, record->txSkyworksVersion);
        // A transmitter whose NXP version is not one the server's offer counts gets no NXP image from there.
        if (!download || FirmwareDownloadInfo::isValidNxpVersion(record->txNxpVersion))
            prepareOrder(order, TargetType::txnxp, record->txNxpVersion);
        // Only this model gets HDMI and Bluetooth images, the same condition isUpToDate uses. The
        // two must agree, or a device could be offered an update whose order turns out empty.
        if (record->model == Model::tkvrm40) {
            prepareOrder(order, TargetType::txhdmi, record->txHdmiVersion);
            prepareOrder(order, TargetType::txbluetooth, record->txBluetoothVersion);
        }
    } else {
        prepareOrder(order, TargetType::rxmcu, record->rxMcuVersion);
        prepareOrder(order, TargetType::rxskyworks, record->rxSkyworksVersion);
        prepareOrder(order, TargetType::rxintelligo, record->rxIntelligoVersion);
    }
    logger().info(QStringLiteral("update list: ") + orderText(order));
    // Set before any page below, because onPressedNextOnUpToDate and onDisconnected read it to
    // tell which device the run concerns.
    updateDeviceType(deviceType);

    // With nothing to flash, a downloaded transmitter update goes straight on to the neck speaker
    // page. A run from a chosen file shows the up-to-date page first, where Next leads on.
    if (order.empty()) {
        setScreen(download && deviceType == QorDeviceType::transmitter ? FirmwareUpdateScreenType::neckspeaker
                                                                       : FirmwareUpdateScreenType::upToDate);
        return true;
    }
    // The page first, so that a run failing at once still ends on the error page.
    setScreen(FirmwareUpdateScreenType::updating);
    // Held here as well: a page reacting to the result may start anew and replace _updater meanwhile.
    const auto updater = std::make_shared<FirmwareUpdater>(*_firmwareFile, order, false);
    _updater = updater;
    // This service is also the progress sink, so counters, percent and the completed flags arrive
    // through its setters during the run. The result callback only handles failure; a success
    // leaves the page as it is.
    updater->updateAsync(device, CancellationToken{}, *this, [this](UpdateAsyncResult result) {
        logger().info(QStringLiteral("firmware update result: ") + toString(result));
        if (result != UpdateAsyncResult::updateResultSuccess) setScreen(FirmwareUpdateScreenType::error);
    });
    return true;
}

void FirmwareUpdateService::onPressedNextOnUpToDate() {
    const auto& s = value();
    // The neck speaker comes after the transmitter, so only a finished transmitter step with
    // receiver images in the file leads on. After the neck speaker step, or without such images,
    // the process ends with code 0.
    if (s.deviceType == QorDeviceType::transmitter && s.includeNeckspeaker) {
        setScreen(FirmwareUpdateScreenType::neckspeaker);
        return;
    }
    if (_deps.exitProcess) _deps.exitProcess(0);
    else QCoreApplication::exit(0);
}

// ---- protocol listener

void FirmwareUpdateService::onConnected(QorDeviceType type, const QString& /*uuid*/) {
    const auto screen = value().updateScreen;
    // Connections matter only to the two pages that wait for a device. During a run a device that
    // connects again must not disturb the state.
    if (screen != FirmwareUpdateScreenType::transmitter && screen != FirmwareUpdateScreenType::neckspeaker) return;
    if (type == QorDeviceType::neckspeaker) {
        if (screen == FirmwareUpdateScreenType::neckspeaker) _followAttachedNeckspeaker();
        else updateNeckspeakerConnectionState(QorConnectionState::connected);
        return;
    }
    // Connected is not yet ready: the versions are still unknown, and ready follows with the
    // version reply.
    updateTransmitterConnectionState(QorConnectionState::connected);
    // The page stays the same. On the neck speaker page this call also looks at the attached neck
    // speaker again.
    setScreen(value().updateScreen);
}

void FirmwareUpdateService::onDisconnected(QorDeviceType type, const QString& uuid) {
    const auto& s = value();
    if (type == QorDeviceType::neckspeaker) {
        // The neck speaker attached by USB is followed by its own record, whatever record the state holds.
        const bool held = s.corvaneModel && s.corvaneModel->uuid == uuid;  // exact text, as reported
        // Ignores a neck speaker that is neither the state's record nor the last one that answered
        // over USB.
        if (!held && !(_usbNeckspeaker && _usbNeckspeaker->uuid == uuid)) return;
        if (s.updateScreen == FirmwareUpdateScreenType::neckspeaker) _followAttachedNeckspeaker();
        else updateNeckspeakerConnectionState(QorConnectionState::disconnected);
        // A neck-speaker run fails with it even when the state came to hold another record meanwhile.
        const auto& now = value();
        // Reads the state afresh, since the lines above may have changed it. Once the neck
        // speaker's update is marked completed, its disconnect is no longer an error.
        if (now.updateScreen == FirmwareUpdateScreenType::updating && !now.neckspeakerUpdateCompleted &&
            (held || now.deviceType == QorDeviceType::neckspeaker))
            setScreen(FirmwareUpdateScreenType::error);
        return;
    }
    if (!s.corvaneModel || s.corvaneModel->uuid != uuid) return;  // exact text, as the device reported it
    // Only a loss before completion fails the run. After it, the code below looks for another
    // connected transmitter instead.
    if (s.updateScreen == FirmwareUpdateScreenType::updating && !s.transmitterUpdateCompleted) {
        updateTransmitterConnectionState(QorConnectionState::disconnected);
        setScreen(FirmwareUpdateScreenType::error);
        return;
    }
    // The region is left out, so a transmitter of the same model from another region can be shown;
    // isTargetModel still refuses it when the update is started.
    if (const auto record = _findTarget(false)) {
        updateCorvaneModel(record);
        updateTransmitterConnectionState(record->transmitterConnectionState);
    } else {
        logger().info(QStringLiteral("firmware update: no other connected transmitter matches the file"));
        updateTransmitterConnectionState(QorConnectionState::disconnected);
    }
    setScreen(value().updateScreen);
}

void FirmwareUpdateService::onGetTransmitterVersionVRM40ResponseReceived(const QString& uuid, const QString&,
                                                                         const QString&, const QString&,
                                                                         const QString&, const QString&,
                                                                         const QString&) {
    CorvaneModelPtr record;
    // Asks has first, so that an unknown uuid ends as disconnected below instead of reaching get.
    if (_registry().has(uuid)) record = _registry().get(uuid);
    if (record && isModelRegion(record->model, record->region)) {
        updateCorvaneModel(record);
        // Has to follow updateCorvaneModel, which copies the record's own connection state and
        // would overwrite ready.
        updateTransmitterConnectionState(QorConnectionState::ready);
        return;
    }
    updateTransmitterConnectionState(QorConnectionState::disconnected);
}

void FirmwareUpdateService::onGetNeckspeakerVersionResponseReceived(const QString& uuid, QorDeviceType via,
                                                                    const QString& mcu, const QString& skyworks,
                                                                    const QString& intelligo, int /*clientId*/) {
    // A reply that came by way of another device describes a neck speaker that is not attached by
    // USB, so it must not become the USB target.
    if (via != QorDeviceType::neckspeaker) return;
    auto record = std::make_shared<CorvaneModel>();
    record->uuid = uuid;
    record->model = Model::tkvrm20;
    record->communicationType = CommunicationType::usb;
    record->region = Region::common;
    // Ties the record to the session in the slot now; attachedNeckspeaker accepts the record only
    // while that session stays there and is open.
    record->corvaneDevice = _receivers().corvaneDevice;
    record->rxMcuVersion = mcu;
    record->rxSkyworksVersion = skyworks;
    record->rxIntelligoVersion = intelligo;
    // Below 462 has newer firmware; a text that is not a number is not below it.
    record->isNewFirmwareAvailable = versionNewer(TargetType::rxmcu, QString::number(kMcuWithoutNewFirmware), mcu);
    // Stored before the state is published, so that a watcher reacting to the new record already
    // gets it from attachedNeckspeaker.
    _usbNeckspeaker = record;
    updateCorvaneModel(record);
    updateNeckspeakerConnectionState(QorConnectionState::ready);
}

void FirmwareUpdateService::onNotifyStatus(const QString& /*uuid*/, const CorvaneStatus& status) {
    // Only the flash progress is the update's; the settings' statuses are the device-event applier's.
    struct Progress final : CorvaneStatusVisitor {
        FirmwareUpdateService& service;
        explicit Progress(FirmwareUpdateService& s) : service(s) {}
        // The one status with an effect here; the empty overloads drop the rest. The uuid is not
        // compared, so flash progress counts whichever device reports it.
        void visit(const UpdateFlashedProgress& v) override { service.updateFlashedProgress(v.value); }
        void visit(const CorvaneStatusSoundCustom&) override {}
        void visit(const CorvaneStatusSoundModeDetail&) override {}
        void visit(const CorvaneStatusSoundCustomName&) override {}
        void visit(const CorvaneStatusSetting&) override {}
        void visit(const CorvaneStatusSwitch&) override {}
    } progress(*this);
    status.accept(progress);
}

FirmwareUpdateService& firmwareUpdateServiceProvider() {
    // Made on the first call, which is also when it joins the manager's listeners; later calls
    // return the same object. The first call therefore decides its place among the listeners.
    static FirmwareUpdateService service(
        FirmwareUpdateService::Dependencies{corvaneManager(), corvaneListManager(), receiverRepository(), versionFiles()});
    return service;
}
