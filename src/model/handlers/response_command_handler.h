#pragma once
// Decodes the data-carrying replies of one transmitter session, reports them to every protocol listener and
// drives the request sequence that reads the device's state after authentication.
#include <cstdint>
#include <memory>
#include <span>

#include <QObject>
#include <QString>

class CorvaneDevice;

class ResponseCommandHandler {
public:
    explicit ResponseCommandHandler(CorvaneDevice& device);
    ~ResponseCommandHandler();

    // Awaited replies (the session calls these only for codes it was waiting for).
    void handleAuthenticationResponse(std::span<const uint8_t> frame);              // 0x02
    void handleGetTransmitterVersionResponse(std::span<const uint8_t> frame);       // 0x11
    void handleGetTransmitterVersionVRM40Response(std::span<const uint8_t> frame);  // 0x15
    void handleGetInitialInformationResponse(std::span<const uint8_t> frame);       // 0x21
    void handleGetPresetNameResponse(std::span<const uint8_t> frame);               // 0x37
    void handleSetPresetNameResponse(std::span<const uint8_t> frame);               // 0x39
    void handleGetPresetParameterResponse(std::span<const uint8_t> frame);          // 0x49
    void handleGetDiagnosticInfoResponse(std::span<const uint8_t> frame);           // 0x5B
    void handleStartFirmwareUpdateResponse(std::span<const uint8_t> frame);         // 0x61

    // Handled for every such frame, awaited or not.
    void handleGetReceiverVersionResponse(std::span<const uint8_t> frame);  // 0x13
    void handleSetChatSelectorResponse(std::span<const uint8_t> frame);     // 0x54
    void handleGetPrimaryColorResponse(std::span<const uint8_t> frame);     // 0x69

    // Upper bound of the preset-name buffer: three parts of 48 bytes plus slack.
    static constexpr int maxPresetNameBufferSize = 192;

private:
    void _handleUsbBusResetState();
    void _processInitialInformation(std::span<const uint8_t> frame, int effectiveLength);
    void _handlePostProcessing();

    CorvaneDevice& _device;
    // Context of delayed work (the transmitter-version retry), so it dies with the session.
    std::unique_ptr<QObject> _timerContext;
};
