#pragma once
// The device's settings, one entry each: on/off settings (`DeviceSwitch`) and settings with a number or one
// of a list of choices (`DeviceValue`). An entry names the record field, the set request and its reply (and,
// for a value, its byte of a request it shares, when the request goes and what else it carries), the status id
// or notification by which the device reports a change made on it, where the initial information carries the
// value, how the value is read and written, and the features that offer it. The request building, the status
// decoding, the initial information, the state update, the view-model's action, the settings rows and the
// virtual devices all read these entries, so a new setting is one entry here (and in `switches` or `values`),
// one record field, its settings row and its texts. A code without a member of its own is written as
// `EnmCommand{0x..}` (logs then name it by its key). The checks in device_settings.cpp and corvane_status.cpp
// refuse, at compile time, two entries on one status id, one request byte or overlapping bits of the initial
// information. Members with a default are written only where an entry differs from it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>

#include "model/corvane_model.h"
#include "model/device_feature_config.h"
#include "model/protocol/enm_command.h"

// How a setting's set request goes: awaited (the session sends it when no other request waits for its reply,
// and repeats it on a missing reply) or direct (written at once by the request manager, then supervised).
enum class DeviceRoad { awaited, direct };

struct DeviceSwitch {
    const char* key;                       // the name in logs and status texts
    bool CorvaneModel::*field;             // the record field it sets
    EnmCommand request;                    // set request: one byte, 1 on and 0 off
    EnmCommand response;                   // its acknowledgement
    int statusId;                          // status notification id; its first value byte, 0 off, any other on
    int initialByte;                       // frame byte of the initial-information reply
    uint8_t initialMask = 0xFF;            // the bits of that byte that read as on (0xFF: the whole byte)
    uint32_t gates = 0;                    // the features that offer it (any of them, see gateOf); 0: every device
    DeviceRoad road = DeviceRoad::awaited;  // how its set request goes

    constexpr int encode(bool on) const { return on ? 1 : 0; }
    constexpr bool fromStatus(int byte) const { return byte != 0; }
    constexpr bool fromInitialInformation(int byte) const { return (byte & initialMask) != 0; }
    // The initial-information byte with this setting stored in it (as a device keeps it).
    constexpr uint8_t storedIn(uint8_t byte, bool on) const {
        if (initialMask == 0xFF) return static_cast<uint8_t>(encode(on));
        return static_cast<uint8_t>(on ? (byte | initialMask) : (byte & ~initialMask));
    }
    // Whether the record's device offers it.
    bool offered(const CorvaneModel& record) const;
};

// A choice of a value setting: its value, its name in the row's object names, and the name of its text in
// the text tables (AppLocalizations::text).
struct DeviceChoice {
    int value;
    const char* key;
    const char* textKey;
};

// When a value setting's set request goes.
enum class DeviceSend {
    always,    // whenever asked with a device attached, also for the current value
    onChange,  // when the value rounded to its step differs from the stored value rounded so
    never,     // reported only: the device takes no set request for it
};

// What a set request carries besides the entries' own bytes.
enum class DeviceRequestExtra {
    none,
    lampColours,  // bytes 0..5 the index's two lamp colours (percent), the byte after the index 1 (only it changes)
};

// What a decoded value (status, notification or initial information) outside an entry's choices becomes; the
// same rule for every entry, applied where the value is decoded.
enum class DeviceOutside {
    kept,     // taken as the device gave it: no choice is marked, the row shows the choice with its request
              // byte, else the number
    nearest,  // the nearest choice (of two as near, the lower)
};

namespace device_settings {
// For a value that goes as it is in the status byte, the initial-information bits and the request byte.
constexpr int sameByte(int byte) { return byte; }
}  // namespace device_settings

