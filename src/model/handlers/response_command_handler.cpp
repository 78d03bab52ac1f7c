/*
 * Handles the replies of a transmitter session and drives its start sequence, in which one reply
 * triggers the next request. Authentication leads to the initial information, then to the names of
 * the three presets, their parameters, the transmitter version and finally the receiver version,
 * which marks the device initialized. After that, the same handlers mainly inform the listeners.
 * Frames are checked for length before fixed positions are read, and handlers with a follow-up
 * after the fan-out test isClosed() first, since a listener may end the session. Diagnostic blocks
 * form a separate loop, each stored block asking for the next.
 */
#include "model/handlers/response_command_handler.h"

#include <algorithm>

#include "model/corvane_device.h"
#include "model/device_codecs.h"
#include "model/handlers/data_parser.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "model/processors/initial_information_processor.h"
#include "model/product_identity.h"
#include "model/protocol/frame.h"
#include "model/protocol/protocol_utils.h"
#include "platform/logger.h"
#include "platform/scheduler.h"

namespace {

int byteAt(std::span<const uint8_t> f, size_t i) { return i < f.size() ? f[i] : 0; }

// Bytes 6 .. N + 3 of a frame, clamped to what arrived.
std::span<const uint8_t> dataRange(std::span<const uint8_t> f) {
    const size_t first = 6;
    const size_t end = std::min<size_t>(static_cast<size_t>(byteAt(f, kRxLengthOffset)) + 4, f.size());
    // With a length byte of 2 the end is 6 and nothing is left; with 20 the end is 24, giving the
    // 18 bytes 6 to 23.
    if (end <= first) return {};
    return f.subspan(first, end - first);
}

// Callers index the frame directly once this passes, so minimum must be at least the highest index
// they read plus one: 34 for a handler that reads up to byte 33.
bool hasLength(std::span<const uint8_t> f, size_t minimum, const char* what) {
    if (f.size() >= minimum) return true;
    logger().warning(QStringLiteral("%1: frame of %2 bytes is shorter than %3").arg(QLatin1String(what)).arg(f.size()).arg(minimum));
    return false;
}

// Preset numbers on the wire are 1..3; anything else is not a preset of this device.
bool validPreset(int p, const char* what) {
    if (p >= 1 && p <= CorvaneDevice::presetCount) return true;
    logger().warning(QStringLiteral("%1: preset number %2 is out of range, frame dropped").arg(QLatin1String(what)).arg(p));
    return false;
}

}  // namespace

ResponseCommandHandler::ResponseCommandHandler(CorvaneDevice& device) : _device(device), _timerContext(new QObject) {}

ResponseCommandHandler::~ResponseCommandHandler() = default;

void ResponseCommandHandler::handleAuthenticationResponse(std::span<const uint8_t> frame) {
    // Without a seed nothing else happens: unanswered requests are not resumed and the start
    // sequence does not begin.
    if (!_device.seedRequestCounter(frame)) {
        logger().warning(QStringLiteral("Authentication reply of %1 bytes carries no seed").arg(frame.size()));
        return;
    }
    logger().debug(QStringLiteral("Request key seeded for %1").arg(_device.uuid()));
    // A re-authentication of a running session asks again what went unanswered, so its conversation goes on;
    // one of a session not yet connected starts the sequence again below.
    _device.resumeAfterReauthentication(_device.transmitterConnected());
    if (_device.transmitterConnected() || _device.isClosed()) return;
    // Sent before the listeners hear of the authentication, so a listener that closes the session
    // cannot come between the check above and this request.
    _device.getInitialInformationRequest();
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onAuthenticationResponseReceived(uuid); });
}

