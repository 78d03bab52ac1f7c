// The sound-mode list and its logic against a virtual transmitter: the next-mode rule, drops turned into the
// order sent, taps on a row and on its mark, and the enable flags of ids from the device.
#include <QLabel>
#include <QPointer>

#include "model/custom_eq.h"
#include "state/theme/look.h"
#include "view/common/my_tooltip.h"
#include "view/control/sound_mode_card.h"
#include "view/shared/control_fixture.h"
#include "view/shared/home_logic.h"
#include "view/shared/reorderable_list.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/shared/sound_mode_item.h"
#include "view/shared/sound_mode_list_handler.h"
#include "view/shared/sound_mode_reorderable_list.h"

namespace {

// Checks how the order and enable flags of sound modes decide what is shown and sent, first as
// plain logic on models made by the helpers here, then through the list and the card on the
// fixture's device. A tap, drop or key changes the model and sends a frame; orderOf cuts the order
// out of that frame and ids writes the expected one. Rows are addressed by position and flags by
// mode id, and the two differ once the order is changed. Widget tests must make the device before
// the widget.
CorvaneModel modes(std::vector<int64_t> order, std::vector<int> enabledIds, std::optional<int> current) {
    CorvaneModel m;
    m.model = Model::tkvrm40;
    m.soundModeOrder = std::move(order);
    // Flags are indexed by id, not by position. The ids to enable must lie in 0..11, while the
    // order may hold others, such as 40 or -1.
    m.soundModeEnable.assign(12, false);
    for (int id : enabledIds) m.soundModeEnable[size_t(id)] = true;
    // Without an id the mode stays unset, which is how the table gets its row with no current
    // mode.
    if (current) m.soundMode = m.getSoundMode(*current);
    return m;
}

std::vector<int64_t> orderOf(std::vector<uint8_t> payload) {
    // The two leading bytes hold the enable flags and the rest one id each, so 14 bytes give 12
    // ids. The size check keeps begin() + 2 from running past the end of a shorter payload.
    return payload.size() < 2 ? std::vector<int64_t>{} : std::vector<int64_t>(payload.begin() + 2, payload.end());
}

std::vector<int64_t> ids(std::initializer_list<int64_t> head) {
    std::vector<int64_t> v(head);
    // Filling starts at the head's length, not at the first id it lacks: ids({0, 2, 1}) gives 0,
    // 2, 1, 3 and on to 11. The head of n ids should therefore be a permutation of 0..n-1, unless
    // an odd id is wanted.
    for (int64_t i = int64_t(v.size()); i < 12; ++i) v.push_back(i);
    return v;
}

}  // namespace

TEST(HomeLogic, NextSoundModeTable) {
    struct Case {
        const char* what;
        CorvaneModel model;
        // An empty value means there is no mode to step to.
        std::optional<int64_t> next;
    } cases[] = {
        {"skips disabled ids", modes({0, 1, 2, 3}, {0, 3}, 0), 3},
        {"wraps from the last position", modes({0, 1, 2, 3}, {0, 3}, 3), 0},
        {"only the current one enabled: itself again", modes({0, 1, 2, 3}, {2}, 2), 2},
        {"nothing enabled", modes({0, 1, 2, 3}, {}, 1), std::nullopt},
        {"current not in the order: from the first position", modes({4, 5, 6}, {5, 6}, 1), 5},
        {"no current mode", modes({0, 1, 2}, {0, 1, 2}, std::nullopt), std::nullopt},
        {"empty order", modes({}, {0, 1}, 0), std::nullopt},
        {"an id outside the enable list counts as disabled", modes({0, 40, 2}, {0, 1, 2, 3}, 0), 2},
        {"a negative id too", modes({0, -1, 2}, {0, 2}, 0), 2},
    };
    // The search begins one place after the current mode, wraps, and takes in the current mode
    // last. With 0 and 3 enabled, 0 leads to 3 and 3 leads back to 0. A current mode missing from
    // {4, 5, 6} starts the search at 4, which is disabled, so 5 is next.
    for (const auto& c : cases) EXPECT_EQ(HomeLogic::nextSoundModeId(c.model), c.next) << c.what;
}

