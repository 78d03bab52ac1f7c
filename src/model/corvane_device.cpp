/*
 * Runs one session with a HID device: it frames and sends requests, watches for their replies and
 * hands incoming frames to the handlers. A request goes through sendRequest and then
 * setCheckResponseTimeout, in that order, because the second ties the awaited reply to the request
 * the first has just recorded. Frames arrive from the driver in txSequencer or rxSequencer. When a
 * reply is missing, waitResponse collects the unanswered requests and authenticates again, and
 * resumeAfterReauthentication sends them once more. Settings reported by the device correct or
 * drop those stored requests. After close() there is no driver, and late frames are ignored.
 */
#include "model/corvane_device.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "model/custom_eq.h"
#include "model/device_codecs.h"
#include "model/device_settings.h"
#include "model/drivers/hid_poller.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/firmware/firmware_update_handler.h"
#include "model/handlers/data_parser.h"
#include "model/handlers/notification_handler.h"
#include "model/handlers/response_command_handler.h"
#include "model/managers/corvane_manager.h"
#include "model/protocol/protocol_constants.h"
#include "model/protocol/protocol_utils.h"
#include "platform/logger.h"

namespace {
int boolByte(bool v) { return v ? 1 : 0; }

// Whether an earlier request sets (or asks for) the same thing as (command, payload): the same code and, for the
// per-preset requests, the same preset (and name part).
bool sameTarget(const CorvaneDevice::AskedRequest& earlier, EnmCommand command, const Payload& payload) {
    if (earlier.command != command) return false;
    // Counts the leading payload bytes that tell two requests of one code apart. Name parts {2, 0,
    // ...} and {2, 1, ...} are different targets, so sending part 1 does not outdate part 0; for
    // other codes the command alone decides.
    size_t selectors = 0;
    switch (command) {
        case EnmCommand::setPresetParameterRequest:
        case EnmCommand::getPresetParameterRequest: selectors = 1; break;
        case EnmCommand::setPresetNameRequest:
        case EnmCommand::getPresetNameRequest: selectors = 2; break;
        default: break;
    }
    for (size_t i = 0; i < selectors; ++i) {
        // A byte beyond the end counts as -1, which no payload byte equals. A selector missing on
        // one side makes the targets differ, and one missing on both sides makes them match.
        const int a = i < earlier.payload.size() ? earlier.payload[i] : -1;
        const int b = i < payload.size() ? payload[i] : -1;
        if (a != b) return false;
    }
    return true;
}

// The command's name in logs; a code of the device-setting table without a member of its own is named by its
// setting.
QString commandText(EnmCommand command) {
    if (commandFromValue(commandValue(command))) return toString(command);
    auto named = [command](const char* key, bool request) {
        return QStringLiteral("%1 %2 (0x%3)")
            .arg(QLatin1String(key), QLatin1String(request ? "request" : "response"))
            .arg(commandValue(command), 2, 16, QLatin1Char('0'));
    };
    for (const DeviceSwitch* s : device_settings::switches)
        if (s->request == command || s->response == command) return named(s->key, s->request == command);
    // Settings that are never sent are skipped: setValueRequest refuses them, so their codes must
    // not lend a name to a command that was sent for something else.
    for (const DeviceValue* v : device_settings::values)
        if (v->send != DeviceSend::never && (v->request == command || v->response == command))
            return named(v->key, v->request == command);
    return toString(command);
}
}  // namespace

// ---- construction and lifecycle

CorvaneDevice::CorvaneDevice(std::shared_ptr<QorHidDriver> d, SessionTargets targets)
    : driver(std::move(d)),
      _targets(targets),
      _responseHandler(std::make_unique<ResponseCommandHandler>(*this)),
      _notificationHandler(std::make_unique<NotificationHandler>(*this)),
      _firmwareUpdateHandler(std::make_unique<FirmwareUpdateHandler>(*this)) {
    // Without a driver the session has no uuid and starts no sequencer. The battery callback
    // captures this, which is why the destructor clears it before anything else.
    if (driver) _uuid = driver->getUuid();
    batteryManager.onBatteryLevelFixed = [this] { _notifyBatteryLatched(); };
    if (driver) {
        if (driver->isTransmitter) startTxSequencer();
        else startRxSequencer();
    }
}

// A session dropped without close() still ends its driver and runs the firmware close callback
// here. After close() both are gone already, so nothing happens twice.
CorvaneDevice::~CorvaneDevice() {
    batteryManager.onBatteryLevelFixed = nullptr;
    _notifyFirmwareClosed();
    if (driver) {
        driver->busy = nullptr;
        driver->close();
    }
}

void CorvaneDevice::_startReceive(bool transmitter) {
    if (!driver) return;
    // The session may be dropped by a listener while one of its frames is handled; keep it alive meanwhile.
    driver->startSequence([this, transmitter](const Frame& frame) {
        const auto self = weak_from_this().lock();
        if (transmitter) txSequencer(frame);
        else rxSequencer(frame);
    });
    // The driver is shared and may outlive the session, while this callback holds a plain this.
    // Both close() and the destructor therefore clear it before they close the driver.
    driver->busy = [this] { return busy(); };
    // Without a readiness descriptor the device's poller reads the handle.
    if (!driver->eventDriven()) driver->poller().add(driver);
}

void CorvaneDevice::startTxSequencer() { _startReceive(true); }

void CorvaneDevice::startRxSequencer() { _startReceive(false); }

// The closed flag is set first, so code that runs during the steps below already meets a closed
// session: sequencers return at once and no new reply is awaited. Dropping the driver makes
// receiving() false and sendRequest fail. The firmware callback runs last, when the connection and
// update states have been reset.
void CorvaneDevice::close() {
    _closed = true;
    if (driver) {
        driver->busy = nullptr;
        driver->close();
        driver.reset();
    }
    setTransmitterConnected(false);
    setFirmwareUpdating(false);
    _notifyFirmwareClosed();
}

