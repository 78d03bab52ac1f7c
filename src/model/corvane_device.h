#pragma once
// The session of one open HID device (a transmitter or the USB-attached neck speaker): keys and writes its
// requests, supervises the awaited replies, and routes every received frame to the reply handlers, the
// notification handlers and, during a firmware update, to the firmware transfer.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QObject>
#include <QString>

#include "platform/atomic_file.h"

#include "model/device_state_manager.h"
#include "model/managers/battery_manager.h"
#include "model/managers/request_manager.h"
#include "model/managers/session_targets.h"
#include "model/model_enums.h"
#include "model/protocol/enm_command.h"
#include "model/protocol/frame.h"

class QorHidDriver;
class ResponseCommandHandler;
class NotificationHandler;
class FirmwareUpdateHandler;
struct CustomEq;
struct DeviceSwitch;
struct DeviceValue;
struct CorvaneModel;
struct QorHidDevice;

class CorvaneDevice : public QObject, public std::enable_shared_from_this<CorvaneDevice>, private RequestChannel {
public:
    // Time until an awaited reply counts as missing.
    static constexpr Millis responseTimeout{3000};
    // Bytes of a preset name on the device, and of one name part.
    static constexpr int presetNameSize = 128;
    static constexpr int presetNamePartSize = 48;
    static constexpr int presetCount = 3;

    // Creates the session over an open driver and starts its receive loop (tx or rx by driver->isTransmitter).
    // Every event goes to the listeners of targets.manager; records are looked up in targets.registry.
    CorvaneDevice(std::shared_ptr<QorHidDriver> driver, SessionTargets targets);
    ~CorvaneDevice() override;
    CorvaneDevice(const CorvaneDevice&) = delete;
    CorvaneDevice& operator=(const CorvaneDevice&) = delete;

    // ---- identity
    // The transport; null after close().
    const QorHidDriver* hidDriver() const { return driver.get(); }
    // The uuid of the HID device, taken when the session was created (kept after close()).
    const QString& uuid() const { return _uuid; }
    bool isClosed() const { return _closed; }
    // The manager this session reports to, and the registry it reads.
    CorvaneManager& manager() const { return _targets.manager; }
    CorvaneListManager& registry() const { return _targets.registry; }

    // ---- flags (DeviceStateManager)
    bool transmitterConnected() const { return _stateManager.transmitterConnected(); }
    void setTransmitterConnected(bool v) { _stateManager.setTransmitterConnected(v); }
    bool neckspeakerConnected() const { return _stateManager.neckspeakerConnected(); }
    void setNeckspeakerConnected(bool v) { _stateManager.setNeckspeakerConnected(v); }
    bool firmwareUpdating() const { return _stateManager.firmwareUpdating(); }
    void setFirmwareUpdating(bool v) { _stateManager.setFirmwareUpdating(v); }
    bool initialized() const { return _stateManager.initialized(); }
    void setInitialized() { _stateManager.setInitialized(); }
    Model model() const { return _stateManager.model(); }
    void setModel(Model m) { _stateManager.setModel(m); }

    // ---- session state
    std::shared_ptr<QorHidDriver> driver;
    int txVersionRetryCount = 0;
    int64_t requestCounter = 0;
    std::vector<int> responseWaitingQueue;  // awaited reply codes, each once, oldest first
    int responseWaitSequence = 0;
    // The 128 name bytes being written, per preset (0..2), so overlapping renames cannot mix their parts.
    std::array<std::vector<uint8_t>, presetCount> presetNameBytes;
    std::vector<uint8_t> presetNameBuffer;  // name parts read so far
    std::optional<QString> diagnosticFile;  // target of the diagnostic-log download
    BatteryManager batteryManager;
    // Set by the firmware updater before each image: (target, requested length) -> next block or nothing.
    std::function<std::optional<std::vector<uint8_t>>(int target, int length)> firmwareDataProvider;
    // Set by the firmware updater: (target, result byte) of a finished image transfer.
    std::function<void(int target, int result)> firmwareStatusCallback;
    // Set by the firmware updater before each image: a data frame for target could not be written.
    std::function<void(int target)> firmwareWriteFailedCallback;
    // Set by the firmware updater for its run: called once when the session closes or is destroyed.
    std::function<void()> firmwareClosedCallback;