void ResponseCommandHandler::handleGetTransmitterVersionResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 34, "Transmitter version reply")) return;
    // Byte 16 tells the edition here; in the receiver version reply the same position holds the
    // client id.
    const Region region = editionOfVersionReply(frame[16]);
    const auto nxp = DataParser::decodeUtf8(frame, 25, 27);
    const auto skyworks = DataParser::decodeUtf8(frame, 28, 30);
    const auto dsp = DataParser::decodeUtf8(frame, 31, 33);
    // One malformed field drops the whole reply, so listeners never get a partial set of versions.
    if (!nxp || !skyworks || !dsp) {
        logger().warning(QStringLiteral("Transmitter version reply holds malformed UTF-8"));
        return;
    }
    // After three retries a "000" is accepted and passed on like a real version, so a radio that
    // stays silent cannot hold up the start sequence.
    if (*skyworks == QLatin1String("000") && _device.txVersionRetryCount < 3) {
        // The radio has not reported yet: ask again shortly.
        ++_device.txVersionRetryCount;
        // The lambda keeps a bare device pointer, which is why the timer is given the handler's
        // own context and not the manager's.
        CorvaneDevice* device = &_device;
        scheduler().deadline(Millis(500), _timerContext.get(), [device] { device->getTransmitterVersionRequest(); });
        return;
    }
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) {
        l.onGetTransmitterVersionResponseReceived(uuid, *nxp, *skyworks, *dsp, region);
    });
    if (_device.isClosed()) return;  // a listener ended the session: its follow-ups have nowhere to go
    // Continues the start sequence, but only with a neck speaker connected; without one there is
    // no receiver to ask and the device stays uninitialized for now.
    if (!_device.initialized() && _device.neckspeakerConnected()) {
        _device.getReceiverVersionRequest();
        // An edition whose theme follows the LED index asks for its lamp colours at once.
        if (const ProductIdentity* p = findProductIdentity(_device.model(), region);
            p && p->isEdition() && p->theme == EditionTheme::byLedIndex)
            _device.getPrimaryColorRequest();
    }
}

void ResponseCommandHandler::handleGetTransmitterVersionVRM40Response(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 51, "TK-VRM40 transmitter version reply")) return;
    const auto nxp = DataParser::decodeUtf8(frame, 25, 27);
    const auto skyworks = DataParser::decodeUtf8(frame, 28, 30);
    const auto dsp = DataParser::decodeUtf8(frame, 31, 33);
    const auto hdmi = DataParser::decodeUtf8(frame, 34, 41);
    const auto bluetooth = DataParser::decodeUtf8(frame, 42, 44);
    if (!nxp || !skyworks || !dsp || !hdmi || !bluetooth) {
        logger().warning(QStringLiteral("TK-VRM40 transmitter version reply holds malformed UTF-8"));
        return;
    }
    // Bytes 45 to 50 are unmasked with the key in byte 44, turned into text one by one and joined
    // with colons in upper case. The length check of 51 covers the last of them.
    std::vector<int> masked(frame.begin() + 45, frame.begin() + 51);
    QStringList parts;
    for (int b : ProtocolUtils::xorDeobfuscate(masked, frame[44])) parts << ProtocolUtils::byteText(b);
    const QString address = parts.join(QLatin1Char(':')).toUpper();
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) {
        l.onGetTransmitterVersionVRM40ResponseReceived(uuid, *nxp, *skyworks, *dsp, *hdmi, *bluetooth, address);
    });
    if (_device.isClosed()) return;
    // Same continuation as in the other transmitter version handler, without the lamp colour
    // request.
    if (!_device.initialized() && _device.neckspeakerConnected()) _device.getReceiverVersionRequest();
}

void ResponseCommandHandler::handleGetReceiverVersionResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 39, "Neck-speaker version reply")) return;
    // Any client id other than 0 or 1 is treated as 0, so listeners only meet those two.
    const int clientId = (frame[16] == 0 || frame[16] == 1) ? frame[16] : 0;
    const auto mcu = DataParser::decodeUtf8(frame, 25, 27);
    const auto skyworks = DataParser::decodeUtf8(frame, 28, 30);
    const auto intelligo = DataParser::decodeUtf8(frame, 31, 38);
    if (!mcu || !skyworks || !intelligo) {
        logger().warning(QStringLiteral("Neck-speaker version reply holds malformed UTF-8"));
        return;
    }
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) {
        l.onGetNeckspeakerVersionResponseReceived(uuid, QorDeviceType::transmitter, *mcu, *skyworks, *intelligo, clientId);
    });
    // Ends the start sequence. From here on, preset and version replies no longer trigger the next
    // step of it.
    _device.setInitialized();
}

void ResponseCommandHandler::handleGetInitialInformationResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 4, "Initial-information reply")) return;
    // The length byte plus 5, limited to what arrived: a length of 30 in a 64-byte frame gives 35,
    // and in a 20-byte frame 20.
    const int effectiveLength = static_cast<int>(std::min<size_t>(frame.size(), static_cast<size_t>(frame[kRxLengthOffset]) + 5));
    // Has to come first: ending a bus-reset episode marks the transmitter connected, and the model
    // built in the next step records that state.
    _handleUsbBusResetState();
    _processInitialInformation(frame, effectiveLength);
    if (_device.isClosed()) return;
    _handlePostProcessing();
}