void CorvaneDevice::_notifyFirmwareClosed() {
    // The callback is moved out before it runs, so a callback that leads back into close() finds
    // none left and is called at most once. The member is cleared as well, because a moved-from
    // std::function has no specified state.
    auto callback = std::move(firmwareClosedCallback);
    firmwareClosedCallback = nullptr;
    if (callback) Scheduler::runGuarded(callback, "firmware close callback");
}

void CorvaneDevice::_notifyBatteryLatched() {
    if (_closed) return;
    // A negative level is reported to the listeners as 0. The uuid is copied to a local so that
    // the text they receive stays valid even when one of them drops this session.
    const int level = batteryManager.batteryLevel() < 0 ? 0 : batteryManager.batteryLevel();
    const QString uuid = _uuid;
    manager().fanOut([&](CorvaneProtocolListener& l) { l.onNotifyBatteryLevelReceived(uuid, level); });
}

// ---- frame level

bool CorvaneDevice::sendRequest(EnmCommand command, const Payload& payload) {
    // An oversized payload is refused before the counter, the stored requests and _lastSent are
    // touched, so a refused request uses up no key and outdates nothing.
    if (payload.size() > static_cast<size_t>(kMaxPayload)) {
        logger().error(QStringLiteral("%1 not sent: payload of %2 bytes exceeds %3")
                           .arg(commandText(command))
                           .arg(payload.size())
                           .arg(kMaxPayload));
        return false;
    }
    // The authentication request goes out under key 0 and leaves the counter alone, since it is
    // what obtains the seed for it. Other requests take a key from the current count and then
    // advance it.
    const int key = command == EnmCommand::authenticationRequest ? 0 : ProtocolUtils::calculateKey(requestCounter++);
    // This request carries the newest value of its setting: an older one of the same code (and preset) is not
    // asked again after a lost reply.
    _outdate([&](AskedRequest& r) { return sameTarget(r, command, payload); });
    // Recorded before the write, so that setCheckResponseTimeout can store this request even when
    // the write fails; the missing reply then leads to asking again. The third value is only
    // provisional: setCheckResponseTimeout replaces it with the real reply code.
    _lastSent = AskedRequest{command, payload, command};
    const Frame frame = ProtocolUtils::buildFrame(key, commandValue(command), payload);
    if (logger().enabled(Logger::Level::debug))
        logger().debug(QStringLiteral("send %1: %2")
                           .arg(commandText(command), ProtocolUtils::maskedHexText(frame.data(), frame.size(), 0, 2)));
    if (!driver) {
        logger().error(QStringLiteral("%1 not sent: session is closed").arg(commandText(command)));
        return false;
    }
    const bool written = driver->send(frame);
    if (written) {
        // Only a successful write starts the time window that busy() measures. A driver without a
        // readiness descriptor is read by the poller, which is woken here so that it looks for the
        // reply.
        _lastWriteAt = scheduler().now();
        if (!driver->eventDriven()) driver->poller().wake();
    }
    return written;
}

// A firmware update counts as busy for its whole length. Otherwise the session is busy while a
// reply is awaited and the last write is younger than the response timeout; the time limit keeps a
// reply that never comes from holding the session busy for good.
bool CorvaneDevice::busy() const {
    if (firmwareUpdating()) return true;
    return !responseWaitingQueue.empty() && _lastWriteAt && scheduler().now() - *_lastWriteAt < responseTimeout;
}

void CorvaneDevice::setCheckResponseTimeout(EnmCommand response) {
    if (_closed) return;  // nothing of a closed session is answered or authenticated again
    const int code = commandValue(response);
    // A code stands in the queue once. Asking again moves it to the end, which keeps the queue in
    // the oldest-first order that waitResponse relies on when it collects requests.
    std::erase(responseWaitingQueue, code);
    responseWaitingQueue.push_back(code);
    ++responseWaitSequence;
    Awaited& a = _awaited[code];
    a.request = _lastSent.value_or(AskedRequest{response, {}, response});
    a.request.reply = response;
    // The sequence number tells the deadlines of one code apart. If a code is awaited under 5 and
    // then again under 6, the deadline of 5 finds 6 stored here and leaves the newer wait alone.
    a.sequence = responseWaitSequence;
    a.checkPending = true;
    // The entry is reused for the same reply code, and the sendRequest just before may have marked
    // its old content as superseded. Without this reset, the new request would not be asked again
    // after a lost reply.
    a.superseded = false;
    waitResponse(responseWaitSequence, code);
}

bool CorvaneDevice::receiving() const { return !_closed && driver && !driver->receiveFailed(); }

// Both tests are needed: a timeout clears the queue but leaves the entries in _awaited, so an
// entry by itself does not mean that a reply is still outstanding.
bool CorvaneDevice::replyHasDeadline(int code) const {
    if (std::find(responseWaitingQueue.begin(), responseWaitingQueue.end(), code) == responseWaitingQueue.end())
        return false;
    const auto it = _awaited.find(code);
    return it != _awaited.end() && it->second.checkPending;
}

namespace {
// Requests not asked again after a missing reply: the authentication (asked anyway), and those whose flows
// watch their own progress (a firmware transfer, a reboot, a diagnostic download, where asking again would
// skip a block).
bool askAgainAfterLoss(int replyCode) {
    switch (replyCode) {
        case 0x02: case 0x5B: case 0x5F: case 0x61: case 0x71: return false;
        default: return true;
    }
}
}  // namespace

