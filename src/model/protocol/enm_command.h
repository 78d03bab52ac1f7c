#pragma once
// The command set: one code byte per member; a request's reply has the request's code plus one
// (sendFirmwareData has no reply). Text form: "EnmCommand." followed by the member's name.
#include <array>
#include <cstdint>
#include <optional>

#include <QString>

enum class EnmCommand : uint8_t {
    authenticationRequest = 0x01,
    authenticationResponse = 0x02,
    getTransmitterVersionRequest = 0x10,
    getTransmitterVersionResponse = 0x11,
    getReceiverVersionRequest = 0x12,
    getReceiverVersionResponse = 0x13,
    getTransmitterVersionVRM40Request = 0x14,
    getTransmitterVersionVRM40Response = 0x15,
    getInitialInformationRequest = 0x20,
    getInitialInformationResponse = 0x21,
    setVolumeRequest = 0x22,
    setVolumeResponse = 0x23,
    setSoundModeRequest = 0x26,
    setSoundModeResponse = 0x27,
    setRearSpeakerVolumeRequest = 0x28,
    setRearSpeakerVolumeResponse = 0x29,
    setChatVolumeRequest = 0x2A,
    setChatVolumeResponse = 0x2B,
    setBassLevelRequest = 0x2C,
    setBassLevelResponse = 0x2D,
    setAutoPowerOffRequest = 0x2E,
    setAutoPowerOffResponse = 0x2F,
    setLightingRequest = 0x30,
    setLightingResponse = 0x31,
    setSoundModeAdvancedRequest = 0x32,
    setSoundModeAdvancedResponse = 0x33,
    setPresetParameterRequest = 0x34,
    setPresetParameterResponse = 0x35,
    getPresetNameRequest = 0x36,
    getPresetNameResponse = 0x37,
    setPresetNameRequest = 0x38,
    setPresetNameResponse = 0x39,
    setVirtualSurroundRequest = 0x3A,
    setVirtualSurroundResponse = 0x3B,
    getPresetParameterRequest = 0x48,
    getPresetParameterResponse = 0x49,
    setSelectorRequest = 0x4A,
    setSelectorResponse = 0x4B,
    setAudioDelayRequest = 0x4F,
    setAudioDelayResponse = 0x50,
    setHdmiControlRequest = 0x51,
    setHdmiControlResponse = 0x52,
    setChatSelectorRequest = 0x53,
    setChatSelectorResponse = 0x54,
    setPowerOnSpeakSelNameRequest = 0x55,
    setPowerOnSpeakSelNameResponse = 0x56,
    setVolumeBalanceRequest = 0x57,
    setVolumeBalanceResponse = 0x58,
    getDiagnosticInfoRequest = 0x5A,
    getDiagnosticInfoResponse = 0x5B,
    setBtAutoConnectRequest = 0x5C,
    setBtAutoConnectResponse = 0x5D,
    skyworksPairingRequest = 0x5E,
    skyworksPairingResponse = 0x5F,
    startFirmwareUpdateRequest = 0x60,
    startFirmwareUpdateResponse = 0x61,
    sendFirmwareData = 0x63,
    setPrimaryColorRequest = 0x66,
    setPrimaryColorResponse = 0x67,
    getPrimaryColorRequest = 0x68,
    getPrimaryColorResponse = 0x69,
    rebootRequest = 0x70,
    rebootResponse = 0x71,
    blinkLedRequest = 0x72,
    blinkLedResponse = 0x73,
    setOPSoundLevelRequest = 0xB0,
    setOPSoundLevelResponse = 0xB1,
};

inline constexpr int kEnmCommandCount = 67;

// All members in ascending order of their codes.
const std::array<EnmCommand, kEnmCommandCount>& allEnmCommands();
// The code byte (`EnmCommand.value`).
inline constexpr int commandValue(EnmCommand c) { return static_cast<int>(c); }
// The member's own name, e.g. "setVolumeRequest".
QString commandName(EnmCommand c);
// "EnmCommand.setVolumeRequest".
QString toString(EnmCommand c);
// The member with this code, or nothing for a code without a member.
std::optional<EnmCommand> commandFromValue(int code);
