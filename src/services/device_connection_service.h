#pragma once
// Connection and firmware-version bookkeeping of a device record: registering a newly seen transmitter, the
// transmitter's connection state (and powering the neck speaker off), and the transmitter's and neck
// speakers' firmware versions with the decision whether newer firmware is published.
#include <functional>
#include <utility>

#include <QString>

#include "model/corvane_model.h"

class CorvaneListManager;
class PublishedFirmwareSource;

class DeviceConnectionService {
public:
    // Appends a new record (state connected, every other field default) when no record has this uuid
    // (case ignored); true when it did.
    static bool registerDeviceIfNeeded(const QString& uuid, CorvaneListManager& registry);

    // With sendRequest and disconnected: asks the neck speaker to power off and returns the record itself.
    // Otherwise a copy with the new state; for the record of an edition with the mascot (pombitDisplay) whose
    // neck speaker is connected, markEditionConnected is called (the edition's flag holder's update).
    static CorvaneModelPtr updateTransmitterConnectionState(const CorvaneModelPtr& record, QorConnectionState state,
                                                            const std::function<void()>& markEditionConnected,
                                                            bool sendRequest = false);

    // Stores the transmitter's versions and the given edition, except that a record stored as an edition no reply
    // names (Duskmire) stays so when the reply says common. The new-firmware flags are set when
    // published names newer firmware, never cleared here.
    static std::pair<bool, CorvaneModelPtr> updateTransmitterVersion(const PublishedFirmwareSource& published,
                                                                     const CorvaneModelPtr& record, const QString& nxp,
                                                                     const QString& skyworks, const QString& dsp,
                                                                     const QString& hdmi, const QString& bluetooth,
                                                                     const QString& bluetoothAddress, Region region);
    // Client id 0: the first neck speaker's versions; any other: the second's.
    static std::pair<bool, CorvaneModelPtr> updateNeckspeakerVersion(const PublishedFirmwareSource& published,
                                                                     const CorvaneModelPtr& record, const QString& mcu,
                                                                     const QString& skyworks,
                                                                     const QString& intelligo, int clientId);
};
