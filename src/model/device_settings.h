#pragma once
// The device's on/off settings, one entry each: the record field, the request and its reply, the status id by
// which the device reports a change made on it, where the initial information carries the value, and the
// feature that offers it. The request building, the status decoding, the initial information, the state
// update, the view-model's action and the virtual devices all read these entries, so a new on/off setting is
// one entry here (and in `switches`) and one record field; its settings row calls
// `ControlActions::setSwitch`. A code without a member of its own is written as `EnmCommand{0x..}` (logs
// then name it by its key).
#include <array>
#include <cstdint>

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

namespace device_settings {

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

}  // namespace device_settings
