/*
 * Simulates USB transmitters and a neck speaker that answer host requests from state kept in
 * memory. A create function pairs an identity with a device, the transmitter's constructor seeds
 * its state bytes from the profile, and handleRequest() then tries the settings tables, a switch
 * over request codes, and the base class, in that order. Set requests write the same state array
 * that the initial-information reply is copied from, so a later read shows earlier writes. The
 * change methods alter that array and then notify the host, as if someone had used the device
 * itself.
 */
#include "support/virtual_profiles.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/device_settings.h"
#include "model/product_identity.h"
#include "model/protocol/protocol_constants.h"

namespace {

// Writes a fixed-width text field at an offset counted in frame bytes. The payload starts at frame
// byte 4, so offset 25 lands at index 21; an offset below 4 would wrap, as the subtraction is
// unsigned. Text shorter than the field is filled up on the right with the character '0', and
// longer text is cut at width bytes. The payload grows if the field would run past its end.
void putText(std::vector<uint8_t>& payload, size_t frameOffset, const QString& text, size_t width) {
    const QByteArray utf8 = text.toUtf8();
    const size_t at = frameOffset - 4;
    if (payload.size() < at + width) payload.resize(at + width, 0);
    for (size_t i = 0; i < width; ++i) payload[at + i] = i < static_cast<size_t>(utf8.size()) ? static_cast<uint8_t>(utf8[static_cast<qsizetype>(i)]) : '0';
}

// Bytes the request did not send read as 0, so a short request cannot index past its payload; a
// one-byte set request without payload therefore stores 0.
uint8_t payloadByte(const VirtualDevice::Request& r, size_t i) { return i < r.payload.size() ? r.payload[i] : 0; }

}  // namespace

// The product id alone does not identify the model: vrm20x and vrm40 share one, and only the
// product string separates them.
VirtualDevice::Identity transmitterIdentity(VirtualTransmitter::Profile profile, const QString& path,
                                            const QString& serialNumber) {
    VirtualDevice::Identity id;
    id.path = path;
    id.vendorId = kCorvaneVendorId;
    id.manufacturer = QStringLiteral("Halvetra");
    id.serialNumber = serialNumber;
    switch (profile) {
        case VirtualTransmitter::Profile::vrm20:
            id.productId = kTransmitterLegacyProductId;
            id.productString = QString::fromLatin1(kProductNameVrm20);
            break;
        // Both vrm20x profiles get the same ids and strings. The host can tell them apart only
        // later, by the edition byte in the version reply.
        case VirtualTransmitter::Profile::vrm20xCommon:
        case VirtualTransmitter::Profile::vrm20xLumenfall:
            id.productId = kTransmitterSharedProductId;
            id.productString = QString::fromLatin1(kProductNameVrm20x);
            break;
        case VirtualTransmitter::Profile::vrm40:
            id.productId = kTransmitterSharedProductId;
            id.productString = QString::fromLatin1(kProductNameVrm40);
            break;
    }
    return id;
}

// The profile is used for the identity and for the constructor, so the reported product and the
// seeded state describe the same model.
std::shared_ptr<VirtualTransmitter> VirtualTransmitter::create(Profile profile, const QString& path,
                                                               const QString& serialNumber) {
    return std::make_shared<VirtualTransmitter>(profile, transmitterIdentity(profile, path, serialNumber));
}