void ResponseCommandHandler::_handleUsbBusResetState() {
    const QString uuid = _device.uuid();
    auto& state = _device.manager().busReset(uuid);
    // Outside an episode nothing changes, so the connected state of a first contact is left for
    // _processInitialInformation to set.
    if (!state.active()) return;
    state.clearReset();
    _device.setTransmitterConnected(true);
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onNotifyUsbBusResetReceived(uuid, false); });
}

void ResponseCommandHandler::_processInitialInformation(std::span<const uint8_t> frame, int effectiveLength) {
    using P = InitialInformationProcessor;
    std::vector<uint8_t> bytes(frame.begin(), frame.end());
    // Padding the copy with zeros lets the fixed positions below be read from a short frame, where
    // missing fields count as 0. The effective length still tells the parser how much really
    // arrived.
    bytes.resize(std::max<size_t>(bytes.size(), P::paddedLength), 0);

    P::BuildInputs in;
    // Read from the bytes as they came, before ensureBackwardCompatibility is given them.
    in.selector = P::parseSelector(bytes, effectiveLength);
    P::ensureBackwardCompatibility(bytes, effectiveLength);
    in.model = P::determineModel(_device.hidDriver());
    _device.setModel(in.model);
    // Either of the two low bits is enough, so one connected receiver of the two counts as a
    // connected neck speaker.
    _device.setNeckspeakerConnected((bytes[12] & 0x03) != 0);
    in.uuid = _device.uuid();
    in.stored = P::getOrCreateCorvaneModel(_device.registry(), in.uuid);
    in.customEq = P::getOrCreateCustomEq(*in.stored);
    // A zero byte is taken as no reading and keeps the level known so far. If that level is still
    // negative, the model gets 0 instead.
    if (bytes[13] != 0) _device.batteryManager.setBatteryLevel(bytes[13]);
    in.batteryLevel = std::max(_device.batteryManager.batteryLevel(), 0);
    // On a first contact this is still false, because the flag is raised only after the listeners
    // have received the model.
    in.transmitterConnected = _device.transmitterConnected();
    in.device = _device.weak_from_this().lock();
    // Moved last, since the steps above still read from bytes.
    in.frame = std::move(bytes);

    const CorvaneModelPtr model = P::buildCompleteModel(in);
    // What the device has now: an older set request of a setting it carries is not asked again.
    _device.settingsReported(*model);
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onGetInitialInformationResponseReceived(model); });
    _device.setTransmitterConnected(true);
}

void ResponseCommandHandler::_handlePostProcessing() {
    // Parts left over from an interrupted name would otherwise be joined to the front of the next
    // one.
    _device.presetNameBuffer.clear();
    // An initialized device has its presets already, so only the receiver version is asked again;
    // otherwise the sequence goes on with part 0 of the first preset's name.
    if (_device.initialized())
        _device.getReceiverVersionRequest();
    else
        _device.getPresetNameRequest(0, 0);
}

// Collects a name that comes in up to three parts, k = 0 to 2. A zero in byte 53 ends it early:
// part 0 with a non-zero last byte asks for part 1 of the same preset, while part 1 ending in zero
// completes the name and moves on to the next preset.
void ResponseCommandHandler::handleGetPresetNameResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 54, "Preset name reply")) return;
    const int p = frame[4];
    const int k = frame[5];
    if (!validPreset(p, "Preset name reply")) return;

    auto& buffer = _device.presetNameBuffer;
    const auto data = dataRange(frame);
    // Bytes beyond the buffer's limit are dropped, so repeated or unexpected parts cannot make it
    // grow without end.
    const size_t room = buffer.size() < maxPresetNameBufferSize ? maxPresetNameBufferSize - buffer.size() : 0;
    buffer.insert(buffer.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(room, data.size())));

    const bool lastByteZero = frame[53] == 0;
    if (k == 2 || lastByteZero) {
        QByteArray utf8;
        // Zero bytes are padding and are left out. Decoding waits for the joined bytes, so a
        // character split between two parts comes out whole.
        for (uint8_t b : buffer)
            if (b != 0) utf8.append(static_cast<char>(b));
        const QString name = QString::fromUtf8(utf8);
        const QString uuid = _device.uuid();
        _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onGetPresetNameResponseReceived(uuid, p - 1, name); });
    }
    if (_device.isClosed()) return;
    // Unlike the test above, this also takes part numbers over 2: they discard what was collected
    // and move on without reporting a name.
    if (k > 1 || lastByteZero) {
        buffer.clear();
        if (!_device.initialized()) {
            // p counts from 1 and the request from 0, so passing p unchanged asks for the next
            // preset: after reply 1 comes index 1, the second. After preset 3 the parameters
            // follow.
            if (p <= 2)
                _device.getPresetNameRequest(p, 0);
            else
                _device.getPresetParameterRequest(0);
        }
    } else {
        // p - 1 is the same preset again, now with its next part.
        _device.getPresetNameRequest(p - 1, k + 1);
    }
}

