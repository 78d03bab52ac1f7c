#pragma once
// The device's settings, one entry each: on/off settings (`DeviceSwitch`) and settings with a value from a
// list of choices (`DeviceValue`). An entry names the record field, the set request and its reply, the status
// id by which the device reports a change made on it, where the initial information carries the value, how
// the value is read and written, and the features that offer it. The request building, the status decoding,
// the initial information, the state update, the view-model's action, the settings rows and the virtual
// devices all read these entries, so a new setting is one entry here (and in `switches` or `values`), one
// record field, its settings row and its texts. A code without a member of its own is written as
// `EnmCommand{0x..}` (logs then name it by its key). The checks below refuse, at compile time, two entries on
// one status id or on overlapping bits of the initial information.
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>

#include "model/corvane_model.h"
#include "model/device_feature_config.h"
#include "model/protocol/enm_command.h"

struct DeviceSwitch {
    const char* key;            // the name in logs and status texts
    bool CorvaneModel::*field;  // the record field it sets
    EnmCommand request;         // set request: one byte, 1 on and 0 off
    EnmCommand response;        // its acknowledgement
    int statusId;               // status notification id; its first value byte, 0 off, any other on
    int initialByte;            // frame byte of the initial-information reply
    uint8_t initialMask;        // the bits of that byte that read as on (0xFF: the whole byte)
    uint32_t gates;             // the features that offer it (any of them, see gateOf); 0: every device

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

// A choice of a value setting: its value, its name in the row's object names, and its text as it stands.
struct DeviceChoice {
    int value;
    const char* key;
    const char* text;
};

// A setting whose value is one of its choices. Values are ints (an enum field keeps its enumerator's number).
struct DeviceValue {
    const char* key;                          // the name in logs and status texts
    int (*get)(const CorvaneModel&);          // the record field as a value
    void (*set)(CorvaneModel&, int value);    // the record field from a value
    EnmCommand request;                       // set request: one byte, toRequest(value)
    EnmCommand response;                      // its acknowledgement
    int statusId;                             // status notification id; its first value byte, fromStatus
    int initialByte;                          // frame byte of the initial-information reply
    uint8_t initialMask;                      // the bits of that byte that carry it
    int (*fromStatus)(int byte);              // the value a status byte gives
    int (*fromInitialInformation)(int bits);  // the value the masked bits give, shifted down to bit 0
    int (*toRequest)(int value);              // the request byte of a value
    std::span<const DeviceChoice> choices;    // what the settings row offers, in its order
    uint32_t gates;                           // the features that offer it (any of them); 0: every device