VirtualTransmitter::VirtualTransmitter(Profile profile, Identity identity)
    : VirtualDevice(std::move(identity)), _profile(profile) {
    if (profile == Profile::vrm20xLumenfall)
        editionByte = static_cast<uint8_t>(productIdentity(Model::tkvrm20x, Region::lumenfall).versionReplyCode);
    const bool twelve = profile == Profile::vrm40;
    // Bytes 1, 22 and 23 get no value below and stay 0.
    state = {};
    state[0] = 8;     // volume
    state[2] = 3;     // sound mode Cinema
    state[3] = 3;     // rear-speaker volume
    state[4] = 4;     // chat volume
    state[5] = 3;     // bass
    state[6] = 10;    // auto power-off after 10 minutes
    state[7] = 1;     // lighting
    state[8] = 0x01;  // first neck speaker linked and main
    state[9] = 80;    // battery
    // A bit mask over two bytes with one bit for each entry in use: 0xFF and 0x0F give 8 + 4 = 12
    // entries, 0x3F and 0x07 give 6 + 3 = 9.
    state[10] = twelve ? 0xFF : 0x3F;
    state[11] = twelve ? 0x0F : 0x07;
    // The first nine entries of the order, numbered 0 to 8. The last three of the twelve-entry
    // profile do not follow directly but sit in state[31] to state[33].
    for (int i = 0; i < 9; ++i) state[12 + i] = static_cast<uint8_t>(i);
    state[21] = 1;    // virtual surround
    state[24] = 0;    // selector usb
    state[25] = 1;    // Bluetooth audio quality
    state[26] = 0;
    state[27] = 40;
    state[28] = 80;
    state[29] = 1;    // CEC
    state[30] = 0;    // chat selector usbChat
    state[31] = twelve ? 9 : 0;
    state[32] = twelve ? 10 : 0;
    state[33] = twelve ? 11 : 0;
    state[34] = 1;    // power-on sound
    state[35] = 5;    // volume balance
    state[36] = 0x01 | 0x04 | (1 << 3);  // two channels, auto-connect, LED theme 1
    state[37] = 3;    // operation sounds level 3

    // The third name is 59 bytes long, so part 0 of a transfer carries 48 of them and part 1 the
    // other 11.
    presetNames = {QStringLiteral("Raid night"), QStringLiteral("Footsteps"),
                   QStringLiteral("A preset name long enough to need two parts of the transfer")};
    for (int p = 0; p < 3; ++p) {
        // The gains cycle through 10 to 14, and p shifts the cycle so that the presets differ:
        // preset 0 starts at 10, preset 1 at 11, preset 2 at 12.
        for (int i = 0; i < 24; ++i) presetGains[p][i] = static_cast<uint8_t>(12 + ((i + p) % 5) - 2);
        presetBase[p] = static_cast<uint8_t>(p);
        const QByteArray utf8 = presetNames[p].toUtf8();
        // The zero fill marks where the name ends: storePresetName() skips zero bytes when it
        // decodes. The copy below is capped at the 128 bytes the buffer holds.
        _nameBytes[p].fill(0);
        std::copy_n(utf8.begin(), std::min<qsizetype>(utf8.size(), 128), _nameBytes[p].begin());
    }
    if (profile == Profile::vrm40) {
        nxp = QStringLiteral("305");
        skyworks = QStringLiteral("201");
        dsp = QStringLiteral("044");
    }
}

// Both ends of the range count, hence the + 1: frame bytes 4 to 41 make 38 entries. A range that
// outgrew the array would otherwise show only at run time, as an exception from stateAt().
static_assert(std::tuple_size_v<decltype(VirtualTransmitter::state)> ==
                  device_settings::initialInformationLastByte - device_settings::initialInformationFirstByte + 1,
              "the device state holds every initial-information byte the settings table may name");

// Translates a frame byte number to an array index, for example 13 to 9. It returns a reference so
// that handleRequest() can read the old value and write the new one in place.
uint8_t& VirtualTransmitter::stateAt(int frameByte) {
    const int i = frameByte - device_settings::initialInformationFirstByte;
    if (i < 0 || static_cast<size_t>(i) >= state.size())
        throw std::out_of_range("initial-information byte " + std::to_string(frameByte) + " is not kept");
    return state[static_cast<size_t>(i)];
}

