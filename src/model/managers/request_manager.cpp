#include "model/managers/request_manager.h"

#include "model/corvane_device.h"

namespace {
void direct(CorvaneDevice& d, EnmCommand request, EnmCommand reply, const Payload& payload = {}) {
    d.sendRequest(request, payload);
    d.setCheckResponseTimeout(reply);
}
}  // namespace

bool RequestManager::sendAuthenticationRequest() {
    const bool written = _device.sendRequest(EnmCommand::authenticationRequest);
    if (written) _device.setCheckResponseTimeout(EnmCommand::authenticationResponse);
    return written;
}

void RequestManager::sendGetTransmitterVersionRequest() {
    direct(_device, EnmCommand::getTransmitterVersionRequest, EnmCommand::getTransmitterVersionResponse);
}

void RequestManager::sendGetReceiverVersionRequest() {
    direct(_device, EnmCommand::getReceiverVersionRequest, EnmCommand::getReceiverVersionResponse);
}

void RequestManager::sendGetTransmitterVersionVRM40Request() {
    direct(_device, EnmCommand::getTransmitterVersionVRM40Request, EnmCommand::getTransmitterVersionVRM40Response);
}

void RequestManager::sendGetInitialInformationRequest() {
    direct(_device, EnmCommand::getInitialInformationRequest, EnmCommand::getInitialInformationResponse);
}

void RequestManager::sendSetVolumeRequest(int value) {
    direct(_device, EnmCommand::setVolumeRequest, EnmCommand::setVolumeResponse, {value});
}

void RequestManager::sendSetSoundModeRequest(int modeId) {
    direct(_device, EnmCommand::setSoundModeRequest, EnmCommand::setSoundModeResponse, {modeId});
}

void RequestManager::sendSetRearSpeakerVolumeRequest(int value) {
    direct(_device, EnmCommand::setRearSpeakerVolumeRequest, EnmCommand::setRearSpeakerVolumeResponse, {value});
}

void RequestManager::sendSetChatVolumeRequest(int value) {
    direct(_device, EnmCommand::setChatVolumeRequest, EnmCommand::setChatVolumeResponse, {value});
}

void RequestManager::sendSetBassLevelRequest(int value) {
    direct(_device, EnmCommand::setBassLevelRequest, EnmCommand::setBassLevelResponse, {value});
}

void RequestManager::sendSetAutoPowerOffRequest(bool on) {
    direct(_device, EnmCommand::setAutoPowerOffRequest, EnmCommand::setAutoPowerOffResponse, {on ? 1 : 0});
}

void RequestManager::sendSetAutoPowerOffDurationRequest(int minutes) {
    direct(_device, EnmCommand::setAutoPowerOffRequest, EnmCommand::setAutoPowerOffResponse, {minutes});
}

void RequestManager::sendSetLightingRequest(bool on) {
    direct(_device, EnmCommand::setLightingRequest, EnmCommand::setLightingResponse, {on ? 1 : 0});
}

void RequestManager::sendGetPresetNameRequest(int preset, int part) {
    direct(_device, EnmCommand::getPresetNameRequest, EnmCommand::getPresetNameResponse, {preset + 1, part});
}

void RequestManager::sendGetPresetParameterRequest(int preset) {
    direct(_device, EnmCommand::getPresetParameterRequest, EnmCommand::getPresetParameterResponse, {preset + 1});
}

void RequestManager::sendSetSelectorRequest(Selector selector) {
    direct(_device, EnmCommand::setSelectorRequest, EnmCommand::setSelectorResponse, {selectorToByte(selector)});
}

void RequestManager::sendSetVolumeBalanceRequest(int value) {
    direct(_device, EnmCommand::setVolumeBalanceRequest, EnmCommand::setVolumeBalanceResponse, {value});
}
