#pragma once
// The neck speaker attached by USB as the pairing guidance follows it: its connection state and the record
// the firmware update service keeps for it (with its device object and whether its firmware must be
// updated first). The process-wide source reads the firmware update state; tests install their own.
#include <functional>

#include <QObject>

#include "model/corvane_model.h"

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

UsbNeckSpeakerSource& usbNeckSpeakerSource();
// Null restores the firmware update state's.
void setUsbNeckSpeakerSourceForTesting(UsbNeckSpeakerSource* source);