void CorvaneDevice::waitResponse(int sequence, int code) {
    // Each wait gets its own deadline, which is not cancelled when the reply arrives. The checks
    // inside decide whether the deadline still matters: it must belong to the newest wait for this
    // code, the device must still be receiving, and the code must still be in the queue.
    scheduler().deadline(responseTimeout, this, [this, sequence, code] {
        const auto it = _awaited.find(code);
        const bool own = it != _awaited.end() && it->second.sequence == sequence;
        if (own) it->second.checkPending = false;
        // The check ends with its receive loop: a session whose device is gone has nobody to ask again.
        if (!receiving() || !own) return;
        if (std::find(responseWaitingQueue.begin(), responseWaitingQueue.end(), code) == responseWaitingQueue.end())
            return;
        // Everything still unanswered is asked again once the key is renewed, oldest first.
        for (int waiting : responseWaitingQueue) {
            const auto w = _awaited.find(waiting);
            // A superseded request carries a value that a newer request or a report from the
            // device has replaced; sending it again would bring the old value back.
            if (w == _awaited.end() || w->second.superseded || !askAgainAfterLoss(waiting)) continue;
            // A request already collected for the same reply code gives way to this one, so a
            // second timeout before the authentication finishes does not send it twice.
            std::erase_if(_toAskAgain, [waiting](const AskedRequest& r) { return r.replyCode() == waiting; });
            _toAskAgain.push_back(w->second.request);
        }
        // Emptying the queue makes one loss cause one authentication. If 0x37 and 0x49 are both
        // waiting and the deadline of 0x37 comes first, both are collected, and the deadline of
        // 0x49 then finds nothing to do. This must come before the authentication request, whose
        // own wait would otherwise be wiped out.
        responseWaitingQueue.clear();
        logger().error(QStringLiteral("no reply %1 within %2 ms; authenticating again")
                           .arg(ProtocolUtils::byteText(code))
                           .arg(responseTimeout.count()));
        authenticationRequest();
    });
}

void CorvaneDevice::resumeAfterReauthentication(bool connected) {
    // The list is moved to a local because each sendRequest below runs _outdate, which erases from
    // _toAskAgain; looping over the member itself would invalidate the iteration.
    auto again = std::move(_toAskAgain);
    _toAskAgain.clear();
    if (!connected) return;  // the sequence starts again from the initial information
    for (const AskedRequest& r : again) {
        if (_closed) return;
        logger().info(QStringLiteral("asking again: %1").arg(commandText(r.command)));
        // The stored payload is sent as it is, but under a fresh key from the renewed counter. The
        // wait is set up again with the stored reply code, so a second loss is noticed too.
        sendRequest(r.command, r.payload);
        setCheckResponseTimeout(r.reply);
    }
}

// Applies one test to both places where a request can wait for repetition: the awaited entries,
// which are only marked, and the collected list, from which matches are removed. The test gets a
// mutable request, so it may also correct the payload and return false to keep it.
void CorvaneDevice::_outdate(const std::function<bool(AskedRequest&)>& outdated) {
    for (auto& [code, awaited] : _awaited)
        if (!awaited.superseded && outdated(awaited.request)) awaited.superseded = true;
    std::erase_if(_toAskAgain, [&](AskedRequest& r) { return outdated(r); });
}

// The device's report is newer than the stored request, so the whole request is dropped from
// repetition. This suits a request that carries nothing but the reported setting.
void CorvaneDevice::settingReported(EnmCommand request) {
    _outdate([request](const AskedRequest& r) { return r.command == request; });
}

void CorvaneDevice::settingReported(EnmCommand request, int payloadIndex, int requestByte) {
    _outdate([&](AskedRequest& r) {
        // Only the reported byte is replaced and the request is kept, because its other bytes may
        // still be unconfirmed. With delays {10, 20, 30} and a report of 40 at index 1, a repeat
        // sends {10, 40, 30}. An index outside the payload changes nothing.
        if (r.command == request && payloadIndex >= 0 && static_cast<size_t>(payloadIndex) < r.payload.size())
            r.payload[static_cast<size_t>(payloadIndex)] = requestByte;
        return false;
    });
}

void CorvaneDevice::settingReported(const DeviceValue& setting, int value) {
    if (setting.send == DeviceSend::never || !setting.reportTaken) return;  // the record keeps its own value
    // Counts the value settings written by this request code, this one included. A count above 1
    // means that dropping the request would also lose the changes of the others.
    int sharers = 0;
    for (const DeviceValue* v : device_settings::values) sharers += device_settings::setBy(*v, commandValue(setting.request));
    // A request that carries more than this setting (the other delays, the lamp colours) keeps the rest.
    if (sharers > 1 || setting.extra != DeviceRequestExtra::none) {
        // The step is at least 1, which rules out a division by zero. The value goes to the
        // nearest multiple: with step 5, 13 becomes 15 and 12 becomes 10, and the result is then
        // turned into the request's own encoding.
        const int step = std::max(setting.step, 1);
        const int rounded = static_cast<int>(std::lround(double(value) / step)) * step;
        settingReported(setting.request, setting.requestIndex, setting.toRequest(rounded));
        return;
    }
    settingReported(setting.request);
}

// Used when a whole record of settings is known: it settles the requests listed here and then the
// tables of switches and values. Preset names and parameters are not covered; presetReported
// handles the parameters.
void CorvaneDevice::settingsReported(const CorvaneModel& record) {
    for (EnmCommand request : {EnmCommand::setVolumeRequest, EnmCommand::setSoundModeRequest,
                               EnmCommand::setRearSpeakerVolumeRequest, EnmCommand::setChatVolumeRequest,
                               EnmCommand::setBassLevelRequest, EnmCommand::setVolumeBalanceRequest,
                               EnmCommand::setSoundModeAdvancedRequest})
        settingReported(request);
    for (const DeviceSwitch* s : device_settings::switches) settingReported(s->request);
    for (const DeviceValue* v : device_settings::values) settingReported(*v, static_cast<int>(std::lround(v->get(record))));
}