    // ---- frame level
    // Builds the keyed frame and writes it; false when it was not written (closed, write failed, payload over
    // 255 bytes). The key counter advances for every keyed request, written or not.
    bool sendRequest(EnmCommand command, const Payload& payload = {}) override;
    // Supervises one awaited reply: queued once at the end, new generation, 3-s check of its own (a later
    // request of another code does not take it away), remembering the request that asked for it.
    void setCheckResponseTimeout(EnmCommand response) override;
    // Starts the 3-s check of (sequence, code): it acts when the code is still awaited and no later request
    // for the same reply was supervised, and the receive loop still runs.
    void waitResponse(int sequence, int code);
    // The request whose reply has this code is awaited with a check still to come (false for a code that is
    // not queued). Every queued code has one while the session receives.
    bool replyHasDeadline(int code) const;
    // After a missing reply: the requests that were unanswered when the check fired, asked again once the
    // re-authentication has renewed the key of a session already connected (a session not yet connected
    // starts its sequence again instead). Oldest first.
    struct AskedRequest {
        EnmCommand command;
        Payload payload;
        EnmCommand reply;
        int replyCode() const { return commandValue(reply); }
    };
    const std::vector<AskedRequest>& toAskAgain() const { return _toAskAgain; }
    // Called by the authentication reply: asks the remembered requests again (connected) or forgets them.
    void resumeAfterReauthentication(bool connected);
    // A newer value of a setting is known: an older request for it that waits for its reply or to be asked
    // again is not asked again. A request is newer for the requests of its own code (and preset, for the
    // per-preset ones) as it is sent; the device's reports call these. What is asked again therefore always
    // holds what the record shows.
    // The device reported the setting set by `request` (an on/off setting, a level, the sound mode...).
    void settingReported(EnmCommand request);
    // The device reported one setting of a request that several settings share (the audio delays): only its
    // byte of an older request is brought to the reported one, the others keep what was asked.
    void settingReported(EnmCommand request, int payloadIndex, int requestByte);
    // The device reported a value setting of the table (a status, the selector's notification): as above, by
    // its entry; a setting whose report the record does not take (or that has no set request) changes nothing.
    void settingReported(const DeviceValue& setting, int value);
    // The initial information reported every setting it carries (record: the record built from it).
    void settingsReported(const CorvaneModel& record);
    // The device reported the gains and base mode of custom preset 0..2.
    void presetReported(int preset);
    // Whether an awaited reply of this frame's code answers the request that is waiting for it: a preset name
    // part or preset parameter reply must name the preset (and part) that was asked for; a stale or repeated
    // one is not taken as the answer.
    bool answersAwaitedRequest(const Frame& frame) const;
    // Seeds requestCounter from an authentication reply's bytes 4..7; false when the frame is too short.
    bool seedRequestCounter(std::span<const uint8_t> frame);
    // Whether the poller should poll fast: a firmware transfer runs, or a reply is awaited for a request
    // written within the last response time-out (an old code left in the queue does not keep it fast).
    bool busy() const;

    void startTxSequencer();
    void startRxSequencer();
    void txSequencer(const Frame& frame);
    void rxSequencer(const Frame& frame);
    // After a link notification (bits 0 and 1: first and second neck speaker).
    void handleReceiverConnectionChange(int bits);
    // Closes the transport (and its handle); later frames are dropped and later requests fail.
    void close();

    // ---- requests (payloads as the device expects them)
    bool authenticationRequest();
    void getTransmitterVersionRequest();
    void getReceiverVersionRequest();
    void getTransmitterVersionVRM40Request();
    void getInitialInformationRequest();
    void setVolumeRequest(int value);
    void setSoundModeRequest(int modeId);
    void setRearSpeakerVolumeRequest(int value);
    void setChatVolumeRequest(int value);
    void setBassLevelRequest(int value);
    void setAutoPowerOffRequest(bool on);
    void setAutoPowerOffDurationRequest(int minutes);
    // The set request of one on/off setting (its entry names the code and the awaited reply).
    void setSwitchRequest(const DeviceSwitch& setting, bool on);
    // The set request of one value setting (its entry names the code and the awaited reply) with its payload.
    void setValueRequest(const DeviceValue& setting, const Payload& payload);
    void setLightingRequest(bool on);
    // Enable flags by mode id (9 entries for TK-VRM20/20X, 12 for TK-VRM40) and the mode ids in display order
    // (as many as flags). Any other sizes are not sent (logged): false.
    bool setSoundModeAdvancedRequest(const std::vector<bool>& enable, const std::vector<int>& order);
    // Preset 0..2 and its 24 gains (rounded) and base mode; false (not sent) without 24 gains or a base mode.
    bool setPresetParameterRequest(int preset, const CustomEq& eq);
    void getPresetNameRequest(int preset, int part = 0);
    // Writes the name in three parts, each after the reply to the previous one.
    void setPresetNameRequest(int preset, const QString& name);
    // One part of a preset name (50-byte payload: preset + 1, part, up to 48 name bytes).
    void prepareAndSendPresetNameRequest(int preset, const std::vector<uint8_t>& nameBytes, int part);
    // The next part of the name being written for preset (from the reply of the previous part).
    void sendPresetNamePart(int preset, int part);
    void setVirtualSurroundRequest(bool on);
    void getPresetParameterRequest(int preset);
    void setSelectorRequest(Selector selector);
    void setAudioDelayRequest(int usb, int hdmi, int tv);
    void setHdmiControlRequest(bool on);
    void setChatSelector(ChatSelector selector);
    void setPowerOnSpeakSelName(bool on);
    void setVolumeBalanceRequest(int value);
    // With newCreate a new log for filePath is begun: its blocks go to a temporary file beside it, which
    // takes the place of filePath only when the last block is written (finishDiagnosticFile). False when the
    // file cannot be made there (nothing sent). The temporary copies a killed download left in that folder go
    // first (those of the name chosen and of the suggested names).
    bool getDiagnosticInfoRequest(const QString& filePath = QString(), bool newCreate = false);
    // Ends a diagnostic-log download that stalled: its partial log is dropped (a file at the path stays as it
    // was) and no further block is asked for. A new download (newCreate) starts afresh.
    void endDiagnosticDownload();
    bool diagnosticDownloadEnded() const { return _diagnosticDownloadEnded; }
    // A diagnostic log is being written (begun and neither finished nor dropped).
    bool diagnosticLogOpen() const { return _diagnosticLog != nullptr; }
    void setBtAutoConnectRequest(bool on);
    void skyworksPairingRequest(int value);
    // 25-byte payload: target, 3 version bytes, padding length, image length (32-bit big-endian), 16-byte digest.
    // Supervised; false when it was not written.
    bool setCommandStartFirmwareUpdate(int target, std::span<const uint8_t> versionBytes, int paddingLength,
                                       uint32_t imageLength, std::span<const uint8_t> digest);
    // Not supervised; whether the frame was written. Blocks over 255 - 2 bytes are refused (not written).
    bool setCommandSendFirmwareData(int target, std::span<const uint8_t> block);
    // Colour percentages (clamped to 0..100, rounded), LED index 0..3, and whether only the index changes.
    static Payload primaryColorPayload(double leftRed, double leftGreen, double leftBlue, double rightRed,
                                       double rightGreen, double rightBlue, int ledIndex, bool indexOnly);
    void setPrimaryColorRequest(double leftRed, double leftGreen, double leftBlue, double rightRed,
                                double rightGreen, double rightBlue, int ledIndex, bool indexOnly = false);
    void getPrimaryColorRequest();
    // 0 the transmitter, 1 the neck speaker. Supervised; false when it was not written.
    bool setRebootRequest(int which);
    void setBlinkLedRequest(int value);
    void setOPSoundLevelRequest(int level);