std::vector<uint8_t> VirtualTransmitter::initialInformation() const {
    std::vector<uint8_t> p(state.begin(), state.end());
    // A length below 38 cuts the tail off, as older firmware does; a larger one appends zeros, up
    // to the limit of kFrameSize - 5.
    p.resize(static_cast<size_t>(std::clamp(initialInformationLength, 0, kFrameSize - 5)), 0);
    return p;
}

// The id travels as the first payload byte, before the value: id 0x57 with value {50} is sent as
// 0x06 with payload {0x57, 50}.
void VirtualTransmitter::notifyStatus(int id, const std::vector<uint8_t>& value) {
    std::vector<uint8_t> payload;
    payload.reserve(value.size() + 1);
    payload.push_back(static_cast<uint8_t>(id));
    payload.insert(payload.end(), value.begin(), value.end());
    notify(0x06, payload);
}

// The state is written before the notification goes out, so a host that reads the initial
// information in response finds the new value. The value is narrowed to one byte, so 256 would
// become 0. The four methods below work the same way.
void VirtualTransmitter::changeVolume(int v) {
    state[0] = static_cast<uint8_t>(v);
    notify(0x42, {static_cast<uint8_t>(v)});
}

void VirtualTransmitter::changeSoundMode(int id) {
    state[2] = static_cast<uint8_t>(id);
    notify(0x43, {static_cast<uint8_t>(id)});
}

void VirtualTransmitter::changeSelector(int v) {
    state[24] = static_cast<uint8_t>(v);
    notify(0x4C, {static_cast<uint8_t>(v)});
}

void VirtualTransmitter::changeBattery(int level) {
    state[9] = static_cast<uint8_t>(level);
    notify(0x41, {static_cast<uint8_t>(level)});
}

// The link bits also steer handleRequest(): with bits 0 and 1 both clear, the receiver version
// request 0x12 gets no answer.
void VirtualTransmitter::changeLink(int bits) {
    state[8] = static_cast<uint8_t>(bits);
    notify(0x40, {static_cast<uint8_t>(bits)});
}