void CorvaneDevice::presetReported(int preset) {
    _outdate([preset](const AskedRequest& r) {
        // Presets are counted from 0 in the code and from 1 in the payload, so a report for preset
        // 2 matches a request whose first byte is 3.
        return r.command == EnmCommand::setPresetParameterRequest && !r.payload.empty() && r.payload[0] == preset + 1;
    });
}

bool CorvaneDevice::answersAwaitedRequest(const Frame& frame) const {
    // True means only that the frame is not known to be stale. A frame too short to hold a code
    // passes, and the length checks of the dispatch deal with it.
    if (frame.size() <= static_cast<size_t>(kRxCodeOffset)) return true;
    const int code = frame[kRxCodeOffset];
    if (code != 0x37 && code != 0x49) return true;
    if (std::find(responseWaitingQueue.begin(), responseWaitingQueue.end(), code) == responseWaitingQueue.end())
        return true;  // not awaited at all: the dispatch drops it anyway
    const auto it = _awaited.find(code);
    if (it == _awaited.end()) return true;
    const Payload& asked = it->second.request.payload;
    // A missing reply byte reads as -1 and so never matches: a reply cut before its preset number
    // is treated as stale. If {3, 1} was asked, a late reply with 3, 0 in bytes 4 and 5 belongs to
    // the earlier part and gives false.
    const auto byteAt = [&frame](size_t i) { return i < frame.size() ? int(frame[i]) : -1; };
    // 0x36 asks (preset number, part), 0x48 (preset number); the reply repeats them from byte 4.
    for (size_t i = 0; i < asked.size() && i < (code == 0x37 ? 2u : 1u); ++i)
        if (byteAt(4 + i) != asked[i]) return false;
    return true;
}

void CorvaneDevice::_sendRequestWithResponse(EnmCommand command, const Payload& payload, EnmCommand response) {
    // The result of the send is ignored on purpose of the wait: a request that could not be
    // written is still watched, and its timeout starts the usual recovery.
    sendRequest(command, payload);
    setCheckResponseTimeout(response);
}

bool CorvaneDevice::seedRequestCounter(std::span<const uint8_t> frame) {
    if (frame.size() < 8) return false;
    // The seed is read with the high byte first, so 00 00 01 02 gives 258. The casts come before
    // the shifts because a byte promoted to a signed int could overflow when shifted by 24. A
    // frame under 8 bytes leaves the counter as it was.
    const uint32_t seed = (uint32_t(frame[4]) << 24) | (uint32_t(frame[5]) << 16) | (uint32_t(frame[6]) << 8) |
                          uint32_t(frame[7]);
    requestCounter = ProtocolUtils::counterFromSeed(seed);
    _keySeeded = true;
    logger().info(QStringLiteral("request key renewed for %1").arg(_uuid));
    return true;
}

// ---- dispatch

void CorvaneDevice::txSequencer(const Frame& frame) {
    if (_closed) return;  // late frames of a closed session have no transport and no listeners' interest
    ProtocolUtils::logReceivedData(frame);
    // A repeated or late reply that names another preset (or part) than the one asked for is not the answer.
    const bool stale = !answersAwaitedRequest(frame);
    // Reading the code here stays within the frame, because answersAwaitedRequest returns true for
    // a frame too short to hold one.
    if (stale) logger().warning(QStringLiteral("reply %1 does not answer the request waiting for it; dropped")
                                    .arg(ProtocolUtils::byteText(frame[kRxCodeOffset])));
    // A stale reply is ruled out before the queue is consulted, so the request keeps its place
    // there and the right answer can still match it.
    const bool awaited = !stale && ProtocolUtils::isReplyRequested(frame, responseWaitingQueue);
    if (awaited) _handleResponseCommands(frame);
    // A handler may close the session, so the flag is tested again after each stage. The
    // notification stage runs for awaited and unawaited frames alike, and the firmware handler
    // comes last, only while an update runs.
    if (_closed) return;
    _handleNotificationCommands(frame);
    if (_closed) return;
    if (firmwareUpdating()) _firmwareUpdateHandler->handleFirmwareCommands(frame);
}

void CorvaneDevice::rxSequencer(const Frame& frame) {
    if (_closed) return;
    ProtocolUtils::logReceivedData(frame);
    const bool awaited = ProtocolUtils::isReplyRequested(frame, responseWaitingQueue);
    if (awaited) _handleRxResponseCommands(frame);
    if (_closed) return;
    // The 0x61 reply sets the updating state a few lines above, so that same frame already reaches
    // the firmware handler here.
    if (firmwareUpdating()) _firmwareUpdateHandler->handleFirmwareCommands(frame);
}

void CorvaneDevice::_handleResponseCommands(const Frame& frame) {
    if (frame.size() < static_cast<size_t>(kRxMinFrame)) {
        logger().warning(QStringLiteral("reply too short: %1 bytes").arg(frame.size()));
        return;
    }
    auto& h = *_responseHandler;
    switch (frame[kRxCodeOffset]) {
        case 0x02: h.handleAuthenticationResponse(frame); break;
        case 0x11: h.handleGetTransmitterVersionResponse(frame); break;
        case 0x15: h.handleGetTransmitterVersionVRM40Response(frame); break;
        case 0x21: h.handleGetInitialInformationResponse(frame); break;
        case 0x37: h.handleGetPresetNameResponse(frame); break;
        case 0x39: h.handleSetPresetNameResponse(frame); break;
        case 0x49: h.handleGetPresetParameterResponse(frame); break;
        case 0x5B: h.handleGetDiagnosticInfoResponse(frame); break;
        case 0x61: h.handleStartFirmwareUpdateResponse(frame); break;
        // The wait itself is handled before this dispatch, so a code without a case needs no
        // further work.
        default: break;  // plain acknowledgement: only ends the wait
    }
}