TEST(SoundModeListHandler, DropRuleAndReorder) {
    // Reported gaps (counted before the move) against the resulting order of five.
    struct Case {
        // For five rows the gap runs from 0, above the first row, to 5, below the last.
        int from, gap;
        std::vector<int64_t> order;
    } cases[] = {
        {1, 4, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}},
        {0, 5, {1, 2, 3, 4, 0}},
        {4, 0, {4, 0, 1, 2, 3}},
        {2, 2, {0, 1, 2, 3, 4}},
        {9, 0, {0, 1, 2, 3, 4}},  // no such row: nothing moves
    };
    CorvaneModel m;
    m.model = Model::tkvrm40;
    m.soundModeOrder = {0, 1, 2, 3, 4};
    for (const auto& c : cases) {
        EXPECT_EQ(SoundModeListHandler::reorderedOrder(m, c.from, c.gap), c.order) << c.from << " -> " << c.gap;
        // A fresh view for each case, so one move cannot carry over into the next.
        auto list = SoundModeListHandler::createSoundModeListView(m);
        // This route takes a final index, so the gap is converted first. Taking the row out shifts
        // the later gaps down by one: from 1, gap 4 becomes index 3, while from 3, gap 1 stays 1.
        // Both routes must give the same order.
        EXPECT_EQ(SoundModeListHandler::reorderSoundModes(
                      list, c.from, SoundModeListHandler::dropTargetIndex(c.from, c.gap)),
                  c.order);
    }
    // An id the table does not know keeps its value in the record's order (the table would say mode 0).
    m.soundModeOrder = {7, 40, 2};
    EXPECT_EQ(SoundModeListHandler::reorderedOrder(m, 0, 3), (std::vector<int64_t>{40, 2, 7}));
    auto view = SoundModeListHandler::createSoundModeListView(m);
    ASSERT_EQ(view.size(), 3u);
    // The view shows id 40 as mode 0, so an order read back from the view would lose the 40. That
    // is why the order sent has to come from the record.
    EXPECT_EQ(view[1]->value, m.getSoundMode(0)->value);
    EXPECT_NE(view[0].get(), m.getSoundMode(7).get()) << "fresh copies";
}

class SoundModeListTest : public ControlFixture {
protected:
    SoundModeReorderableList* list = nullptr;
    void build(const std::function<void(CorvaneModel&)>& change = {}) {
        makeDevice(change);
        list = hostWidget(new SoundModeReorderableList(*vm, services().primaryColor, page, 10, 20));
    }
    // Takes a position, so row(5) is mode 5 just while the order is the plain one.
    SoundModeItem* row(int i) { return list->item(i); }
};

TEST_F(SoundModeListTest, RowsFollowTheRecord) {
    build([](CorvaneModel& m) {
        // Custom mode 7 and preset 3 are put first, so a mix-up of position and id shows at once.
        // Mode 5, disabled below, ends up in row 6.
        m.soundModeOrder = {7, 3, 0, 1, 2, 4, 5, 6, 8, 9, 10, 11};
        m.soundModeEnable[5] = false;
    });
    ASSERT_EQ(list->rowCount(), 12);
    EXPECT_EQ(row(0)->modeId(), 7);
    EXPECT_EQ(row(0)->label(), vm->getSoundModeName(7));
    EXPECT_TRUE(row(0)->isCustom());
    EXPECT_EQ(row(0)->renameSlot(), 1);
    EXPECT_FALSE(row(1)->isCustom());
    // isHidden asks about the icon's own flag; isVisible would also be false when a parent is not
    // shown.
    EXPECT_TRUE(row(1)->renameIcon()->isHidden());
    EXPECT_TRUE(row(1)->highlighted()) << "mode 3 is current";
    EXPECT_FALSE(row(0)->highlighted());
    EXPECT_EQ(row(1)->height(), SoundModeItem::rowHeight());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(row(i)->markEnabled(), row(i)->modeId() != 5) << row(i)->modeId();
    // The custom row's hint names the mode and its preset's source.
    const QString base = current()->customEq[1]->baseSoundMode->name;
    EXPECT_EQ(row(0)->labelTooltip()->message(),
              QStringLiteral("Mode:") + current()->getSoundMode(7)->name + "\nSource:" + base);
    EXPECT_EQ(row(1)->labelTooltip()->message(), QString());
    // The highlight band is the primary colour at alpha 128.
    const QImage img = row(1)->grab().toImage();
    QColor band = look().myColorPrimary();
    band.setAlpha(128);
    const QColor seen = img.pixelColor(8, img.height() / 2);
    // The tolerances allow for rounding, as half-transparent colours may be stored multiplied by
    // their alpha.
    EXPECT_NEAR(seen.alpha(), 128, 2);
    EXPECT_NEAR(seen.red(), band.red(), 3);
    // The same spot in a row that is not current must be fully transparent.
    EXPECT_EQ(row(0)->grab().toImage().pixelColor(8, img.height() / 2).alpha(), 0);
}

