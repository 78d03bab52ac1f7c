#pragma once
// What the control page shows for a record, as plain functions: rounding, which value label is visible, the
// volume-balance texts, the surround mode word, the audio-channel badge and the choice of disconnected view.
// Device values are untrusted: a value outside a card's range is labelled as its slider shows it (the middle
// of the range, as the volume card's number does).
#include <optional>
#include <vector>

#include <QString>

#include "model/corvane_model.h"

// To the nearest whole number, halves away from zero; NaN and values beyond int give 0 / the int limits.
int roundHalfAway(double value);

// The 0-based position of the visible label of a card: that of the whole value its slider shows.
//   speaker balance (0..6): 7 labels "+3" .. "+3", position round(v)
//   bass level (1..5): 5 labels "1" .. "5", position round(v) - 1
//   chat volume (0..6): 7 labels "-3" .. "+3", position round(v)
std::optional<int> speakerBalanceLabelIndex(double value);
std::optional<int> bassLevelLabelIndex(double value);
std::optional<int> chatVolumeLabelIndex(double value);

// The two texts of the volume-balance card (the numbers only): left = 5 - v when v > 5 else 0, right =
// v - 5 when v < 5 else 0, for v the whole value the slider shows (5 for a value outside 0..10).
struct VolumeBalanceNumbers {
    int sound = 0;
    int chat = 0;
};
std::optional<VolumeBalanceNumbers> volumeBalanceNumbers(double value);

// "Music" on a Duskmire TK-VRM20X, "Music/Stereo" on every other device.
QString virtualSurroundModeWord(const CorvaneModel& record);

// The views that stand in for the controls while the device is not ready.
enum class DisconnectedView { controlTaken, checking, noNeckspeaker, noTransmitter };
DisconnectedView disconnectedViewFor(QorConnectionState state, bool forcedChecking);

// The items of the no-transmitter list, in order.
enum class NoTransmitterItem { acAdapterVrm40Only, acAdapter, usbCable, approach };
std::vector<NoTransmitterItem> noTransmitterItems(bool noDeviceKnown, Model selectedModel, bool desktopPlatform);
