#pragma once
// The neck speaker attached by USB as the pairing guidance follows it: its connection state and the record
// the firmware update service keeps for it (with its device object and whether its firmware must be
// updated first). A page follows the firmware update state of the service it is handed; tests install their
// own source.
#include <functional>
#include <memory>

#include <QObject>

#include "model/corvane_model.h"

class FirmwareUpdateService;

struct UsbNeckSpeaker {
    QorConnectionState state = QorConnectionState::disconnected;
    CorvaneModelPtr model;
};

class UsbNeckSpeakerSource {
public:
    virtual ~UsbNeckSpeakerSource() = default;
    virtual UsbNeckSpeaker current() = 0;
    // Calls onChange after every change while owner lives.
    virtual void watch(QObject* owner, std::function<void()> onChange) = 0;
};

// The neck speaker as service's firmware update state has it (service outlives the source).
std::unique_ptr<UsbNeckSpeakerSource> firmwareStateNeckSpeakerSource(FirmwareUpdateService& service);
// The source a test installed, else fallback.
UsbNeckSpeakerSource& usbNeckSpeakerSource(UsbNeckSpeakerSource& fallback);
// Null restores the fallback.
void setUsbNeckSpeakerSourceForTesting(UsbNeckSpeakerSource* source);