    // Appends to the log being downloaded; false on a write failure (the log is then dropped), true when no
    // log is being written.
    bool appendDataToFile(std::span<const uint8_t> bytes);
    // Puts the downloaded log in place at diagnosticFile; false when it did not land whole (nothing changed
    // there) or no log was being written.
    bool finishDiagnosticFile();

    // The part-th 48-byte portion of name bytes (empty past the end).
    static std::vector<uint8_t> _getTruncatedNamePortion(const std::vector<uint8_t>& nameBytes, int part);

    // The builder of the direct requests, over this session's frame level.
    RequestManager& requestManager() { return _requestManager; }
    // Handlers (owned by the session; exposed for tests and fuzzing).
    ResponseCommandHandler& responseHandler() { return *_responseHandler; }
    NotificationHandler& notificationHandler() { return *_notificationHandler; }
    FirmwareUpdateHandler& firmwareUpdateHandler() { return *_firmwareUpdateHandler; }

private:
    static void removeDiagnosticLeftovers(const QString& filePath);
    bool _diagnosticDownloadEnded = false;
    std::unique_ptr<AtomicFile> _diagnosticLog;
    void _sendRequestWithResponse(EnmCommand command, const Payload& payload, EnmCommand response);
    void _handleResponseCommands(const Frame& frame);
    void _handleNotificationCommands(const Frame& frame);
    void _handleRxResponseCommands(const Frame& frame);
    void _startReceive(bool transmitter);
    void _notifyBatteryLatched();
    void _notifyFirmwareClosed();

    SessionTargets _targets;
    QString _uuid;
    bool _closed = false;
    bool receiving() const;
    bool _keySeeded = false;  // an authentication reply has seeded the key counter
    // The last request built (what a supervision started right after it is waiting on).
    std::optional<AskedRequest> _lastSent;
    // The request behind each queued reply code, with the generation of its supervision.
    struct Awaited {
        AskedRequest request;
        int sequence = 0;
        bool checkPending = false;
        bool superseded = false;  // a newer value of its setting is known: not asked again
    };
    // Applies `outdated` to every request that waits for its reply or to be asked again; one it answers true
    // for is not asked again (it may also bring the request's payload up to date and answer false).
    void _outdate(const std::function<bool(AskedRequest&)>& outdated);
    std::map<int, Awaited> _awaited;
    std::vector<AskedRequest> _toAskAgain;
    std::optional<Millis> _lastWriteAt;
    RequestManager _requestManager{*this};
    std::unique_ptr<ResponseCommandHandler> _responseHandler;
    std::unique_ptr<NotificationHandler> _notificationHandler;
    std::unique_ptr<FirmwareUpdateHandler> _firmwareUpdateHandler;
    DeviceStateManager _stateManager;
};

using CorvaneDevicePtr = std::shared_ptr<CorvaneDevice>;

// Creates the transport over an opened HID device and a session over it (receive loop started).
std::shared_ptr<CorvaneDevice> createCorvaneDeviceFromHid(const QorHidDevice& device, bool isTransmitter,
                                                          SessionTargets targets);

// UTF-8 of name, shortened by whole 16-bit units until it fits in 128 bytes, zero-padded to exactly 128.
class StringUtils {
public:
    static std::vector<uint8_t> encodeAndTruncate(const QString& name);
};