// A setting with a number or one of a list of choices. Values are doubles: a slider's value is stored as it
// is given; an enum field keeps its enumerator's number. Several entries may share one request, each with
// its byte of the payload: a change of one sends all of them, the others with their stored values.
struct DeviceValue {
    const char* key;                                                // the name in logs and status texts
    double (*get)(const CorvaneModel&);                             // the record field as a value
    void (*set)(CorvaneModel&, double value);                       // the record field (and any that follows it)
    EnmCommand request{};                                           // set request (unused when send is never)
    EnmCommand response{};                                          // its acknowledgement
    int requestIndex = 0;                                           // its byte in the request's payload
    DeviceSend send = DeviceSend::always;                           // when the request goes
    DeviceRoad road = DeviceRoad::awaited;                          // how it goes
    int step = 1;                                                   // the value is rounded to a multiple of it
                                                                    // (halves away from 0)
    int (*toRequest)(int rounded) = &device_settings::sameByte;     // the request byte of a rounded value
    DeviceRequestExtra extra = DeviceRequestExtra::none;            // what else the request carries
    int statusId = -1;                                              // status notification id (-1: none); its
                                                                    // first value byte
    int notification = -1;                                          // a notification whose first byte reports it
    bool reportTaken = true;                                        // false: a reported value is logged, the
                                                                    // record keeps its own
    int initialByte;                                                // frame byte of the initial information
    uint8_t initialMask = 0xFF;                                     // the bits of that byte that carry it
    int (*fromStatus)(int byte) = &device_settings::sameByte;       // the value a status or notification byte gives
    int (*fromInitialInformation)(int bits) = &device_settings::sameByte;  // the value the masked bits give,
                                                                           // shifted down to bit 0
    std::span<const DeviceChoice> choices{};                        // what a settings row of choices offers
    DeviceOutside outside = DeviceOutside::kept;                    // a decoded value outside the choices
    uint32_t gates = 0;                                             // the features that offer it (any of them);
                                                                    // 0: every device
    bool rethemes = false;                                          // a change rebuilds the colour theme

    // A decoded value by the entry's rule for one outside its choices.
    constexpr int fit(int value) const {
        if (outside == DeviceOutside::kept || choices.empty()) return value;
        int best = choices.front().value;
        for (const DeviceChoice& c : choices) {
            if (c.value == value) return value;
            const int d = c.value > value ? c.value - value : value - c.value;
            const int bestD = best > value ? best - value : value - best;
            if (d < bestD || (d == bestD && c.value < best)) best = c.value;
        }
        return best;
    }
    // The value a status or notification byte gives.
    constexpr int fromStatusByte(int byte) const { return fit(fromStatus(byte)); }
    // The value the initial-information byte gives.
    constexpr int fromInitialByte(int byte) const {
        return fit(fromInitialInformation((byte & initialMask) >> std::countr_zero(unsigned{initialMask})));
    }
    // The initial-information byte with this value stored in it (as a device keeps it).
    constexpr uint8_t storedIn(uint8_t byte, int requestByte) const {
        const int shift = std::countr_zero(unsigned{initialMask});
        return static_cast<uint8_t>((byte & ~initialMask) | ((requestByte << shift) & initialMask));
    }
    bool offered(const CorvaneModel& record) const;
};