TEST_F(SoundModeListTest, RowTapSelectsAndSendsMarkTapOnlyToggles) {
    build([](CorvaneModel& m) { m.soundModeEnable[5] = false; });
    SoundModeItem* r5 = row(5);
    // The point is given explicitly so that the tap meets the row itself and not its mark or its
    // handle.
    click(r5, QPoint(40, r5->height() / 2));
    EXPECT_EQ(current()->soundMode->value, 5) << "a disabled mode is still selectable";
    ASSERT_EQ(sent(EnmCommand::setSoundModeRequest), 1);
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{5});
    EXPECT_TRUE(row(5)->highlighted());
    EXPECT_FALSE(row(3)->highlighted());

    // The mark toggles the flag and sends flags and order, without selecting its row.
    click(row(8)->enableMark());
    EXPECT_EQ(current()->soundMode->value, 5);
    EXPECT_EQ(sent(EnmCommand::setSoundModeRequest), 1);
    ASSERT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), 1);
    const auto p = lastPayload(EnmCommand::setSoundModeAdvancedRequest);
    // The bits do not follow the ids: 0xDF is 0x1F for ids 0..4 plus 0xC0 for 9 and 10, and 0x0B
    // is 0x03 for 6 and 7 plus 0x08 for 11. Packing the flags in plain id order would give other
    // bytes.
    EXPECT_EQ(p.at(0), 0xDF) << "ids 0..4 on, 5 off (bits 0..5), 9 and 10 on (bits 6, 7)";
    EXPECT_EQ(p.at(1), 0x0B) << "ids 6 and 7 on, 8 off (bits 0..2), 11 on (bit 3)";
    // The frame carries the whole order even when just a flag changed; here it is the plain 0..11.
    EXPECT_EQ(orderOf(p), ids({}));
    EXPECT_FALSE(row(8)->markEnabled());
    // The rename icon of a custom row does not select it either.
    click(row(6)->renameIcon());
    EXPECT_EQ(current()->soundMode->value, 5);
    EXPECT_NE(top(), page.data()) << "the rename dialog opened";
}

TEST_F(SoundModeListTest, IdsFromTheDeviceOutsideTheTablesNeverIndex) {
    build([](CorvaneModel& m) {
        m.soundModeOrder[2] = 40;
        // Flags are left for ids 0..8, so id 10 in row 10 has none, and neither has 40.
        m.soundModeEnable.resize(9, true);  // fewer flags than ids
    });
    SoundModeItem* unknown = row(2);
    EXPECT_EQ(unknown->modeId(), 40);
    EXPECT_FALSE(unknown->markEnabled());
    EXPECT_FALSE(row(10)->markEnabled());
    click(unknown->enableMark());
    click(row(10)->enableMark());
    EXPECT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), 0) << "a toggle without a flag is inert";
    // The toggles must not grow the flag list to make room for the id.
    EXPECT_EQ(current()->soundModeEnable.size(), 9u);
}

