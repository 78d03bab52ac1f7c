#pragma once
// The session's builder of its direct requests: each method gives one request its code, payload and awaited
// reply, writes it and starts the reply's supervision at once (the write's result is not looked at, so a failed
// write is tried again as a lost reply is). The authentication request goes with key 0.
//
// The manager reaches its session only through `RequestChannel`, the frame level (keyed write, reply
// supervision); it never calls back into a session operation.
#include "model/model_enums.h"
#include "model/protocol/enm_command.h"
#include "model/protocol/frame.h"

// What a request needs from its session.
class RequestChannel {
public:
    // Builds the keyed frame and writes it; whether it was written.
    virtual bool sendRequest(EnmCommand command, const Payload& payload) = 0;
    // Starts the supervision of one awaited reply.
    virtual void setCheckResponseTimeout(EnmCommand response) = 0;

protected:
    ~RequestChannel() = default;
};

class RequestManager {
public:
    explicit RequestManager(RequestChannel& channel) : _channel(channel) {}

    // Whether it was written; supervised either way.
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
    // The same request code as the switch: 0 is off, any other value the minutes.
    void sendSetAutoPowerOffDurationRequest(int minutes);
    void sendSetLightingRequest(bool on);
    // Preset 0..2 (sent as preset + 1) and the name part.
    void sendGetPresetNameRequest(int preset, int part = 0);
    void sendGetPresetParameterRequest(int preset);
    void sendSetSelectorRequest(Selector selector);
    void sendSetVolumeBalanceRequest(int value);
    // A setting's request on the direct road (DeviceRoad::direct): written at once, then its reply awaited.
    void sendDirect(EnmCommand request, const Payload& payload, EnmCommand reply);

private:
    void _direct(EnmCommand request, const Payload& payload, EnmCommand reply);

    RequestChannel& _channel;
};