namespace device_settings {

// A record field as a value setting's value, and back (an enum through its enumerator's number).
template <auto Field>
double fieldValue(const CorvaneModel& m) {
    const auto v = m.*Field;
    if constexpr (std::is_enum_v<decltype(v)>) return static_cast<double>(static_cast<int>(v));
    else return static_cast<double>(v);
}
template <auto Field>
void setFieldValue(CorvaneModel& m, double value) {
    using T = std::remove_cvref_t<decltype(m.*Field)>;
    if constexpr (std::is_enum_v<T>) m.*Field = static_cast<T>(static_cast<int>(value));
    else m.*Field = static_cast<T>(value);
}

// The initial information carries the settings in frame bytes 4 (the first payload byte) to 41 (the last
// byte the compatibility step fills).
inline constexpr int initialInformationFirstByte = 4;
inline constexpr int initialInformationLastByte = 41;

// The bits of the initial information read for fields outside this table (InitialInformationProcessor), so
// that no entry lands on bits already read for something else.
struct InitialInformationBits {
    int byte;
    uint8_t mask;
};
inline constexpr InitialInformationBits fixedInitialInformationBits[] = {
    {4, 0xFF},  {5, 0xFF},  {6, 0xFF},  {7, 0xFF},  {8, 0xFF},  {9, 0xFF},                // levels, mode
    {12, 0xFF}, {13, 0xFF},                                                              // link, battery
    {14, 0xFF}, {15, 0x0F},                                                              // sound-mode flags
    {16, 0xFF}, {17, 0xFF}, {18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0xFF}, {22, 0xFF},
    {23, 0xFF}, {24, 0xFF}, {35, 0xFF}, {36, 0xFF}, {37, 0xFF},                          // sound-mode order
    {34, 0x02}, {39, 0xFF},                                                              // chat source in use, balance
};

// Whether the record's device offers any of the features of the gate bits (0: every device does).
bool offeredBy(uint32_t gates, const CorvaneModel& record);

// The gate bits of the given features.
template <class... K>
constexpr uint32_t gateOf(K... kinds) {
    return ((uint32_t{1} << static_cast<unsigned>(kinds)) | ...);
}

inline constexpr DeviceSwitch virtualSurround{.key = "virtualSurround",
                                              .field = &CorvaneModel::virtualSurround,
                                              .request = EnmCommand::setVirtualSurroundRequest,
                                              .response = EnmCommand::setVirtualSurroundResponse,
                                              .statusId = 0x80,
                                              .initialByte = 25};
inline constexpr DeviceSwitch lighting{.key = "lighting",
                                       .field = &CorvaneModel::lighting,
                                       .request = EnmCommand::setLightingRequest,
                                       .response = EnmCommand::setLightingResponse,
                                       .statusId = 0x82,
                                       .initialByte = 11,
                                       .road = DeviceRoad::direct};
// Shown as the start-up sound or as the selector indication, whichever the device offers.
inline constexpr DeviceSwitch powerOnSound{
    .key = "powerOnSound",
    .field = &CorvaneModel::powerOnSound,
    .request = EnmCommand::setPowerOnSpeakSelNameRequest,
    .response = EnmCommand::setPowerOnSpeakSelNameResponse,
    .statusId = 0x83,
    .initialByte = 38,
    .gates = gateOf(DeviceFeatureKind::powerOnSound, DeviceFeatureKind::selectorNameNotification)};
inline constexpr DeviceSwitch cecOnOff{.key = "cecOnOff",
                                       .field = &CorvaneModel::cecOnOff,
                                       .request = EnmCommand::setHdmiControlRequest,
                                       .response = EnmCommand::setHdmiControlResponse,
                                       .statusId = 0x89,
                                       .initialByte = 33,
                                       .gates = gateOf(DeviceFeatureKind::hdmi)};
// Bit 2 of its byte; bits 0-1 are the audio channel and bits 3-4 the LED theme.
inline constexpr DeviceSwitch btAutoConnect{.key = "btAutoConnect",
                                            .field = &CorvaneModel::btAutoConnect,
                                            .request = EnmCommand::setBtAutoConnectRequest,
                                            .response = EnmCommand::setBtAutoConnectResponse,
                                            .statusId = 0x8A,
                                            .initialByte = 40,
                                            .initialMask = 0x04,
                                            .gates = gateOf(DeviceFeatureKind::bluetooth)};

// (std::to_array, so that a new entry changes no count and the list stays read-only data.)
inline constexpr auto switches =
    std::to_array<const DeviceSwitch*>({&virtualSurround, &lighting, &powerOnSound, &cecOnOff, &btAutoConnect});

// Whether the ids are bytes (0..255), each once.
constexpr bool distinctBytes(std::span<const int> ids) {
    std::array<bool, 256> taken{};
    for (int id : ids) {
        if (id < 0 || id > 255 || taken[static_cast<size_t>(id)]) return false;
        taken[static_cast<size_t>(id)] = true;
    }
    return true;
}

// Whether every entry's bits lie inside the initial information and overlap neither another entry's bits
// nor the bits read for the fields outside the table.
constexpr bool initialBitsFree(std::span<const DeviceSwitch* const> entries,
                               std::span<const DeviceValue* const> valueEntries = {}) {
    std::array<uint8_t, initialInformationLastByte + 1> used{};
    auto take = [&used](int byte, uint8_t mask) {
        if (byte < initialInformationFirstByte || byte > initialInformationLastByte || mask == 0) return false;
        uint8_t& bits = used[static_cast<size_t>(byte)];
        if (bits & mask) return false;
        bits = static_cast<uint8_t>(bits | mask);
        return true;
    };
    for (const InitialInformationBits& b : fixedInitialInformationBits)
        if (!take(b.byte, b.mask)) return false;
    for (const DeviceSwitch* s : entries)
        if (!take(s->initialByte, s->initialMask)) return false;
    for (const DeviceValue* v : valueEntries)
        if (!take(v->initialByte, v->initialMask)) return false;
    return true;
}

// The preferred voice chat: bit 0 of byte 34 (bit 1 is the source in use, read by the initial information
// and the chat-selector reply alone). A status byte above 1 reads as none.
// (The byte rules are defined here, so the simulator, which links no model library, reads the entries too.)
constexpr int chatSelectorFromInitialBit(int bit) {
    return static_cast<int>(bit ? ChatSelector::bluetooth : ChatSelector::usbChat);
}
constexpr int chatSelectorFromStatusByte(int byte) {
    return static_cast<int>(byte == 0 ? ChatSelector::usbChat : byte == 1 ? ChatSelector::bluetooth : ChatSelector::none);
}
constexpr int chatSelectorRequestByte(int value) { return value == static_cast<int>(ChatSelector::usbChat) ? 0 : 1; }
inline constexpr DeviceChoice chatSelectorChoices[] = {
    {static_cast<int>(ChatSelector::usbChat), "usbChat", "controlChatSourceUsbChat"},
    {static_cast<int>(ChatSelector::bluetooth), "bluetooth", "controlChatSourceBluetooth"},
};
inline constexpr DeviceValue chatSelectorSetting{.key = "chatSelectorSetting",
                                                 .get = &fieldValue<&CorvaneModel::chatSelectorSetting>,
                                                 .set = &setFieldValue<&CorvaneModel::chatSelectorSetting>,
                                                 .request = EnmCommand::setChatSelectorRequest,
                                                 .response = EnmCommand::setChatSelectorResponse,
                                                 .toRequest = &chatSelectorRequestByte,
                                                 .statusId = 0x88,
                                                 .initialByte = 34,
                                                 .initialMask = 0x01,
                                                 .fromStatus = &chatSelectorFromStatusByte,
                                                 .fromInitialInformation = &chatSelectorFromInitialBit,
                                                 .choices = chatSelectorChoices,
                                                 .gates = gateOf(DeviceFeatureKind::bluetooth)};

// The auto-off time in minutes; 0 is off, so auto-off follows it. The device takes at most 20.
inline constexpr int maxAutoOffMinutes = 20;
inline void setAutoOffDuration(CorvaneModel& m, double minutes) {
    m.autoOffDuration = minutes;
    m.autoOff = minutes != 0;
}
constexpr int autoOffMinutes(int minutes) { return std::min(minutes, maxAutoOffMinutes); }
inline constexpr DeviceValue autoOffDuration{.key = "autoOffDuration",
                                             .get = &fieldValue<&CorvaneModel::autoOffDuration>,
                                             .set = &setAutoOffDuration,
                                             .request = EnmCommand::setAutoPowerOffRequest,
                                             .response = EnmCommand::setAutoPowerOffResponse,
                                             .send = DeviceSend::onChange,
                                             .road = DeviceRoad::direct,
                                             .toRequest = &autoOffMinutes,
                                             .statusId = 0x81,
                                             .initialByte = 10,
                                             .fromInitialInformation = &autoOffMinutes,
                                             .gates = gateOf(DeviceFeatureKind::autoOffAdvanced)};

// The three audio delays in milliseconds, on 10-ms steps, share one request: USB, HDMI, TV.
template <auto Field>
constexpr DeviceValue audioDelay(const char* key, int requestIndex, int statusId, int initialByte) {
    return {.key = key,
            .get = &fieldValue<Field>,
            .set = &setFieldValue<Field>,
            .request = EnmCommand::setAudioDelayRequest,
            .response = EnmCommand::setAudioDelayResponse,
            .requestIndex = requestIndex,
            .send = DeviceSend::onChange,
            .step = 10,
            .statusId = statusId,
            .initialByte = initialByte,
            .gates = gateOf(DeviceFeatureKind::selector)};
}
inline constexpr DeviceValue usbAudioDelay = audioDelay<&CorvaneModel::usbAudioDelay>("usbAudioDelay", 0, 0x84, 30);
inline constexpr DeviceValue hdmiAudioDelay = audioDelay<&CorvaneModel::hdmiAudioDelay>("hdmiAudioDelay", 1, 0x85, 31);
inline constexpr DeviceValue tvAudioDelay = audioDelay<&CorvaneModel::tvAudioDelay>("tvAudioDelay", 2, 0x86, 32);

// The operation-sound level 1..4 (0 and anything above 4 read as 4). The device's report of it is not taken:
// the record keeps the level set from here.
constexpr int opSoundLevelFromByte(int byte) { return byte == 0 || byte > 4 ? 4 : byte; }
inline constexpr DeviceValue opSoundLevel{.key = "opSoundLevel",
                                          .get = &fieldValue<&CorvaneModel::opSoundLevel>,
                                          .set = &setFieldValue<&CorvaneModel::opSoundLevel>,
                                          .request = EnmCommand::setOPSoundLevelRequest,
                                          .response = EnmCommand::setOPSoundLevelResponse,
                                          .send = DeviceSend::onChange,
                                          .statusId = 0x8B,
                                          .reportTaken = false,
                                          .initialByte = 41,
                                          .initialMask = 0x0F,
                                          .fromStatus = &opSoundLevelFromByte,
                                          .fromInitialInformation = &opSoundLevelFromByte,
                                          .gates = gateOf(DeviceFeatureKind::operationSoundLevel)};

// The LED colour theme index: bits 3-4 of byte 40. Its request is the colour request with the index's two
// lamp colours and "only the index changes"; a new index rebuilds the theme.
inline constexpr DeviceValue ledIndex{.key = "ledIndex",
                                      .get = &fieldValue<&CorvaneModel::ledIndex>,
                                      .set = &setFieldValue<&CorvaneModel::ledIndex>,
                                      .request = EnmCommand::setPrimaryColorRequest,
                                      .response = EnmCommand::setPrimaryColorResponse,
                                      .requestIndex = 6,
                                      .extra = DeviceRequestExtra::lampColours,
                                      .statusId = 0x8C,
                                      .initialByte = 40,
                                      .initialMask = 0x18,
                                      .gates = gateOf(DeviceFeatureKind::operationLampColor),
                                      .rethemes = true};

// The input selector: 0 USB, 1 HDMI, 2 TV, 3 Bluetooth (anything else reads and is sent as USB). A change on
// the device comes as its own notification, not as a status.
constexpr int selectorOfByte(int byte) { return byte >= 0 && byte <= 3 ? byte : static_cast<int>(Selector::usb); }
inline constexpr DeviceValue selector{.key = "selector",
                                      .get = &fieldValue<&CorvaneModel::selector>,
                                      .set = &setFieldValue<&CorvaneModel::selector>,
                                      .request = EnmCommand::setSelectorRequest,
                                      .response = EnmCommand::setSelectorResponse,
                                      .road = DeviceRoad::direct,
                                      .toRequest = &selectorOfByte,
                                      .notification = 0x4C,
                                      .initialByte = 28,
                                      .fromStatus = &selectorOfByte,
                                      .fromInitialInformation = &selectorOfByte,
                                      .gates = gateOf(DeviceFeatureKind::selector)};

// Reported only. The Bluetooth mode: 0 communication quality, anything else audio quality.
constexpr int bluetoothModeOfByte(int byte) {
    return static_cast<int>(byte == 0 ? BluetoothMode::communicationQuality : BluetoothMode::audioQuality);
}
inline constexpr DeviceValue bluetoothMode{.key = "bluetoothMode",
                                           .get = &fieldValue<&CorvaneModel::bluetoothMode>,
                                           .set = &setFieldValue<&CorvaneModel::bluetoothMode>,
                                           .send = DeviceSend::never,
                                           .statusId = 0x87,
                                           .initialByte = 29,
                                           .fromStatus = &bluetoothModeOfByte,
                                           .fromInitialInformation = &bluetoothModeOfByte};

// Reported only. The audio channel in use: bits 0-1 of byte 40, 1 two, 2 multi, anything else unknown.
constexpr int audioChannelOfByte(int byte) {
    return static_cast<int>(byte == 1 ? AudioChannel::two : byte == 2 ? AudioChannel::multi : AudioChannel::unknown);
}
inline constexpr DeviceValue currentAudioChannel{.key = "currentAudioChannel",
                                                 .get = &fieldValue<&CorvaneModel::currentAudioChannel>,
                                                 .set = &setFieldValue<&CorvaneModel::currentAudioChannel>,
                                                 .send = DeviceSend::never,
                                                 .statusId = 0x10,
                                                 .initialByte = 40,
                                                 .initialMask = 0x03,
                                                 .fromStatus = &audioChannelOfByte,
                                                 .fromInitialInformation = &audioChannelOfByte};

inline constexpr auto values = std::to_array<const DeviceValue*>({
    &chatSelectorSetting, &autoOffDuration, &usbAudioDelay, &hdmiAudioDelay, &tvAudioDelay,
    &opSoundLevel,        &ledIndex,        &selector,      &bluetoothMode,  &currentAudioChannel});

// The first initial-information byte no bit of which is read yet (by the table or the fields outside it); -1
// when every byte has a reader. Where a new entry (or a test's probe entry) can go.
constexpr int firstFreeInitialByte() {
    for (int byte = initialInformationFirstByte; byte <= initialInformationLastByte; ++byte) {
        bool taken = false;
        for (const InitialInformationBits& b : fixedInitialInformationBits) taken = taken || b.byte == byte;
        for (const DeviceSwitch* s : switches) taken = taken || s->initialByte == byte;
        for (const DeviceValue* v : values) taken = taken || v->initialByte == byte;
        if (!taken) return byte;
    }
    return -1;
}

// The entry a status id or a request code belongs to; null for none.
constexpr const DeviceSwitch* switchForStatus(int statusId) {
    for (const DeviceSwitch* s : switches)
        if (s->statusId == statusId) return s;
    return nullptr;
}
constexpr const DeviceSwitch* switchForRequest(int code) {
    for (const DeviceSwitch* s : switches)
        if (static_cast<int>(s->request) == code) return s;
    return nullptr;
}
// Whether the value entry is set by request `code` (every entry sharing the request is).
constexpr bool setBy(const DeviceValue& v, int code) {
    return v.send != DeviceSend::never && static_cast<int>(v.request) == code;
}
constexpr const DeviceValue* valueForRequest(int code) {
    for (const DeviceValue* v : values)
        if (setBy(*v, code)) return v;
    return nullptr;
}
constexpr const DeviceValue* valueForNotification(int code) {
    for (const DeviceValue* v : values)
        if (v->notification == code) return v;
    return nullptr;
}

}  // namespace device_settings