void CorvaneDevice::_handleNotificationCommands(const Frame& frame) {
    if (frame.size() < static_cast<size_t>(kRxMinFrame)) {
        logger().warning(QStringLiteral("frame too short: %1 bytes").arg(frame.size()));
        return;
    }
    auto& r = *_responseHandler;
    auto& n = *_notificationHandler;
    // The first three codes are replies, yet they are dispatched here rather than with the awaited
    // ones, so they are handled even when nothing is waiting for them.
    switch (frame[kRxCodeOffset]) {
        case 0x13: r.handleGetReceiverVersionResponse(frame); break;
        case 0x54: r.handleSetChatSelectorResponse(frame); break;
        case 0x69: r.handleGetPrimaryColorResponse(frame); break;
        case 0x03: n.handleNotifyUsbBusReset(frame); break;
        case 0x06: n.handleNotifyStatus(frame); break;
        case 0x40: n.handleNotifyReceiverConnect(frame); break;
        case 0x41: n.handleNotifyBatteryLevel(frame); break;
        case 0x42: n.handleNotifyVolume(frame); break;
        case 0x43: n.handleNotifySoundMode(frame); break;
        case 0x44: n.handleNotifyMicMute(frame); break;
        case 0x45: n.handleNotifyRearSpeakerVolume(frame); break;
        case 0x46: n.handleNotifyChatVolume(frame); break;
        case 0x47: n.handleNotifyBassLevel(frame); break;
        case 0x4C: n.handleNotifySelector(frame); break;
        case 0x59: n.handleNotifyVolumeBalance(frame); break;
        default: break;
    }
}

void CorvaneDevice::_handleRxResponseCommands(const Frame& frame) {
    if (frame.size() < static_cast<size_t>(kRxMinFrame)) {
        logger().warning(QStringLiteral("reply too short: %1 bytes").arg(frame.size()));
        return;
    }
    switch (frame[kRxCodeOffset]) {
        case 0x02:
            // The counter must be renewed before the version request, which takes its key from it.
            // After a short reply nothing is asked, since there would be no new key to ask with.
            if (!seedRequestCounter(frame)) {
                logger().warning(QStringLiteral("authentication reply too short: %1 bytes").arg(frame.size()));
                return;
            }
            getReceiverVersionRequest();
            break;
        case 0x13: {
            // The last text range read below ends at index 38, so 39 bytes cover every field of
            // this reply, including the client id at byte 16.
            constexpr size_t kMin = 39;
            if (frame.size() < kMin) {
                logger().warning(QStringLiteral("neck-speaker version reply too short: %1 bytes, need %2")
                                     .arg(frame.size())
                                     .arg(kMin));
                return;
            }
            const QString uuid = _uuid;
            const auto mcu = DataParser::decodeUtf8(frame, 25, 27);
            const auto skyworks = DataParser::decodeUtf8(frame, 28, 30);
            const auto intelligo = DataParser::decodeUtf8(frame, 31, 38);
            // A version that is not valid UTF-8 ends the handling of this reply, as on a transmitter session.
            if (!mcu || !skyworks || !intelligo) {
                logger().warning(QStringLiteral("neck-speaker version reply holds malformed UTF-8"));
                return;
            }
            const int clientId = frame[16];
            manager().fanOut([&](CorvaneProtocolListener& l) {
                l.onGetNeckspeakerVersionResponseReceived(uuid, QorDeviceType::neckspeaker, *mcu, *skyworks,
                                                          *intelligo, clientId);
            });
            break;
        }
        case 0x61: setFirmwareUpdating(true); break;
        default: break;
    }
}

void CorvaneDevice::handleReceiverConnectionChange(int bits) {
    // A request whose reply is still awaited is not asked again: that reply comes after this notification, so
    // it tells the state this one left (a link going on and off asks once per round trip, not per change).
    const auto waiting = [this](EnmCommand reply) { return replyHasDeadline(commandValue(reply)); };
    // Before the first authentication reply there is no key for the request, and that reply asks for the
    // initial information itself.
    if (!neckspeakerConnected() && _keySeeded && !waiting(EnmCommand::getInitialInformationResponse))
        getInitialInformationRequest();
    // Either of the two lowest bits means linked: 0x02 counts as linked, 0x04 does not. The new
    // state is stored only after the check above, which needs the previous one.
    const bool linked = (bits & 0x03) != 0;
    setNeckspeakerConnected(linked);
    if (linked && initialized() && !waiting(EnmCommand::getReceiverVersionResponse)) getReceiverVersionRequest();
    // Battery readings belong to the link that delivered them, so the manager is reset when
    // neither bit is set.
    if (!linked) batteryManager.init();
}

// ---- requests