// The settings tables are asked first, so a code found in one of them never reaches the switch
// below.
void VirtualTransmitter::handleRequest(const Request& r) {
    // The index counts from the start of the payload state, unlike stateAt(), which takes frame
    // byte numbers.
    auto setByte = [&](size_t index) {
        state[index] = payloadByte(r, 0);
        reply(r);
    };
    // The on/off settings keep their value where the initial information carries it.
    if (const DeviceSwitch* s = device_settings::switchForRequest(r.code)) {
        uint8_t& byte = stateAt(s->initialByte);
        // The old byte is passed along with the new value because one byte can hold several
        // settings, as state[36] does with channels, auto-connect and LED theme.
        byte = s->storedIn(byte, payloadByte(r, 0) != 0);
        reply(r);
        return;
    }
    // So do the value settings, each from its byte of the request (one request may set several). The LED
    // index comes with the lamp colours, kept for their read-back. The chat selector's reply reports its byte
    // (the setting in bit 0, the source in use in bit 1); the others' are plain acknowledgements.
    if (device_settings::valueForRequest(r.code)) {
        if (r.code == commandValue(EnmCommand::setPrimaryColorRequest))
            for (size_t i = 0; i < 6; ++i) primaryColor[i] = payloadByte(r, i);
        std::vector<uint8_t> report;
        for (const DeviceValue* v : device_settings::values) {
            if (!device_settings::setBy(*v, r.code)) continue;
            uint8_t& byte = stateAt(v->initialByte);
            byte = v->storedIn(byte, payloadByte(r, static_cast<size_t>(v->requestIndex)));
            // Taken after the byte has been updated, so the reply carries the new value.
            if (v->response == EnmCommand::setChatSelectorResponse) report.push_back(byte);
        }
        reply(r, report);
        return;
    }
    switch (r.code) {
        case 0x10: replyTransmitterVersion(r); return;
        case 0x12:
            if (linkBits() & 0x03) replyReceiverVersion(r);  // no neck speaker, no answer
            return;
        case 0x14: replyVrm40Version(r); return;
        case 0x20: reply(r, initialInformation()); return;
        case 0x22: setByte(0); return;
        case 0x26: setByte(2); return;
        case 0x28: setByte(3); return;
        case 0x2A: setByte(4); return;
        case 0x2C: setByte(5); return;
        case 0x57: setByte(35); return;
        // Request bytes 0 and 1 are the mask, 2 to 10 the first nine entries and 11 to 13 the last
        // three. A sender that leaves out the last three sets them to 0.
        case 0x32:
            state[10] = payloadByte(r, 0);
            state[11] = payloadByte(r, 1);
            for (size_t i = 0; i < 9; ++i) state[12 + i] = payloadByte(r, 2 + i);
            for (size_t i = 0; i < 3; ++i) state[31 + i] = payloadByte(r, 11 + i);
            reply(r);
            return;
        // Presets are numbered from 1 on the wire. Number 0 or anything above 3 changes nothing
        // but is still acknowledged.
        case 0x34: {
            const int p = payloadByte(r, 0) - 1;
            if (p >= 0 && p < 3) {
                for (size_t i = 0; i < 24; ++i) presetGains[p][i] = payloadByte(r, 1 + i);
                presetBase[p] = payloadByte(r, 25);
            }
            reply(r);
            return;
        }
        case 0x36: replyPresetName(r); return;
        case 0x38: storePresetName(r); return;
        // Returns what 0x34 stored in the same layout: number, 24 gains, base. Unlike there, an
        // unknown preset number gets no reply at all.
        case 0x48: {
            const int p = payloadByte(r, 0) - 1;
            if (p < 0 || p > 2) return;
            std::vector<uint8_t> payload;
            payload.reserve(presetGains[p].size() + 2);
            payload.push_back(static_cast<uint8_t>(p + 1));
            payload.insert(payload.end(), presetGains[p].begin(), presetGains[p].end());
            payload.push_back(presetBase[p]);
            reply(r, payload);
            return;
        }
        case 0x5A: replyDiagnostic(r); return;
        case 0x68: reply(r, std::vector<uint8_t>(primaryColor.begin(), primaryColor.end())); return;
        default: VirtualDevice::handleRequest(r);
    }
}

void VirtualTransmitter::replyTransmitterVersion(const Request& r) {
    std::vector<uint8_t> p(30, 0);
    p[12] = editionByte;  // byte 16: edition marker
    putText(p, 25, nxp, 3);
    putText(p, 28, radioNotReadyReplies > 0 ? QStringLiteral("000") : skyworks, 3);
    putText(p, 31, dsp, 3);
    // Counted down after the text was chosen, so a value of 2 gives exactly two "000" replies;
    // counting first would give one.
    if (radioNotReadyReplies > 0) --radioNotReadyReplies;
    reply(r, p);
}

void VirtualTransmitter::replyVrm40Version(const Request& r) {
    std::vector<uint8_t> p(47, 0);
    putText(p, 25, nxp, 3);
    putText(p, 28, skyworks, 3);
    putText(p, 31, dsp, 3);
    putText(p, 34, hdmi, 8);
    putText(p, 42, bluetooth, 3);
    // Byte 44 is both the last Bluetooth version character and the mask of the address that follows.
    const uint8_t mask = p[40];
    // The mask must be read after the Bluetooth version is in place. With the default "007" it is
    // '7', 0x37, so the address byte 0x1A goes out as 0x2D.
    for (size_t i = 0; i < 6; ++i) p[41 + i] = bluetoothAddress[i] ^ mask;
    reply(r, p);
}

void VirtualTransmitter::replyReceiverVersion(const Request& r) {
    // The last field starts at frame byte 31, index 27, and its 8 characters end exactly at size
    // 35.
    std::vector<uint8_t> p(35, 0);
    p[12] = clientId;
    putText(p, 25, rxMcu, 3);
    putText(p, 28, rxSkyworks, 3);
    putText(p, 31, rxIntelligo, 8);
    reply(r, p);
}

