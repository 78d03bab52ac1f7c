/*
 * Turns typed calls into a request code, an integer payload and the reply code to wait for. The
 * methods hand these to one shared helper, which writes through the channel and then starts the
 * reply's check; authentication does the same two steps itself because it also returns the write's
 * result. The object holds nothing but a reference to the channel, so the channel must outlive it.
 * Values are passed on without a range check, which leaves valid ranges to the caller.
 */
#include "model/managers/request_manager.h"

#include "model/device_settings.h"

// Written first, then supervised whatever the write's result: the missing reply is what tells of a failed write.
void RequestManager::_direct(EnmCommand request, const Payload& payload, EnmCommand reply) {
    _channel.sendRequest(request, payload);
    _channel.setCheckResponseTimeout(reply);
}

// The way in for settings whose codes the caller picks. The caller must pair request and reply
// correctly, as the check waits for exactly the reply code given here.
void RequestManager::sendDirect(EnmCommand request, const Payload& payload, EnmCommand reply) {
    _direct(request, payload, reply);
}

// Supervised whatever the write's result, as every request: a write that failed (a transient error just after
// plug-in) is tried again when its check finds the reply missing, as a lost reply would be.
bool RequestManager::sendAuthenticationRequest() {
    const bool written = _channel.sendRequest(EnmCommand::authenticationRequest, {});
    _channel.setCheckResponseTimeout(EnmCommand::authenticationResponse);
    return written;
}

void RequestManager::sendGetTransmitterVersionRequest() {
    _direct(EnmCommand::getTransmitterVersionRequest, {}, EnmCommand::getTransmitterVersionResponse);
}

void RequestManager::sendGetReceiverVersionRequest() {
    _direct(EnmCommand::getReceiverVersionRequest, {}, EnmCommand::getReceiverVersionResponse);
}

void RequestManager::sendGetTransmitterVersionVRM40Request() {
    _direct(EnmCommand::getTransmitterVersionVRM40Request, {}, EnmCommand::getTransmitterVersionVRM40Response);
}

void RequestManager::sendGetInitialInformationRequest() {
    _direct(EnmCommand::getInitialInformationRequest, {}, EnmCommand::getInitialInformationResponse);
}

void RequestManager::sendSetVolumeRequest(int value) {
    _direct(EnmCommand::setVolumeRequest, {value}, EnmCommand::setVolumeResponse);
}

void RequestManager::sendSetSoundModeRequest(int modeId) {
    _direct(EnmCommand::setSoundModeRequest, {modeId}, EnmCommand::setSoundModeResponse);
}

void RequestManager::sendSetRearSpeakerVolumeRequest(int value) {
    _direct(EnmCommand::setRearSpeakerVolumeRequest, {value}, EnmCommand::setRearSpeakerVolumeResponse);
}

void RequestManager::sendSetChatVolumeRequest(int value) {
    _direct(EnmCommand::setChatVolumeRequest, {value}, EnmCommand::setChatVolumeResponse);
}

void RequestManager::sendSetBassLevelRequest(int value) {
    _direct(EnmCommand::setBassLevelRequest, {value}, EnmCommand::setBassLevelResponse);
}

void RequestManager::sendSetAutoPowerOffRequest(bool on) {
    // On goes out as 1 and off as 0, under the same request and reply codes as the duration, so
    // both calls await the same answer.
    _direct(EnmCommand::setAutoPowerOffRequest, {on ? 1 : 0}, EnmCommand::setAutoPowerOffResponse);
}

void RequestManager::sendSetAutoPowerOffDurationRequest(int minutes) {
    _direct(EnmCommand::setAutoPowerOffRequest, {minutes}, EnmCommand::setAutoPowerOffResponse);
}

void RequestManager::sendSetLightingRequest(bool on) {
    // The codes and the on/off encoding come from the shared settings entry, so a change there
    // also changes this request.
    const DeviceSwitch& lighting = device_settings::lighting;
    _direct(lighting.request, {lighting.encode(on)}, lighting.response);
}

void RequestManager::sendGetPresetNameRequest(int preset, int part) {
    // Callers count presets from 0 but the payload counts from 1: preset 2, part 0 goes out as {3,
    // 0}.
    _direct(EnmCommand::getPresetNameRequest, {preset + 1, part}, EnmCommand::getPresetNameResponse);
}

void RequestManager::sendGetPresetParameterRequest(int preset) {
    _direct(EnmCommand::getPresetParameterRequest, {preset + 1}, EnmCommand::getPresetParameterResponse);
}

void RequestManager::sendSetSelectorRequest(Selector selector) {
    _direct(EnmCommand::setSelectorRequest, {selectorToByte(selector)}, EnmCommand::setSelectorResponse);
}

void RequestManager::sendSetVolumeBalanceRequest(int value) {
    _direct(EnmCommand::setVolumeBalanceRequest, {value}, EnmCommand::setVolumeBalanceResponse);
}
