// What the control page shows for a record: the visible value label of each card (out of range as its slider
// shows it),
// the volume-balance texts, and the choice and items of the disconnected views.
#include <gtest/gtest.h>

#include "view/shared/control_values.h"

namespace {

// A value outside a card's range is labelled as its slider shows it: the middle (balance and chat 3, bass 3,
// the label at position 2), never blank.
TEST(ControlValues, VisibleLabelsAndOutOfRangeShowsTheSlidersMiddle) {
    struct Case {
        double value;
        std::optional<int> balance, bass, chat;
    } cases[] = {
        {0, 0, 2, 0},    {0.49, 0, 2, 0}, {0.5, 1, 2, 1}, {1, 1, 0, 1},     {3, 3, 2, 3},     {4.5, 5, 4, 5},
        {5, 5, 4, 5},    {6, 6, 2, 6},    {6.5, 3, 2, 3}, {-0.5, 3, 2, 3},  {255, 3, 2, 3},   {-1e300, 3, 2, 3},
        {std::nan(""), 3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(speakerBalanceLabelIndex(c.value), c.balance);
        EXPECT_EQ(bassLevelLabelIndex(c.value), c.bass);
        EXPECT_EQ(chatVolumeLabelIndex(c.value), c.chat);
    }
}

TEST(ControlValues, VolumeBalanceTexts) {
    struct Case {
        double value;
        int sound, chat;
    } cases[] = {{0, 0, -5}, {3, 0, -2}, {5, 0, 0}, {7, -2, 0}, {10, -5, 0}, {6.5, -2, 0}, {4.5, 0, 0}, {5.5, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto n = volumeBalanceNumbers(c.value);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(n->sound, c.sound);
        EXPECT_EQ(n->chat, c.chat);
    }
}

TEST(ControlValues, DisconnectedViewChoice) {
    using S = QorConnectionState;
    using V = DisconnectedView;
    struct Case {
        S state;
        bool forced;
        V view;
    } cases[] = {{S::controlTaken, false, V::controlTaken}, {S::controlTaken, true, V::controlTaken},
                 {S::connected, false, V::checking},        {S::connected, true, V::checking},
                 {S::ready, false, V::noNeckspeaker},       {S::ready, true, V::noNeckspeaker},
                 {S::disconnected, true, V::checking},      {S::disconnected, false, V::noTransmitter}};
    for (const auto& c : cases) EXPECT_EQ(disconnectedViewFor(c.state, c.forced), c.view) << int(c.state) << c.forced;
}

TEST(ControlValues, NoTransmitterItems) {
    using I = NoTransmitterItem;
    struct Case {
        bool empty;
        Model model;
        bool desktop;
        std::vector<I> items;
    } cases[] = {
        {true, Model::tkvrm20, true, {I::acAdapterVrm40Only, I::usbCable}},
        {false, Model::tkvrm40, true, {I::acAdapter, I::usbCable}},
        {false, Model::tkvrm20x, true, {I::usbCable}},
        {true, Model::tkvrm40, false, {I::acAdapterVrm40Only, I::acAdapter, I::approach}},
    };
    for (const auto& c : cases) EXPECT_EQ(noTransmitterItems(c.empty, c.model, c.desktop), c.items);
}

TEST(ControlValues, SurroundWord) {
    CorvaneModel m;
    m.model = Model::tkvrm20x;
    m.region = Region::duskmire;
    EXPECT_EQ(virtualSurroundModeWord(m), "Music");
    m.model = Model::tkvrm40;
    EXPECT_EQ(virtualSurroundModeWord(m), "Music/Stereo");
}

}  // namespace