TEST_F(SoundModeListTest, DropsSendTheMovedOrder) {
    build();
    const int h = SoundModeItem::rowHeight();
    // Row 1 dragged by its handle two rows down, into the gap after row 3 (reported 4): it lands at 3.
    QWidget* handle = row(1)->dragHandle();
    QWidget* l = list->list();
    // Moves are sent to the list, so the grab point is put into its coordinates. mapTo needs the
    // list to be an ancestor of the handle.
    const QPoint grab = handle->mapTo(l, centreOf(handle));
    press(l, grab);
    EXPECT_TRUE(list->list()->dragging()) << "a press on the handle starts the drag at once";
    moveTo(l, grab + QPoint(0, h));
    // Gaps are counted with the dragged row still in place: over row 2 the gap is 3, and a drop
    // there would put the row at index 2.
    EXPECT_EQ(list->list()->currentGap(), 3);
    moveTo(l, grab + QPoint(0, 2 * h));
    EXPECT_EQ(list->list()->currentGap(), 4);
    release(l, grab + QPoint(0, 2 * h));
    ASSERT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), 1);
    EXPECT_EQ(orderOf(lastPayload(EnmCommand::setSoundModeAdvancedRequest)), ids({0, 2, 3, 1}));
    EXPECT_EQ(current()->soundModeOrder, ids({0, 2, 3, 1}));
    EXPECT_EQ(current()->soundMode->value, 3) << "dragging selects nothing";

    // 3 -> 1, upwards.
    list->onReorder(3, 1);
    EXPECT_EQ(orderOf(lastPayload(EnmCommand::setSoundModeAdvancedRequest)), ids({0, 1, 2, 3}));
    // A row dropped back into its own place sends nothing.
    QWidget* h2 = row(2)->dragHandle();
    press(h2, centreOf(h2));
    release(h2, centreOf(h2));
    // Still two: one from the drop and one from onReorder.
    EXPECT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), 2);
}

// Ctrl+Up and Ctrl+Down on a handle move its row one place and send the frame a drop there sends; at the ends,
// and without Ctrl, nothing is sent.
TEST_F(SoundModeListTest, HandleKeysMoveTheRowAsADropDoes) {
    build();
    const int h = SoundModeItem::rowHeight();
    // The frame of a drop of row 1 one place down, then the order put back.
    QWidget* l = list->list();
    const QPoint grab = row(1)->dragHandle()->mapTo(l, centreOf(row(1)->dragHandle()));
    press(l, grab);
    moveTo(l, grab + QPoint(0, h));
    release(l, grab + QPoint(0, h));
    ASSERT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), 1);
    // The whole payload is kept, flags included, to compare with the frame a key sends from the
    // same starting state.
    const auto dropped = lastPayload(EnmCommand::setSoundModeAdvancedRequest);
    EXPECT_EQ(orderOf(dropped), ids({0, 2, 1}));
    // This sends a frame of its own, so the loop below counts from a fresh number in each case.
    list->onReorder(2, 1);
    ASSERT_EQ(current()->soundModeOrder, ids({}));

    struct Case {
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::optional<std::vector<int64_t>> order;  // the order sent, or nothing sent
    };
    // The cases run on one list and build on each other: a move down is undone by a later move up,
    // so 1 down and 2 up restore the plain order. Adding or reordering cases changes the expected
    // orders.
    const Case cases[] = {
        {1, Qt::Key_Down, Qt::ControlModifier, ids({0, 2, 1})},
        {2, Qt::Key_Up, Qt::ControlModifier, ids({})},
        {0, Qt::Key_Up, Qt::ControlModifier, std::nullopt},
        {11, Qt::Key_Down, Qt::ControlModifier, std::nullopt},
        {4, Qt::Key_Down, Qt::NoModifier, std::nullopt},
        {4, Qt::Key_Up, Qt::ShiftModifier, std::nullopt},
        {4, Qt::Key_Down, Qt::ControlModifier, ids({0, 1, 2, 3, 5, 4})},
        {5, Qt::Key_Up, Qt::ControlModifier, ids({})},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " key " << c.key << " mods " << c.mods);
        const int before = sent(EnmCommand::setSoundModeAdvancedRequest);
        // Looked up again for each case, as the row at a position may be another one after a move.
        QWidget* handle = row(c.row)->dragHandle();
        // The key click below goes straight to the handle whether or not it has focus, so reaching
        // it by Tab is checked separately.
        EXPECT_EQ(handle->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "Tab reaches the handle";
        QTest::keyClick(handle, c.key, c.mods);
        QApplication::processEvents();
        if (!c.order) {
            EXPECT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), before);
            continue;
        }
        ASSERT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), before + 1);
        const auto p = lastPayload(EnmCommand::setSoundModeAdvancedRequest);
        EXPECT_EQ(orderOf(p), *c.order);
        EXPECT_EQ(current()->soundModeOrder, *c.order);
        // The first case alone starts from the order the drop started from, so the full frames can
        // match.
        if (first) {
            EXPECT_EQ(p, dropped) << "the very frame of the drop";
        }
        first = false;
    }
    EXPECT_EQ(current()->soundMode->value, 3) << "moving selects nothing";
}

