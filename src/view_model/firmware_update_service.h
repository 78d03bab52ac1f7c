#pragma once
// The state holder behind the firmware update pages and a protocol listener: it owns the loaded firmware
// file, picks the update's target device and the images it needs, in order, starts the transfer, follows the
// devices' connections and flash progress, and publishes every change as a new FirmwareUpdateState. It
// registers with the device manager when it is made; it must exist before discovery starts, because a
// listener added during an event's fan-out would end that fan-out.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QUrl>

#include "model/firmware/firmware_file.h"
#include "model/firmware/firmware_update_state.h"
#include "model/firmware/firmware_updater.h"
#include "model/managers/corvane_protocol_listener.h"
#include "platform/state_holder.h"

class CorvaneManager;
class CorvaneListManager;
class PublishedFirmwareSource;
class UsbHidReceiverRepository;

class FirmwareUpdateService : public CorvaneProtocolListener, public FirmwareUpdateProgressSink {
public:
    // The open-file dialog for one file of that extension: the chosen path, or empty when cancelled.
    using FileChooser = std::function<QString(const QString& extension)>;
    // Ends the process with the exit code.
    using ProcessExit = std::function<void(int code)>;
    // Fetches and parses a firmware file (FirmwareFile::download).
    using Downloader = std::function<void(const QUrl& url, QObject* context, FirmwareFile::DownloadCallback done)>;

    struct Dependencies {
        CorvaneManager& manager;             // the device manager it listens to
        CorvaneListManager& registry;        // the known devices, where the update's target is looked up
        UsbHidReceiverRepository& receivers; // the USB neck speaker's slot
        const PublishedFirmwareSource& published;  // the server's force flags
        FileChooser chooseFile = {};         // empty: setFileChooser() or none (cancel)
        ProcessExit exitProcess = {};        // empty: QCoreApplication::exit
        Downloader download = {};            // empty: FirmwareFile::download
    };

    // Registers with the manager; leaves its list only when destroyed.
    explicit FirmwareUpdateService(Dependencies deps);
    ~FirmwareUpdateService() override;

    // Every change publishes a new record (a record equal to the last is not published again).
    StateHolder<FirmwareUpdateState>& state() { return _state; }
    const FirmwareUpdateState& value() { return _state.value(); }

    // The file dialog of this service; without one, the application's (setDefaultFileChooser).
    void setFileChooser(FileChooser chooser) { _deps.chooseFile = std::move(chooser); }
    // The application's file dialog, installed at start-up without creating the service (which must join the
    // device manager's listeners after the control view-model).
    static void setDefaultFileChooser(FileChooser chooser);

    // ---- field setters
    void updatePath(const QString& path);
    // Also takes the record's transmitter connection state.
    void updateCorvaneModel(const CorvaneModelPtr& model);
    void updateProgressPercent(int percent) override;
    void updateDeviceType(QorDeviceType type);
    void updateCurrentUpdateNumber() override;
    void updateCurrentUpdateNumberIncrease() override;
    void updateTotalUpdateNumber(int total) override;
    void updateFirmwareFileIsValid(bool valid);
    void updateIncludeTransmitter(bool include);
    void updateIncludeNeckspeaker(bool include);
    void updateTransmitterUpdateCompleted() override;
    void updateNeckspeakerUpdateCompleted() override;
    void updateTransmitterConnectionState(QorConnectionState state);
    void updateNeckspeakerConnectionState(QorConnectionState state);
    // The progress; a flash phase that starts (0) also counts one more step.
    void updateFlashedProgress(int value);
    // Shows a page; the updating and error pages first lock navigation for the rest of the run (published
    // on its own, before the page).
    void setScreen(FirmwareUpdateScreenType screen);

    // ---- page operations
    void onPressedNextOnPortal();
    // What became of a file choice.
    enum class FileChoice { cancelled, taken, unreadable, damaged };
    // A file that reads but fails its header checksum, or whose header does not fit the file or the limits of
    // an image file, is damaged: it is not taken and Next is disabled. A file that does not read is not taken
    // either, and Next is disabled too (the path then names it, not the file taken before). The file is read in bounded steps
    // (FirmwareFile::readFile); done gets the choice once, before the call returns for a cancelled pick, a
    // small file or one refused from its header, else on a later turn.
    void onPressedSelectFile(std::function<void(FileChoice)> done = {});
    void evaluateFirmwareData();
    // done(true) once the file is downloaded and taken; false on any failure (nothing changes then).
    void onDownloadFile(const QString& url, std::function<void(bool)> done = {});
    // Starts an update of the transmitter or the USB-attached neck speaker; false when nothing started. The
    // neck-speaker update always targets the neck speaker in discovery's slot (its record and session, its
    // versions), whatever record the state holds.
    bool onPressedUpdateStart(QorDeviceType deviceType, bool download = false);
    // The record of the neck speaker attached by USB with its live session (from its own version reply), or
    // none while there is no such neck speaker or its versions have not come yet.
    CorvaneModelPtr attachedNeckspeaker() const;
    void prepareOrder(std::vector<TargetType>& list, TargetType target, const QString& currentVersion);
    bool isTargetModel(QorDeviceType type);
    QString targetModelName() const;
    bool isTKVRM40() const;
    void onPressedNextOnUpToDate();
    bool canUpdate(const CorvaneModelPtr& model);
    bool isUpToDate(const CorvaneModelPtr& model) const;
    bool isHigher(TargetType target, const QString& currentVersion) const;
    bool isModelRegion(Model model, Region region) const;

    // The last file read successfully; none at start.
    const std::optional<FirmwareFile>& firmwareFile() const { return _firmwareFile; }
    // The updater of the latest start (kept while its run lasts, and after it).
    const std::shared_ptr<FirmwareUpdater>& updater() const { return _updater; }

    // ---- protocol listener
    void onConnected(QorDeviceType type, const QString& uuid) override;
    void onDisconnected(QorDeviceType type, const QString& uuid) override;
    void onGetTransmitterVersionVRM40ResponseReceived(const QString& uuid, const QString& nxp, const QString& skyworks,
                                                      const QString& dsp, const QString& hdmi,
                                                      const QString& bluetooth, const QString& btAddress) override;
    void onGetNeckspeakerVersionResponseReceived(const QString& uuid, QorDeviceType via, const QString& mcu,
                                                 const QString& skyworks, const QString& intelligo,
                                                 int clientId) override;
    void onNotifyStatus(const QString& uuid, const CorvaneStatus& status) override;

private:
    void _change(const std::function<void(FirmwareUpdateState&)>& edit);
    CorvaneListManager& _registry() const { return _deps.registry; }
    UsbHidReceiverRepository& _receivers() const { return _deps.receivers; }
    // The first connected USB record (not the dummy) whose model, and with edition also its edition, equal
    // the file's.
    CorvaneModelPtr _findTarget(bool compareEdition) const;
    // The neck-speaker page follows discovery's slot: the attached neck speaker's record and ready, else its
    // connection state without a record.
    void _followAttachedNeckspeaker();

    Dependencies _deps;
    StateHolder<FirmwareUpdateState> _state;
    std::optional<FirmwareFile> _firmwareFile;
    std::shared_ptr<FirmwareUpdater> _updater;
    CorvaneModelPtr _usbNeckspeaker;  // built from the latest version reply of a neck speaker attached by USB
    QObject _context;
};

FirmwareUpdateService& firmwareUpdateServiceProvider();
