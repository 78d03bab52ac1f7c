/*
 * Translates between command members, their code bytes and their names by scanning one constant
 * table. The table is the only link between a member and its text, since C++ keeps no enumerator
 * names at run time. Its order is also the order in which the full command list is handed out.
 * Values outside the table are tolerated: naming one yields a placeholder text, and looking up a
 * code without a member yields an empty optional.
 */
#include "model/protocol/enm_command.h"

#include <algorithm>

namespace {
// Holds the member rather than a raw number, so the code stays defined in the enum alone and a
// changed code needs no edit here. The name points to a string literal and is never freed.
struct Entry {
    EnmCommand command;
    const char* name;
};
// Keep the rows in ascending code order, because allEnmCommands() copies them as they stand and
// promises that order, and no check enforces it. A command with code 0x24, for example, belongs
// between setVolumeResponse (0x23) and setSoundModeRequest (0x26).
constexpr Entry kEntries[] = {
        {EnmCommand::authenticationRequest, "authenticationRequest"},
        {EnmCommand::authenticationResponse, "authenticationResponse"},
        {EnmCommand::getTransmitterVersionRequest, "getTransmitterVersionRequest"},
        {EnmCommand::getTransmitterVersionResponse, "getTransmitterVersionResponse"},
        {EnmCommand::getReceiverVersionRequest, "getReceiverVersionRequest"},
        {EnmCommand::getReceiverVersionResponse, "getReceiverVersionResponse"},
        {EnmCommand::getTransmitterVersionVRM40Request, "getTransmitterVersionVRM40Request"},
        {EnmCommand::getTransmitterVersionVRM40Response, "getTransmitterVersionVRM40Response"},
        {EnmCommand::getInitialInformationRequest, "getInitialInformationRequest"},
        {EnmCommand::getInitialInformationResponse, "getInitialInformationResponse"},
        {EnmCommand::setVolumeRequest, "setVolumeRequest"},
        {EnmCommand::setVolumeResponse, "setVolumeResponse"},
        {EnmCommand::setSoundModeRequest, "setSoundModeRequest"},
        {EnmCommand::setSoundModeResponse, "setSoundModeResponse"},
        {EnmCommand::setRearSpeakerVolumeRequest, "setRearSpeakerVolumeRequest"},
        {EnmCommand::setRearSpeakerVolumeResponse, "setRearSpeakerVolumeResponse"},
        {EnmCommand::setChatVolumeRequest, "setChatVolumeRequest"},
        {EnmCommand::setChatVolumeResponse, "setChatVolumeResponse"},
        {EnmCommand::setBassLevelRequest, "setBassLevelRequest"},
        {EnmCommand::setBassLevelResponse, "setBassLevelResponse"},
        {EnmCommand::setAutoPowerOffRequest, "setAutoPowerOffRequest"},
        {EnmCommand::setAutoPowerOffResponse, "setAutoPowerOffResponse"},
        {EnmCommand::setLightingRequest, "setLightingRequest"},
        {EnmCommand::setLightingResponse, "setLightingResponse"},
        {EnmCommand::setSoundModeAdvancedRequest, "setSoundModeAdvancedRequest"},
        {EnmCommand::setSoundModeAdvancedResponse, "setSoundModeAdvancedResponse"},
        {EnmCommand::setPresetParameterRequest, "setPresetParameterRequest"},
        {EnmCommand::setPresetParameterResponse, "setPresetParameterResponse"},
        {EnmCommand::getPresetNameRequest, "getPresetNameRequest"},
        {EnmCommand::getPresetNameResponse, "getPresetNameResponse"},
        {EnmCommand::setPresetNameRequest, "setPresetNameRequest"},
        {EnmCommand::setPresetNameResponse, "setPresetNameResponse"},
        {EnmCommand::setVirtualSurroundRequest, "setVirtualSurroundRequest"},
        {EnmCommand::setVirtualSurroundResponse, "setVirtualSurroundResponse"},
        {EnmCommand::getPresetParameterRequest, "getPresetParameterRequest"},
        {EnmCommand::getPresetParameterResponse, "getPresetParameterResponse"},
        {EnmCommand::setSelectorRequest, "setSelectorRequest"},
        {EnmCommand::setSelectorResponse, "setSelectorResponse"},
        {EnmCommand::setAudioDelayRequest, "setAudioDelayRequest"},
        {EnmCommand::setAudioDelayResponse, "setAudioDelayResponse"},
        {EnmCommand::setHdmiControlRequest, "setHdmiControlRequest"},
        {EnmCommand::setHdmiControlResponse, "setHdmiControlResponse"},
        {EnmCommand::setChatSelectorRequest, "setChatSelectorRequest"},
        {EnmCommand::setChatSelectorResponse, "setChatSelectorResponse"},
        {EnmCommand::setPowerOnSpeakSelNameRequest, "setPowerOnSpeakSelNameRequest"},
        {EnmCommand::setPowerOnSpeakSelNameResponse, "setPowerOnSpeakSelNameResponse"},
        {EnmCommand::setVolumeBalanceRequest, "setVolumeBalanceRequest"},
        {EnmCommand::setVolumeBalanceResponse, "setVolumeBalanceResponse"},
        {EnmCommand::getDiagnosticInfoRequest, "getDiagnosticInfoRequest"},
        {EnmCommand::getDiagnosticInfoResponse, "getDiagnosticInfoResponse"},
        {EnmCommand::setBtAutoConnectRequest, "setBtAutoConnectRequest"},
        {EnmCommand::setBtAutoConnectResponse, "setBtAutoConnectResponse"},
        {EnmCommand::skyworksPairingRequest, "skyworksPairingRequest"},
        {EnmCommand::skyworksPairingResponse, "skyworksPairingResponse"},
        {EnmCommand::startFirmwareUpdateRequest, "startFirmwareUpdateRequest"},
        {EnmCommand::startFirmwareUpdateResponse, "startFirmwareUpdateResponse"},
        {EnmCommand::sendFirmwareData, "sendFirmwareData"},
        {EnmCommand::setPrimaryColorRequest, "setPrimaryColorRequest"},
        {EnmCommand::setPrimaryColorResponse, "setPrimaryColorResponse"},
        {EnmCommand::getPrimaryColorRequest, "getPrimaryColorRequest"},
        {EnmCommand::getPrimaryColorResponse, "getPrimaryColorResponse"},
        {EnmCommand::rebootRequest, "rebootRequest"},
        {EnmCommand::rebootResponse, "rebootResponse"},
        {EnmCommand::blinkLedRequest, "blinkLedRequest"},
        {EnmCommand::blinkLedResponse, "blinkLedResponse"},
        {EnmCommand::setOPSoundLevelRequest, "setOPSoundLevelRequest"},
        {EnmCommand::setOPSoundLevelResponse, "setOPSoundLevelResponse"},
};
// Compares counts only, so a new command takes three edits together: the enum member, its row here
// and kEnmCommandCount. A member left out of both table and count still compiles, but then has no
// name and is not found by its code.
static_assert(std::size(kEntries) == kEnmCommandCount);
}  // namespace