TEST_F(SoundModeListTest, DropKeepsAnUnknownIdInPlace) {
    build([](CorvaneModel& m) { m.soundModeOrder[0] = 40; });
    list->onReorder(2, 0);
    // The order was 40, 1, 2, 3 and on; moving position 2 to the front gives 2, 40, 1, 3 and on,
    // with 40 kept as it is.
    auto expected = ids({2, 40, 1});
    EXPECT_EQ(orderOf(lastPayload(EnmCommand::setSoundModeAdvancedRequest)), expected);
    EXPECT_EQ(current()->soundModeOrder, expected);
}

class SoundModeCardTest : public ControlFixture {};

TEST_F(SoundModeCardTest, NextModeButtonStepsLikeTheDevice) {
    makeDevice([](CorvaneModel& m) {
        m.soundModeEnable.assign(12, false);
        // With just 0 and 3 enabled, one step must pass over 1 and 2, and the next must pass 4..11
        // and wrap.
        m.soundModeEnable[0] = m.soundModeEnable[3] = true;
        m.soundModeOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        m.soundMode = m.getSoundMode(0);
    });
    auto* card = hostWidget(new SoundModeCard(controlOf(services()), services().primaryColor, page));
    click(card->nextModeButton()->button());
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{3});
    click(card->nextModeButton()->button());
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{0}) << "wraps";
    EXPECT_EQ(sent(EnmCommand::setSoundModeRequest), 2);
    // Only the current mode enabled: sent again.
    vm->actions().updateSoundModeEnable(3, false);
    settle();
    // The search comes round to mode 0 itself, and the request goes out although the mode does not
    // change.
    click(card->nextModeButton()->button());
    EXPECT_EQ(sent(EnmCommand::setSoundModeRequest), 3);
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{0});
    // Nothing enabled: nothing happens.
    vm->actions().updateSoundModeEnable(0, false);
    settle();
    click(card->nextModeButton()->button());
    EXPECT_EQ(sent(EnmCommand::setSoundModeRequest), 3);
}

TEST_F(SoundModeCardTest, ADeviceChangingItsModeMakesNoNewButtons) {
    makeDevice([](CorvaneModel& m) { m.soundMode = m.getSoundMode(0); });
    auto* card = hostWidget(new SoundModeCard(controlOf(services()), services().primaryColor, page));
    settle();
    // A QPointer turns null when its widget is deleted, so a new button at a reused address cannot
    // pass for the old one.
    const QPointer<QWidget> next = card->nextModeButton();
    const QPointer<QWidget> custom = card->customRegistrationButton();
    ASSERT_TRUE(next && custom);
    // A burst of mode changes reported by the device: the buttons stay, only the hint follows the mode.
    const QString uuid = current()->uuid;
    // The last report is 49 % 6 = 1, not the starting mode 0, so a hint that never followed would
    // be noticed. The ids stay in 0..5, the presets.
    for (int i = 0; i < 50; ++i) vm->events().onNotifySoundModeReceived(uuid, i % 6);
    settle();
    EXPECT_EQ(card->nextModeButton(), next.data());
    EXPECT_EQ(card->customRegistrationButton(), custom.data());
    EXPECT_TRUE(card->customRegistrationTooltip()->message().contains(current()->soundMode->name))
        << card->customRegistrationTooltip()->message().toStdString();
}
