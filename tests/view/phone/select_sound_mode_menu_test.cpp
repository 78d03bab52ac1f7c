// The phone equaliser card's sound-mode drop-down against a virtual transmitter: every id of the order
// listed (disabled ones too) and selectable, the entry shown for missing, unlisted and repeated ids, names as
// plain text, and a new record that only changes what is shown.
#include <QMenu>

#include "model/custom_eq.h"
#include "view/phone/phone_editor_fixture.h"
#include "view/phone/select_sound_mode_menu.h"

namespace {
CorvaneModel record(std::vector<int64_t> order, std::optional<int> current) {
    CorvaneModel m;
    m.model = Model::tkvrm40;
    m.soundModeOrder = std::move(order);
    if (current) m.soundMode = m.getSoundMode(*current);
    return m;
}
}  // namespace

TEST(SelectSoundModeMenuRule, EntryShownAsChosen) {
    struct Case {
        const char* what;
        CorvaneModel model;
        std::optional<int> index;
    } cases[] = {
        {"the current mode's position", record({4, 2, 7}, 2), 1},
        {"no current mode: none", record({4, 2, 7}, std::nullopt), std::nullopt},
        {"current mode not listed: none", record({4, 2, 7}, 5), std::nullopt},
        {"a repeated id: its first entry", record({4, 2, 7, 2}, 2), 1},
        {"empty order: none", record({}, 0), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectSoundModeMenu::selectedIndexFor(c.model), c.index) << c.what;
}

class SelectSoundModeMenuTest : public PhoneEditorFixture {
protected:
    SelectSoundModeMenu* menu = nullptr;
    void build(const std::function<void(CorvaneModel&)>& change = {}) {
        makeNineModes(change);
        menu = hostWidget(new SelectSoundModeMenu(controlOf(services()), current()));
    }
};

TEST_F(SelectSoundModeMenuTest, ListsEveryIdAndADisabledOneCanBeChosen) {
    build([](CorvaneModel& m) {
        m.soundModeOrder = {8, 3, 0, 1, 2, 4, 5, 6, 7};
        m.soundModeEnable[5] = false;
        m.soundModeEnable[8] = false;
    });
    ASSERT_EQ(menu->entryIds(), current()->soundModeOrder);
    for (int i = 0; i < menu->entryCount(); ++i)
        EXPECT_EQ(menu->entryText(i), vm->getSoundModeName(int(menu->entryIds()[size_t(i)]))) << i;
    EXPECT_EQ(menu->selectedIndex(), 1);
    EXPECT_EQ(menu->shownText(), vm->getSoundModeName(3));
    EXPECT_EQ(menu->width(), page->width()) << "as wide as its place";

    // A click opens the menu with every entry, the shown one checked, on the dark background.
    click(menu);
    QMenu* m = menu->menu();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isVisible());
    ASSERT_EQ(m->actions().size(), 9);
    EXPECT_TRUE(m->actions()[1]->isChecked());
    EXPECT_FALSE(m->actions()[0]->isChecked());
    EXPECT_TRUE(m->styleSheet().contains(QStringLiteral("#191919")));

    // The disabled mode 5 chosen from the menu: current and sent.
    QAction* five = m->actions()[6];
    ASSERT_EQ(five->data().toInt(), 6);
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(five).center());
    settle();
    EXPECT_EQ(current()->soundMode->value, 5);
    ASSERT_EQ(sent(EnmCommand::setSoundModeRequest), 1);
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{5});
    // The disabled custom mode 8 as well.
    menu->choose(0);
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{8});
    menu->choose(9);
    menu->choose(-1);
    EXPECT_EQ(sent(EnmCommand::setSoundModeRequest), 2) << "no such entry: nothing";
}

TEST_F(SelectSoundModeMenuTest, NewRecordsOnlyChangeWhatIsShown) {
    build();
    EXPECT_EQ(menu->selectedIndex(), 3);
    // The device reports mode 6; the page hands the new record on.
    vm->events().onNotifySoundModeReceived(current()->uuid, 6);
    menu->setModel(current());
    EXPECT_EQ(menu->selectedIndex(), 6);
    // A current mode that the order does not list, and none at all: nothing shown as chosen.
    vm->actions().updateSoundModeOrder({0, 1, 2, 3, 4, 5, 7, 8});
    const auto sentOrders = sent(EnmCommand::setSoundModeAdvancedRequest);
    menu->setModel(current());
    EXPECT_EQ(menu->selectedIndex(), std::nullopt);
    EXPECT_EQ(menu->shownText(), QString());
    auto none = std::make_shared<CorvaneModel>(*current());
    none->soundMode = nullptr;
    menu->setModel(none);
    EXPECT_EQ(menu->selectedIndex(), std::nullopt);
    EXPECT_EQ(menu->entryCount(), 8);
    EXPECT_EQ(sent(EnmCommand::setSoundModeRequest), 0) << "setModel never sends";
    EXPECT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), sentOrders);
    // A repeated id shows its first entry as chosen.
    auto twice = std::make_shared<CorvaneModel>(*current());
    twice->soundModeOrder = {2, 5, 2};
    twice->soundMode = twice->getSoundMode(2);
    menu->setModel(twice);
    EXPECT_EQ(menu->selectedIndex(), 0);
    click(menu);
    ASSERT_TRUE(menu->menu());
    EXPECT_TRUE(menu->menu()->actions()[0]->isChecked());
    EXPECT_FALSE(menu->menu()->actions()[2]->isChecked());
    menu->menu()->close();
}

TEST_F(SelectSoundModeMenuTest, NamesArePlainText) {
    build([](CorvaneModel& m) {
        auto p = std::make_shared<CustomEq>(*m.customEq[0]);
        p->name = QStringLiteral("<b>Rock</b> & Roll");
        m.customEq[0] = p;
        m.soundMode = m.getSoundMode(6);
    });
    const QString shown = menu->shownText();
    EXPECT_EQ(shown, vm->getSoundModeName(6));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("<b>Rock</b> & Roll"))) << shown.toStdString();
    click(menu);
    ASSERT_TRUE(menu->menu());
    // The menu escapes "&" so that it is shown, not taken as a shortcut mark.
    EXPECT_EQ(menu->menu()->actions()[6]->text(), QString(shown).replace(QStringLiteral("&"), QStringLiteral("&&")));
    menu->menu()->close();
}