// The direct requests are built by the request manager; the others below are awaited (_sendRequestWithResponse).
bool CorvaneDevice::authenticationRequest() { return _requestManager.sendAuthenticationRequest(); }
void CorvaneDevice::getTransmitterVersionRequest() { _requestManager.sendGetTransmitterVersionRequest(); }
void CorvaneDevice::getReceiverVersionRequest() { _requestManager.sendGetReceiverVersionRequest(); }
void CorvaneDevice::getTransmitterVersionVRM40Request() { _requestManager.sendGetTransmitterVersionVRM40Request(); }
void CorvaneDevice::getInitialInformationRequest() { _requestManager.sendGetInitialInformationRequest(); }
void CorvaneDevice::setVolumeRequest(int value) { _requestManager.sendSetVolumeRequest(value); }
void CorvaneDevice::setSoundModeRequest(int modeId) { _requestManager.sendSetSoundModeRequest(modeId); }
void CorvaneDevice::setRearSpeakerVolumeRequest(int value) { _requestManager.sendSetRearSpeakerVolumeRequest(value); }
void CorvaneDevice::setChatVolumeRequest(int value) { _requestManager.sendSetChatVolumeRequest(value); }
void CorvaneDevice::setBassLevelRequest(int value) { _requestManager.sendSetBassLevelRequest(value); }
void CorvaneDevice::setAutoPowerOffRequest(bool on) { _requestManager.sendSetAutoPowerOffRequest(on); }
void CorvaneDevice::setAutoPowerOffDurationRequest(int minutes) {
    _requestManager.sendSetAutoPowerOffDurationRequest(minutes);
}
void CorvaneDevice::setLightingRequest(bool on) { _requestManager.sendSetLightingRequest(on); }
void CorvaneDevice::getPresetNameRequest(int preset, int part) { _requestManager.sendGetPresetNameRequest(preset, part); }
void CorvaneDevice::getPresetParameterRequest(int preset) { _requestManager.sendGetPresetParameterRequest(preset); }
void CorvaneDevice::setSelectorRequest(Selector selector) { _requestManager.sendSetSelectorRequest(selector); }
void CorvaneDevice::setVolumeBalanceRequest(int value) { _requestManager.sendSetVolumeBalanceRequest(value); }

// An on/off setting of the table, on the road its entry names.
void CorvaneDevice::setSwitchRequest(const DeviceSwitch& setting, bool on) {
    // The direct road hands the request to the request manager; the other road sends it here and
    // waits for the reply. Callers need not know which one a setting takes.
    if (setting.road == DeviceRoad::direct)
        return _requestManager.sendDirect(setting.request, {setting.encode(on)}, setting.response);
    _sendRequestWithResponse(setting.request, {setting.encode(on)}, setting.response);
}

bool CorvaneDevice::setSoundModeAdvancedRequest(const std::vector<bool>& enable, const std::vector<int>& order) {
    const size_t n = enable.size();
    // The two lists describe the same modes, so their lengths must agree. True as the result means
    // that the request was accepted for sending, not that it was written or answered.
    if ((n != 9 && n != 12) || order.size() != n) {
        logger().error(QStringLiteral("sound-mode enable/order not sent: %1 flags and %2 order entries (need 9 or 12 "
                                      "of each)")
                           .arg(n)
                           .arg(order.size()));
        return false;
    }
    const auto flags = device_codecs::SoundModeFlags::encode(enable);
    // The flags are packed into two bytes and each order entry follows in one, giving 11 entries
    // for 9 modes and 14 for 12.
    Payload payload{flags[0], flags[1]};
    payload.insert(payload.end(), order.begin(), order.end());
    _sendRequestWithResponse(EnmCommand::setSoundModeAdvancedRequest, payload, EnmCommand::setSoundModeAdvancedResponse);
    return true;
}

bool CorvaneDevice::setPresetParameterRequest(int preset, const CustomEq& eq) {
    // Incomplete parameters are refused before encoding, because the layout takes 24 gains and the
    // base mode is dereferenced below.
    if (eq.values.size() != 24 || !eq.baseSoundMode) {
        logger().error(QStringLiteral("preset parameters not sent: %1 gains, base mode %2")
                           .arg(eq.values.size())
                           .arg(eq.baseSoundMode ? QStringLiteral("set") : QStringLiteral("missing")));
        return false;
    }
    const Payload payload = device_codecs::PresetLayout::encode(preset + 1, eq.values, eq.baseSoundMode->value);
    _sendRequestWithResponse(EnmCommand::setPresetParameterRequest, payload, EnmCommand::setPresetParameterResponse);
    return true;
}

std::vector<uint8_t> CorvaneDevice::_getTruncatedNamePortion(const std::vector<uint8_t>& nameBytes, int part) {
    // A negative part is raised to 0 before the conversion to an unsigned size, where it would
    // become a huge offset, and the next line then returns nothing for it. A part starting past
    // the end is empty as well, and the last one may be shorter than the rest.
    const size_t from = static_cast<size_t>(std::max(part, 0)) * presetNamePartSize;
    if (part < 0 || from >= nameBytes.size()) return {};
    const size_t to = std::min(from + presetNamePartSize, nameBytes.size());
    return {nameBytes.begin() + static_cast<std::ptrdiff_t>(from), nameBytes.begin() + static_cast<std::ptrdiff_t>(to)};
}

void CorvaneDevice::setPresetNameRequest(int preset, const QString& name) {
    if (preset < 0 || preset >= presetCount) {
        logger().error(QStringLiteral("preset name not sent: preset %1 out of range").arg(preset));
        return;
    }
    // Only part 0 is sent here. The encoded name is kept so that sendPresetNamePart can take the
    // later parts from the same bytes, even if the caller's string has changed since.
    presetNameBytes[preset] = StringUtils::encodeAndTruncate(name);
    prepareAndSendPresetNameRequest(preset, presetNameBytes[preset], 0);
}

void CorvaneDevice::prepareAndSendPresetNameRequest(int preset, const std::vector<uint8_t>& nameBytes, int part) {
    // The payload has a fixed size: preset number, part number and 48 bytes for the name. It
    // starts as zeros, so a short or empty portion leaves zero padding. The copy below has no
    // check of its own and relies on a portion being at most 48 bytes.
    Payload payload(50, 0);
    payload[0] = preset + 1;
    payload[1] = part;
    const auto portion = _getTruncatedNamePortion(nameBytes, part);
    std::copy(portion.begin(), portion.end(), payload.begin() + 2);
    _sendRequestWithResponse(EnmCommand::setPresetNameRequest, payload, EnmCommand::setPresetNameResponse);
}

