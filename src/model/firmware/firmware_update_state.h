#pragma once
// Where the firmware update stands: the page shown, the device it targets, the progress of a transfer and
// the lock on the home pages' section navigation. An immutable record; every change makes a copy.
#include <QString>

#include "model/corvane_model.h"
#include "model/model_enums.h"

enum class FirmwareUpdateScreenType { top, transmitter, neckspeaker, updating, upToDate, error, download, transmitterSelect };

// "FirmwareUpdateScreenType.upToDate".
QString toString(FirmwareUpdateScreenType type);

struct FirmwareUpdateState {
    QString path{};                             // the picked file, shown on the top page
    CorvaneModelPtr corvaneModel{};             // the record the update targets; none at start
    int progressPercent = 0;                    // of the running step, 0..100
    QorDeviceType deviceType = QorDeviceType::transmitter;  // of the latest update start
    int currentUpdateNumber = 0;                // the running step
    int totalUpdateNumber = 0;                  // steps of the run
    FirmwareUpdateScreenType updateScreen = FirmwareUpdateScreenType::top;
    bool firmwareFileIsValid = false;
    bool includeTransmitter = false;
    bool includeNeckspeaker = false;
    bool transmitterUpdateCompleted = false;
    bool neckspeakerUpdateCompleted = false;
    QorConnectionState transmitterConnectionState = QorConnectionState::disconnected;
    QorConnectionState neckspeakerConnectionState = QorConnectionState::disconnected;
    bool navigationLocked = false;              // set on entering the updating or error page; never cleared

    // Field by field; the device record by value (both none, or equal records).
    bool operator==(const FirmwareUpdateState& other) const;
    size_t hash() const;
    // "FirmwareUpdateState(path: ..., corvaneModel: ..., ..., navigationLocked: false)".
    QString toString() const;
};

template <>
struct std::hash<FirmwareUpdateState> {
    size_t operator()(const FirmwareUpdateState& s) const { return s.hash(); }
};