    // The value the initial-information byte gives.
    int fromInitialByte(int byte) const {
        return fromInitialInformation((byte & initialMask) >> std::countr_zero(unsigned{initialMask}));
    }
    // The initial-information byte with this value stored in it (as a device keeps it).
    constexpr uint8_t storedIn(uint8_t byte, int requestByte) const {
        const int shift = std::countr_zero(unsigned{initialMask});
        return static_cast<uint8_t>((byte & ~initialMask) | ((requestByte << shift) & initialMask));
    }
    bool offered(const CorvaneModel& record) const;
};

namespace device_settings {

// A record field as a value setting's int, and back.
template <auto Field>
int fieldValue(const CorvaneModel& m) {
    return static_cast<int>(m.*Field);
}
template <auto Field>
void setFieldValue(CorvaneModel& m, int value) {
    m.*Field = static_cast<std::remove_cvref_t<decltype(m.*Field)>>(value);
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
    {4, 0xFF},  {5, 0xFF},  {6, 0xFF},  {7, 0xFF},  {8, 0xFF},  {9, 0xFF},  {10, 0xFF},  // levels, mode, auto-off
    {12, 0xFF}, {13, 0xFF},                                                              // link, battery
    {14, 0xFF}, {15, 0x0F},                                                              // sound-mode flags
    {16, 0xFF}, {17, 0xFF}, {18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0xFF}, {22, 0xFF},
    {23, 0xFF}, {24, 0xFF}, {35, 0xFF}, {36, 0xFF}, {37, 0xFF},                          // sound-mode order
    {28, 0xFF}, {29, 0xFF}, {30, 0xFF}, {31, 0xFF}, {32, 0xFF},                          // selector, BT mode, delays
    {34, 0x02}, {39, 0xFF},                                                              // chat source in use, balance
    {40, 0x03}, {40, 0x18}, {41, 0x0F},                                                  // channel, LED index, op level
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
                                              .initialByte = 25,
                                              .initialMask = 0xFF,
                                              .gates = 0};
inline constexpr DeviceSwitch lighting{.key = "lighting",
                                       .field = &CorvaneModel::lighting,
                                       .request = EnmCommand::setLightingRequest,
                                       .response = EnmCommand::setLightingResponse,
                                       .statusId = 0x82,
                                       .initialByte = 11,
                                       .initialMask = 0xFF,
                                       .gates = 0};
// Shown as the start-up sound or as the selector indication, whichever the device offers.
inline constexpr DeviceSwitch powerOnSound{
    .key = "powerOnSound",
    .field = &CorvaneModel::powerOnSound,
    .request = EnmCommand::setPowerOnSpeakSelNameRequest,
    .response = EnmCommand::setPowerOnSpeakSelNameResponse,
    .statusId = 0x83,
    .initialByte = 38,
    .initialMask = 0xFF,
    .gates = gateOf(DeviceFeatureKind::powerOnSound, DeviceFeatureKind::selectorNameNotification)};
inline constexpr DeviceSwitch cecOnOff{.key = "cecOnOff",
                                       .field = &CorvaneModel::cecOnOff,
                                       .request = EnmCommand::setHdmiControlRequest,
                                       .response = EnmCommand::setHdmiControlResponse,
                                       .statusId = 0x89,
                                       .initialByte = 33,
                                       .initialMask = 0xFF,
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

inline constexpr std::array<const DeviceSwitch*, 5> switches{&virtualSurround, &lighting, &powerOnSound, &cecOnOff,
                                                             &btAutoConnect};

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

// For a value that goes as it is in the status byte, the initial-information bits and the request byte.
constexpr int sameByte(int byte) { return byte; }

// The preferred voice chat: bit 0 of byte 34 (bit 1 is the source in use, read by the initial information
// and the chat-selector reply alone). A status byte above 1 reads as none.
// (Defined here, so the simulator, which links no model library, reads the entry too.)
constexpr int chatSelectorFromInitialBit(int bit) {
    return static_cast<int>(bit ? ChatSelector::bluetooth : ChatSelector::usbChat);
}
constexpr int chatSelectorFromStatusByte(int byte) {
    return static_cast<int>(byte == 0 ? ChatSelector::usbChat : byte == 1 ? ChatSelector::bluetooth : ChatSelector::none);
}
constexpr int chatSelectorRequestByte(int value) { return value == static_cast<int>(ChatSelector::usbChat) ? 0 : 1; }
inline constexpr DeviceChoice chatSelectorChoices[] = {
    {static_cast<int>(ChatSelector::usbChat), "usbChat", "USB(Chat)"},
    {static_cast<int>(ChatSelector::bluetooth), "bluetooth", "Bluetooth"},
};
inline constexpr DeviceValue chatSelectorSetting{.key = "chatSelectorSetting",
                                                 .get = &fieldValue<&CorvaneModel::chatSelectorSetting>,
                                                 .set = &setFieldValue<&CorvaneModel::chatSelectorSetting>,
                                                 .request = EnmCommand::setChatSelectorRequest,
                                                 .response = EnmCommand::setChatSelectorResponse,
                                                 .statusId = 0x88,
                                                 .initialByte = 34,
                                                 .initialMask = 0x01,
                                                 .fromStatus = &chatSelectorFromStatusByte,
                                                 .fromInitialInformation = &chatSelectorFromInitialBit,
                                                 .toRequest = &chatSelectorRequestByte,
                                                 .choices = chatSelectorChoices,
                                                 .gates = gateOf(DeviceFeatureKind::bluetooth)};

inline constexpr std::array<const DeviceValue*, 1> values{&chatSelectorSetting};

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
constexpr const DeviceValue* valueForRequest(int code) {
    for (const DeviceValue* v : values)
        if (static_cast<int>(v->request) == code) return v;
    return nullptr;
}

}  // namespace device_settings
