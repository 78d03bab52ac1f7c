/*
 * Gives the firmware update state its value semantics: field-by-field equality, a hash built from
 * the same fields, and a text form. The three member functions each walk the record's fields by
 * hand, so a new field has to be added to all of them. Left out of equality, a change to it would
 * go unnoticed by code that compares states. Hashed but not compared, it would give equal states
 * different hashes.
 */
#include "model/firmware/firmware_update_state.h"

#include <functional>

namespace {
QString boolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// Folds one value into the running seed. The old seed takes part through its shifts, so the order
// of calls matters: true then false normally gives another hash than false then true, which keeps
// neighbouring flags distinguishable.
template <class T>
void mix(size_t& seed, const T& v) {
    seed ^= std::hash<T>{}(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}
}  // namespace

QString toString(FirmwareUpdateScreenType type) {
    // Indexed by the enum's numeric value, so the names must stay in declaration order: upToDate
    // is 4 and picks the fifth entry.
    static const char* const names[] = {"top",      "transmitter", "neckspeaker", "updating",
                                        "upToDate", "error",       "download",    "transmitterSelect"};
    const auto i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(std::size(names))) return QStringLiteral("FirmwareUpdateScreenType.unknown");
    return QStringLiteral("FirmwareUpdateScreenType.") + QLatin1String(names[i]);
}

bool FirmwareUpdateState::operator==(const FirmwareUpdateState& o) const {
    // The pointer comparison covers the same record and the case of two nulls. Records are
    // dereferenced only when both exist, so one null against one record is unequal.
    const bool sameModel = corvaneModel == o.corvaneModel ||
                           (corvaneModel && o.corvaneModel && *corvaneModel == *o.corvaneModel);
    return sameModel && path == o.path && progressPercent == o.progressPercent && deviceType == o.deviceType &&
           currentUpdateNumber == o.currentUpdateNumber && totalUpdateNumber == o.totalUpdateNumber &&
           updateScreen == o.updateScreen && firmwareFileIsValid == o.firmwareFileIsValid &&
           includeTransmitter == o.includeTransmitter && includeNeckspeaker == o.includeNeckspeaker &&
           transmitterUpdateCompleted == o.transmitterUpdateCompleted &&
           neckspeakerUpdateCompleted == o.neckspeakerUpdateCompleted &&
           transmitterConnectionState == o.transmitterConnectionState &&
           neckspeakerConnectionState == o.neckspeakerConnectionState && navigationLocked == o.navigationLocked;
}

size_t FirmwareUpdateState::hash() const {
    size_t seed = qHash(path);
    // A missing record counts as 0, so two states without one still hash alike, as equality
    // requires.
    mix(seed, corvaneModel ? corvaneModel->hash() : size_t{0});
    mix(seed, progressPercent);
    mix(seed, static_cast<int>(deviceType));
    mix(seed, currentUpdateNumber);
    mix(seed, totalUpdateNumber);
    mix(seed, static_cast<int>(updateScreen));
    mix(seed, firmwareFileIsValid);
    mix(seed, includeTransmitter);
    mix(seed, includeNeckspeaker);
    mix(seed, transmitterUpdateCompleted);
    mix(seed, neckspeakerUpdateCompleted);
    mix(seed, static_cast<int>(transmitterConnectionState));
    mix(seed, static_cast<int>(neckspeakerConnectionState));
    mix(seed, navigationLocked);
    return seed;
}

// The screen type goes through ::toString because inside this member the unqualified name finds
// the member itself and hides the free function.
QString FirmwareUpdateState::toString() const {
    return QStringLiteral("FirmwareUpdateState(path: ") + path +
           QStringLiteral(", corvaneModel: ") + (corvaneModel ? corvaneModel->toString() : QStringLiteral("null")) +
           QStringLiteral(", progressPercent: ") + QString::number(progressPercent) +
           QStringLiteral(", deviceType: ") + enumToString(deviceType) +
           QStringLiteral(", currentUpdateNumber: ") + QString::number(currentUpdateNumber) +
           QStringLiteral(", totalUpdateNumber: ") + QString::number(totalUpdateNumber) +
           QStringLiteral(", updateScreen: ") + ::toString(updateScreen) +
           QStringLiteral(", firmwareFileIsValid: ") + boolText(firmwareFileIsValid) +
           QStringLiteral(", includeTransmitter: ") + boolText(includeTransmitter) +
           QStringLiteral(", includeNeckspeaker: ") + boolText(includeNeckspeaker) +
           QStringLiteral(", transmitterUpdateCompleted: ") + boolText(transmitterUpdateCompleted) +
           QStringLiteral(", neckspeakerUpdateCompleted: ") + boolText(neckspeakerUpdateCompleted) +
           QStringLiteral(", transmitterConnectionState: ") + enumToString(transmitterConnectionState) +
           QStringLiteral(", neckspeakerConnectionState: ") + enumToString(neckspeakerConnectionState) +
           QStringLiteral(", navigationLocked: ") + boolText(navigationLocked) + QLatin1Char(')');
}
