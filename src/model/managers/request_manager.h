#pragma once
// Builds and sends the session's simple requests: write the frame, then supervise the reply at once (the
// write's result is not looked at). The authentication request is special: key 0, supervised only when written.
#include "model/model_enums.h"

class CorvaneDevice;

class RequestManager {
public:
    explicit RequestManager(CorvaneDevice& device) : _device(device) {}

    bool sendAuthenticationRequest();
    void sendGetTransmitterVersionRequest();
    void sendGetReceiverVersionRequest();
    void sendGetTransmitterVersionVRM40Request();
    void sendGetInitialInformationRequest();
    void sendSetVolumeRequest(int value);
    void sendSetSoundModeRequest(int modeId);
    void sendSetRearSpeakerVolumeRequest(int value);
    void sendSetChatVolumeRequest(int value);
    void sendSetBassLevelRequest(int value);
    void sendSetAutoPowerOffRequest(bool on);
    void sendSetAutoPowerOffDurationRequest(int minutes);
    void sendSetLightingRequest(bool on);
    void sendGetPresetNameRequest(int preset, int part = 0);
    void sendGetPresetParameterRequest(int preset);
    void sendSetSelectorRequest(Selector selector);
    void sendSetVolumeBalanceRequest(int value);

private:
    CorvaneDevice& _device;
};