void ResponseCommandHandler::handleSetPresetNameResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 6, "Preset name written reply")) return;
    const int p = frame[4];
    const int part = frame[5];
    if (!validPreset(p, "Preset name written reply")) return;
    // Each confirmation releases the next part: 0 leads to 1 and 1 to 2, and the confirmation of
    // part 2 ends the writing.
    if (part < 2) _device.sendPresetNamePart(p - 1, part + 1);
}

void ResponseCommandHandler::handleGetPresetParameterResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 4 + device_codecs::PresetLayout::size, "Preset parameter reply")) return;
    const auto preset = device_codecs::PresetLayout::decode(frame.subspan(4));
    // The number comes from the frame, so it is checked before p - 1 goes to the listeners as an
    // index.
    const int p = preset->number;
    if (!validPreset(p, "Preset parameter reply")) return;
    const std::vector<int>& gains = preset->gains;
    const int baseModeId = preset->baseModeId;
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onGetPresetParameterResponseReceived(uuid, p - 1, gains, baseModeId); });
    if (_device.isClosed() || _device.initialized()) return;
    // As with the names, an unchanged p means the next preset. After the third, the model decides
    // which of the two version requests continues the sequence.
    if (p <= 2)
        _device.getPresetParameterRequest(p);
    else if (_device.model() == Model::tkvrm40)
        _device.getTransmitterVersionVRM40Request();
    else
        _device.getTransmitterVersionRequest();
}

void ResponseCommandHandler::handleSetChatSelectorResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 5, "Chat selector reply")) return;
    // One byte carries two answers: bit 0 is the setting and bit 1 the current selector, so 0x01
    // has the first bit set and the second clear.
    const ChatSelector setting = chatSelectorFromBit(frame[4] & 0x01);
    const ChatSelector current = chatSelectorFromBit(frame[4] & 0x02);
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onSetChatSelectorResponseReceived(uuid, setting, current); });
}

void ResponseCommandHandler::handleGetPrimaryColorResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 10, "Primary colour reply")) return;
    // Three percentages for each side, bytes 4 to 6 and 7 to 9, which is why 10 bytes are
    // required.
    const CorvaneColor left = DataParser::parseLedColor(frame, 4);
    const CorvaneColor right = DataParser::parseLedColor(frame, 7);
    const QString uuid = _device.uuid();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onGetPrimaryColorResponseReceived(uuid, left, right); });
}

void ResponseCommandHandler::handleGetDiagnosticInfoResponse(std::span<const uint8_t> frame) {
    if (!hasLength(frame, 6, "Diagnostic reply")) return;
    const int progress = frame[5];
    if (_device.diagnosticDownloadEnded() || !_device.diagnosticLogOpen()) {
        // No download runs (it stalled, failed or ended): a late block neither asks for more nor ends anything.
        logger().warning(QStringLiteral("Diagnostic block after the download ended; ignored"));
        return;
    }
    // The last block puts the log in place; "completed" is told only once it is on disk.
    if (!_device.appendDataToFile(dataRange(frame)) || (progress > 99 && !_device.finishDiagnosticFile())) {
        logger().error(QStringLiteral("Diagnostic log could not be stored; download stopped"));
        // Ended before the listeners are told, so blocks that still arrive are ignored at the top
        // of this handler.
        _device.endDiagnosticDownload();
        _device.manager().fanOut([](CorvaneProtocolListener& l) { l.onLogDownloadFailed(); });
        return;
    }
    // The next block is requested only once this one is stored, so the blocks are appended in the
    // order they were asked for.
    if (progress < 100 && !_device.isClosed()) _device.getDiagnosticInfoRequest();
    _device.manager().fanOut([&](CorvaneProtocolListener& l) { l.onNotifyLogDownloading(progress); });
}

void ResponseCommandHandler::handleStartFirmwareUpdateResponse(std::span<const uint8_t>) {
    // The arrival of the reply is the signal; its bytes are not examined.
    _device.setFirmwareUpdating(true);
}