const std::array<EnmCommand, kEnmCommandCount>& allEnmCommands() {
    // Built once, on the first call; initialization of a local static is thread-safe, and later
    // calls return the same array, so the reference stays valid.
    static const auto all = [] {
        std::array<EnmCommand, kEnmCommandCount> a{};
        // The index stays inside kEntries because the assertion above ties both sizes to
        // kEnmCommandCount.
        for (size_t i = 0; i < a.size(); ++i) a[i] = kEntries[i].command;
        return a;
    }();
    return all;
}

QString commandName(EnmCommand c) {
    for (const auto& e : kEntries)
        if (e.command == c) return QString::fromLatin1(e.name);
    // Reached when a number without a row was cast to EnmCommand. The number is written in
    // decimal: 0x24 becomes "unknown(36)".
    return QStringLiteral("unknown(%1)").arg(static_cast<int>(c));
}

// A value without a row still gets the prefix, as in "EnmCommand.unknown(36)".
QString toString(EnmCommand c) { return QStringLiteral("EnmCommand.") + commandName(c); }

// Compares as int instead of casting the code to the enum, which would cut it to 8 bits: 0x122
// finds nothing here, while a cast would turn it into 0x22, setVolumeRequest. Gaps such as 0x62
// also give an empty result.
std::optional<EnmCommand> commandFromValue(int code) {
    for (const auto& e : kEntries)
        if (static_cast<int>(e.command) == code) return e.command;
    return std::nullopt;
}