// Sends the 128-byte name in parts of 48: bytes 0 to 47, 48 to 95, and 96 to 127 followed by 16
// zeros. A bad preset or part number gets no answer.
void VirtualTransmitter::replyPresetName(const Request& r) {
    const int p = payloadByte(r, 0) - 1;
    const int part = payloadByte(r, 1);
    if (p < 0 || p > 2 || part > 2) return;
    std::vector<uint8_t> payload(50, 0);
    payload[0] = static_cast<uint8_t>(p + 1);
    payload[1] = static_cast<uint8_t>(part);
    for (int i = 0; i < 48; ++i) {
        const int at = part * 48 + i;
        payload[2 + i] = at < 128 ? _nameBytes[p][at] : 0;
    }
    reply(r, payload);
}

// Each part goes straight into the byte buffer, so replyPresetName() returns it at once, while
// presetNames changes only with part 2. The reply echoes preset and part even when they were out
// of range and nothing was stored.
void VirtualTransmitter::storePresetName(const Request& r) {
    const int p = payloadByte(r, 0) - 1;
    const int part = payloadByte(r, 1);
    if (p >= 0 && p < 3 && part <= 2) {
        for (int i = 0; i < 48; ++i) {
            const int at = part * 48 + i;
            if (at < 128) _nameBytes[p][at] = payloadByte(r, 2 + i);
        }
        // Decoding waits for the last part because a multi-byte UTF-8 character may be split
        // between two parts.
        if (part == 2) {
            QByteArray utf8;
            for (uint8_t b : _nameBytes[p])
                if (b) utf8.append(static_cast<char>(b));
            presetNames[p] = QString::fromUtf8(utf8);
        }
    }
    reply(r, {payloadByte(r, 0), payloadByte(r, 1)});
}

// Each request gets the next 40 bytes after a progress percentage. The default log has 44 bytes:
// the first reply carries 40 and reports 90, the second carries 4 and reports 100.
void VirtualTransmitter::replyDiagnostic(const Request& r) {
    constexpr int block = 40;
    const int size = static_cast<int>(diagnosticLog.size());
    // The request after the last block starts the log again from the beginning.
    if (_diagnosticOffset >= size) _diagnosticOffset = 0;
    const int n = std::min(block, size - _diagnosticOffset);
    std::vector<uint8_t> payload{0, 0};
    for (int i = 0; i < n; ++i) payload.push_back(static_cast<uint8_t>(diagnosticLog[_diagnosticOffset + i]));
    _diagnosticOffset += n;
    // An empty log reports 100 at once, which also avoids dividing by zero.
    payload[1] = static_cast<uint8_t>(size ? (_diagnosticOffset * 100) / size : 100);
    reply(r, payload);
}

// Its product string names the TK-VRM20X too, so the product id is what tells it from that
// transmitter. The serial number is left unset.
std::shared_ptr<VirtualUsbNeckspeaker> VirtualUsbNeckspeaker::create(const QString& path) {
    Identity id;
    id.path = path;
    id.vendorId = kCorvaneVendorId;
    id.productId = kNeckspeakerProductId;
    id.manufacturer = QStringLiteral("Halvetra");
    id.productString = QStringLiteral("Halvetra TK-VRM20X");
    return std::make_shared<VirtualUsbNeckspeaker>(std::move(id));
}

// Uses the same layout as the transmitter's receiver version reply but has no link check, since
// the speaker answers for itself.
void VirtualUsbNeckspeaker::handleRequest(const Request& r) {
    if (r.code == 0x12) {
        std::vector<uint8_t> p(35, 0);
        p[12] = clientId;
        putText(p, 25, mcu, 3);
        putText(p, 28, skyworks, 3);
        putText(p, 31, intelligo, 8);
        reply(r, p);
        return;
    }
    VirtualDevice::handleRequest(r);
}