void CorvaneDevice::sendPresetNamePart(int preset, int part) {
    if (preset < 0 || preset >= presetCount || part < 0 || part > 2) {
        logger().warning(QStringLiteral("preset name part %1 of preset %2 ignored").arg(part).arg(preset));
        return;
    }
    // An encoded name is padded to full size, so even an empty name leaves bytes here. An empty
    // buffer therefore means that no name write was started for this preset.
    if (presetNameBytes[preset].empty()) {
        logger().warning(QStringLiteral("no preset name being written for preset %1").arg(preset));
        return;
    }
    prepareAndSendPresetNameRequest(preset, presetNameBytes[preset], part);
}

void CorvaneDevice::setVirtualSurroundRequest(bool on) { setSwitchRequest(device_settings::virtualSurround, on); }

void CorvaneDevice::setAudioDelayRequest(int usb, int hdmi, int tv) {
    // The three delays travel in one request, so the caller passes all of them even when one
    // changed. For the same reason a report of one delay corrects its byte in the stored request
    // instead of dropping it.
    _sendRequestWithResponse(EnmCommand::setAudioDelayRequest, {usb, hdmi, tv}, EnmCommand::setAudioDelayResponse);
}

void CorvaneDevice::setHdmiControlRequest(bool on) { setSwitchRequest(device_settings::cecOnOff, on); }

// A value setting of the table, on the road its entry names.
void CorvaneDevice::setValueRequest(const DeviceValue& setting, const Payload& payload) {
    if (setting.send == DeviceSend::never) {
        logger().error(QStringLiteral("%1 has no set request").arg(QLatin1String(setting.key)));
        return;
    }
    if (setting.road == DeviceRoad::direct) return _requestManager.sendDirect(setting.request, payload, setting.response);
    _sendRequestWithResponse(setting.request, payload, setting.response);
}

void CorvaneDevice::setChatSelector(ChatSelector selector) {
    const DeviceValue& chat = device_settings::chatSelectorSetting;
    setValueRequest(chat, {chat.toRequest(static_cast<int>(selector))});
}

void CorvaneDevice::setPowerOnSpeakSelName(bool on) { setSwitchRequest(device_settings::powerOnSound, on); }

void CorvaneDevice::removeDiagnosticLeftovers(const QString& filePath) {
    // A download cut by a kill left its temporary copy beside the file chosen then. The folder is the user's, so
    // only copies of a log's names go: the file chosen now and the names the save dialog suggests.
    static const QRegularExpression suggested(QStringLiteral("^vrm40_log[0-9]{14}\\.txt$"));
    const QFileInfo chosen(filePath);
    // The name chosen now is a target whatever it looks like; other names found in the folder must
    // match the suggested pattern first.
    QStringList targets{chosen.fileName()};
    const QDir folder = chosen.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!AtomicFile::isTemporaryName(name)) continue;
        // The target's name lies between the leading character and the last ".new-". For
        // ".x.txt.new-7" that marker is at index 6, so five characters from index 1 give "x.txt".
        // Searching from the end keeps a target that contains ".new-" itself whole.
        const QString target = name.mid(1, name.lastIndexOf(QStringLiteral(".new-")) - 1);
        if (suggested.match(target).hasMatch()) targets << target;
    }
    AtomicFile::removeLeftovers(folder.absolutePath(), QDateTime::currentDateTime(), targets);
}

bool CorvaneDevice::getDiagnosticInfoRequest(const QString& filePath, bool newCreate) {
    // A new file is set up only for the first request of a download; later calls ask for the next
    // block and go on with the open log. Leftovers are removed before the new file is opened, so
    // the sweep cannot meet this download's own copy. If opening fails, nothing is sent.
    if (newCreate) {
        _diagnosticDownloadEnded = false;
        diagnosticFile = filePath;
        removeDiagnosticLeftovers(filePath);
        _diagnosticLog = std::make_unique<AtomicFile>(filePath);
        if (!_diagnosticLog->open()) {
            logger().error(QStringLiteral("diagnostic log: cannot create %1: %2").arg(filePath, _diagnosticLog->errorString()));
            _diagnosticLog.reset();
            return false;
        }
    }
    _sendRequestWithResponse(EnmCommand::getDiagnosticInfoRequest, {}, EnmCommand::getDiagnosticInfoResponse);
    return true;
}

void CorvaneDevice::endDiagnosticDownload() {
    _diagnosticDownloadEnded = true;
    // The log is dropped without commit(), which finishDiagnosticFile alone calls.
    _diagnosticLog.reset();
}

bool CorvaneDevice::appendDataToFile(std::span<const uint8_t> bytes) {
    // Without an open log the bytes are ignored and this counts as success, so a late block raises
    // no error. A failed write returns false once and drops the log, after which
    // finishDiagnosticFile reports false as well.
    if (!_diagnosticLog) return true;
    if (!_diagnosticLog->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))) {
        logger().error(QStringLiteral("diagnostic log: write failed: %1").arg(_diagnosticLog->errorString()));
        _diagnosticLog.reset();
        return false;
    }
    return true;
}

bool CorvaneDevice::finishDiagnosticFile() {
    if (!_diagnosticLog) return false;
    // The log leaves the member before the commit, so it is released whatever the outcome, and a
    // second call returns false.
    const auto log = std::move(_diagnosticLog);
    if (!log->commit()) {
        logger().error(QStringLiteral("diagnostic log: not saved: %1").arg(log->errorString()));
        return false;
    }
    return true;
}

void CorvaneDevice::setBtAutoConnectRequest(bool on) { setSwitchRequest(device_settings::btAutoConnect, on); }

