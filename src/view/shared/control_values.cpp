/*
 * Turns raw device values and connection states into what the control page displays, without
 * keeping any state. The label and balance functions first pass the value through
 * MySlider::shownValueFor() and then round it, so that a label and its slider agree. The remaining
 * functions choose a word, a view or a list from the arguments alone.
 */
#include "view/shared/control_values.h"

#include <cmath>
#include <limits>

#include "model/product_identity.h"
#include "view/common/my_slider.h"

// NaN and the limits are dealt with before the cast, because converting a double that int cannot
// hold is undefined. So 3e9 gives the largest int, and -2.5 gives -3.
int roundHalfAway(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);  // halves away from zero
    if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(r);
}

namespace {
std::optional<int> inRange(int position, int count) {
    if (position < 0 || position >= count) return std::nullopt;
    return position;
}

// The whole value the card's slider shows for value (its middle for one outside its range).
int shownStep(double value, double min, double max) { return roundHalfAway(MySlider::shownValueFor(value, min, max)); }
}  // namespace

std::optional<int> speakerBalanceLabelIndex(double value) { return inRange(shownStep(value, 0, 6), 7); }
// The scale starts at 1 but positions start at 0: value 3 gives position 2.
std::optional<int> bassLevelLabelIndex(double value) { return inRange(shownStep(value, 1, 5) - 1, 5); }
std::optional<int> chatVolumeLabelIndex(double value) { return inRange(shownStep(value, 0, 6), 7); }

std::optional<VolumeBalanceNumbers> volumeBalanceNumbers(double value) {
    const int v = shownStep(value, 0, 10);
    if (v < 0 || v > 10) return std::nullopt;
    // At most one side is non-zero: 7 gives -2 for sound and 0 for chat, 3 gives 0 and -2, 5 gives
    // 0 and 0.
    return VolumeBalanceNumbers{v > 5 ? 5 - v : 0, v < 5 ? v - 5 : 0};
}

QString virtualSurroundModeWord(const CorvaneModel& record) {
    return productIdentity(record.model, record.region).musicModeWord.toString();
}

// forcedChecking matters only for a disconnected transmitter; the other states have returned by
// then.
DisconnectedView disconnectedViewFor(QorConnectionState state, bool forcedChecking) {
    switch (state) {
    case QorConnectionState::controlTaken: return DisconnectedView::controlTaken;
    case QorConnectionState::connected: return DisconnectedView::checking;
    case QorConnectionState::ready: return DisconnectedView::noNeckspeaker;
    case QorConnectionState::disconnected: break;
    }
    return forcedChecking ? DisconnectedView::checking : DisconnectedView::noTransmitter;
}

// The conditions are independent, so both adapter items can appear together. The list is never
// empty, as the last item is added in either case.
std::vector<NoTransmitterItem> noTransmitterItems(bool noDeviceKnown, Model selectedModel, bool desktopPlatform) {
    std::vector<NoTransmitterItem> items;
    if (noDeviceKnown) items.push_back(NoTransmitterItem::acAdapterVrm40Only);
    if (selectedModel == Model::tkvrm40) items.push_back(NoTransmitterItem::acAdapter);
    items.push_back(desktopPlatform ? NoTransmitterItem::usbCable : NoTransmitterItem::approach);
    return items;
}