void CorvaneDevice::skyworksPairingRequest(int value) {
    _sendRequestWithResponse(EnmCommand::skyworksPairingRequest, {value}, EnmCommand::skyworksPairingResponse);
}

bool CorvaneDevice::setCommandStartFirmwareUpdate(int target, std::span<const uint8_t> versionBytes,
                                                  int paddingLength, uint32_t imageLength,
                                                  std::span<const uint8_t> digest) {
    // The length is checked before the running image is ended, so a refused start does not disturb
    // a transfer in progress.
    if (digest.size() != 16) {
        logger().error(QStringLiteral("firmware start not sent: digest field of %1 bytes").arg(digest.size()));
        return false;
    }
    // A new image: whatever an earlier image still streamed is over.
    _firmwareUpdateHandler->endImage();
    Payload payload{target};
    // The version field is three bytes wide; missing bytes are sent as 0 and surplus ones are left
    // out.
    for (size_t i = 0; i < 3; ++i) payload.push_back(i < versionBytes.size() ? versionBytes[i] : 0);
    payload.push_back(paddingLength & 0xFF);
    // The image length goes out with the high byte first: 0x00012345 becomes 00 01 23 45. With
    // target, version, padding and digest the payload has 1 + 3 + 1 + 4 + 16 = 25 entries.
    for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<int>((imageLength >> shift) & 0xFF));
    payload.insert(payload.end(), digest.begin(), digest.end());
    // The two steps are written out because the caller needs the result of the write, which
    // _sendRequestWithResponse does not return.
    const bool written = sendRequest(EnmCommand::startFirmwareUpdateRequest, payload);
    setCheckResponseTimeout(EnmCommand::startFirmwareUpdateResponse);
    return written;
}

bool CorvaneDevice::setCommandSendFirmwareData(int target, std::span<const uint8_t> block) {
    // The length field has 8 bits, so it states the true size for blocks of up to 255 bytes. No
    // reply is awaited here: a missing answer to a block does not start the timeout recovery, and
    // the transfer follows its own progress.
    Payload payload{target, static_cast<int>(block.size() & 0xFF)};
    payload.insert(payload.end(), block.begin(), block.end());
    return sendRequest(EnmCommand::sendFirmwareData, payload);
}

Payload CorvaneDevice::primaryColorPayload(double leftRed, double leftGreen, double leftBlue, double rightRed,
                                           double rightGreen, double rightBlue, int ledIndex, bool indexOnly) {
    // NaN is replaced by 0 first, because clamping would let it through and its conversion to an
    // integer is not specified. Other values are limited to 0 to 100 and rounded, so 120 gives 100
    // and 49.5 gives 50.
    auto pct = [](double v) { return static_cast<int>(std::lround(std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 100.0))); };
    return {pct(leftRed),  pct(leftGreen),  pct(leftBlue), pct(rightRed),
            pct(rightGreen), pct(rightBlue), ledIndex,     boolByte(indexOnly)};
}

void CorvaneDevice::setPrimaryColorRequest(double leftRed, double leftGreen, double leftBlue, double rightRed,
                                           double rightGreen, double rightBlue, int ledIndex, bool indexOnly) {
    _sendRequestWithResponse(EnmCommand::setPrimaryColorRequest,
                             primaryColorPayload(leftRed, leftGreen, leftBlue, rightRed, rightGreen, rightBlue,
                                                 ledIndex, indexOnly),
                             EnmCommand::setPrimaryColorResponse);
}

void CorvaneDevice::getPrimaryColorRequest() {
    _sendRequestWithResponse(EnmCommand::getPrimaryColorRequest, {}, EnmCommand::getPrimaryColorResponse);
}

bool CorvaneDevice::setRebootRequest(int which) {
    // As with the firmware start, the write result is returned while the reply is awaited either
    // way. A lost reboot reply leads to a new authentication, but the reboot is not asked again.
    const bool written = sendRequest(EnmCommand::rebootRequest, {which});
    setCheckResponseTimeout(EnmCommand::rebootResponse);
    return written;
}

void CorvaneDevice::setBlinkLedRequest(int value) {
    _sendRequestWithResponse(EnmCommand::blinkLedRequest, {value}, EnmCommand::blinkLedResponse);
}

void CorvaneDevice::setOPSoundLevelRequest(int level) {
    _sendRequestWithResponse(EnmCommand::setOPSoundLevelRequest, {level}, EnmCommand::setOPSoundLevelResponse);
}

// ---- creation and helpers

std::shared_ptr<CorvaneDevice> createCorvaneDeviceFromHid(const QorHidDevice& device, bool isTransmitter,
                                                          SessionTargets targets) {
    // The session has to be owned by a shared_ptr: the receive callback locks weak_from_this() to
    // keep it alive while a frame is handled, and that gives nothing for an object owned in
    // another way.
    return std::make_shared<CorvaneDevice>(std::make_shared<QorHidDriver>(device, isTransmitter), targets);
}

std::vector<uint8_t> StringUtils::encodeAndTruncate(const QString& name) {
    constexpr qsizetype kSize = CorvaneDevice::presetNameSize;
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() > kSize) {
        QString s = name;
        // The limit is in UTF-8 bytes, but the text is shortened by UTF-16 units and encoded again
        // each time. Cutting the bytes directly could split a character, as a Japanese kana takes
        // three of them.
        while (!s.isEmpty() && s.toUtf8().size() > kSize) {
            s.chop(1);
            // Never leave half of a surrogate pair behind.
            if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
        }
        utf8 = s.toUtf8();
    }
    std::vector<uint8_t> out(utf8.begin(), utf8.end());
    // The result has the full fixed size even for an empty name. The zeros after a short name
    // overwrite what a longer earlier name left in the later parts.
    out.resize(kSize, 0);
    return out;
}
