// The widgets that act when tapped, by keyboard alone: one round of Tab through a page reaches every one of
// them, each shows the focus mark and has a name assistive technology reads, and Space or Return on it does
// what a click does (the frame sent, the menu or dialog opened, the section reported).
#include <QAccessible>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include "l10n/app_localizations.h"
#include "platform/platform_kind.h"
#include "state/providers.h"
#include "view/about/about_app.h"
#include "view/common/link_label.h"
#include "view/common/my_switch.h"
#include "view/common/tap_button.h"
#include "view/diagnostic/diagnostic_screen.h"
#include "view/dialogs/custom_dialog.h"
#include "view/phone/bottom_bar.h"
#include "view/phone/eq_dialog.h"
#include "view/phone/select_sound_mode_menu.h"
#include "view/pombit/pombit_animation_widget.h"
#include "view/phone/phone_editor_fixture.h"
#include "view/shared/eq_mobile_card_title.h"
#include "view/shared/sound_mode_item.h"
#include "view/shared/switch_card.h"
#include "view/shell/title_bar.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"

namespace {
// Asks Qt's accessibility interface, as a screen reader does, instead of the widget's own text.
// Without an interface the result is empty, which the callers treat as a missing name.
QString spokenName(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

// One stop of a Tab round. The round is examined after it has ended, so the widget is held by a
// QPointer, which turns null if the widget is deleted in between.
struct Stop {
    QPointer<QWidget> widget;
    bool mark = false;
    QString name;
};
}  // namespace

// A test hosts its widgets, takes one tabRound() to check that they are reached, marked and named,
// and then uses press() to check what the keys do on single widgets.
class KeyboardButtonsTest : public PhoneEditorFixture {
protected:
    // Undoes a platform override even when an assertion ended the test early, so it cannot carry
    // over into the next test.
    void TearDown() override {
        resetPlatformKindForTesting();
        PhoneEditorFixture::TearDown();
    }
    // One round of the window's focus chain by Tab: each widget that took the focus, whether it showed the
    // focus mark then, and its accessible name.
    std::vector<Stop> tabRound() {
        std::vector<Stop> stops;
        QWidget* first = nullptr;
        // The round normally ends when the focus returns to its first stop or is lost; 400 bounds
        // the walk if neither happens.
        for (int i = 0; i < 400; ++i) {
            QWidget* at = QApplication::focusWidget();
            // Before anything has the focus, Tab is sent to the navigator so that the round can
            // start.
            QTest::keyClick(at ? at : &nav, Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            if (!f || f == first) break;
            // The first stop is the widget the first Tab reaches, not the one focused before it.
            // In a chain A, B, C with the focus on A, the stops are B, C, A, so the starting
            // widget is recorded as well.
            if (!first) first = f;
            auto* b = qobject_cast<TapButton*>(f);
            // The mark is read now, while the widget has the focus. A widget that is not a
            // TapButton counts as unmarked.
            stops.push_back({f, b && b->showsFocusMark(), spokenName(f)});
        }
        return stops;
    }
    // Every control is reached in the round, marked and named.
    void expectReached(const std::vector<Stop>& round, const std::vector<std::pair<const char*, QWidget*>>& controls) {
        for (const auto& [what, w] : controls) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(w);
            // A structured binding can be captured by its plain name only from C++20 on; the
            // init-capture also works before that.
            auto it = std::find_if(round.begin(), round.end(), [w = w](const Stop& s) { return s.widget == w; });
            ASSERT_NE(it, round.end()) << "Tab never reaches it";
            EXPECT_TRUE(it->mark) << "no focus mark";
            EXPECT_FALSE(it->name.isEmpty()) << "no accessible name";
        }
    }
    // Tabs to w and presses key on it.
    bool press(QWidget* w, Qt::Key key) {
        // Walks by Tab instead of calling setFocus(), so each press also shows that the widget can
        // be reached from wherever the focus was. No Tab is sent if the widget already has it.
        for (int i = 0; i < 400 && QApplication::focusWidget() != w; ++i) {
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at ? at : &nav, Qt::Key_Tab);
        }
        // Reporting failure by value lets the caller put the call in ASSERT_TRUE, which then stops
        // the test itself and not just this helper.
        if (QApplication::focusWidget() != w) return false;
        QTest::keyClick(w, key);
        settle();
        return true;
    }
    void leaveDialogs() {
        // Depth 1 is the page's own route, which must stay. Settling after each pop lets its
        // pending work run before the depth is read again.
        while (nav.depth() > 1) {
            nav.pop();
            settle();
        }
    }
};

TEST_F(KeyboardButtonsTest, PhoneBarSoundModesAndCardControls) {
    setPlatformKindForTesting(PlatformKind::android);  // the equaliser card shows its enlarge icon
    // Mode 5 starts disabled, so the key on its mark below has a change to show, from false to
    // true.
    makeDevice([](CorvaneModel& m) { m.soundModeEnable[5] = false; });
    auto* bar = hostWidget(new PhoneNavigationBar);
    bar->bind(*current(), NavigationSection::control, false, true);
    std::vector<NavigationSection> tapped;
    QObject::connect(bar, &PhoneNavigationBar::tapped, [&](NavigationSection s) { tapped.push_back(s); });
    auto* menu = hostWidget(new SelectSoundModeMenu(controlOf(services()), current()));
    auto* item = hostWidget(new SoundModeItem(*vm, services().primaryColor, QStringLiteral("Mode 5"), false, 5, 0, page));
    int expands = 0;
    auto* title = hostWidget(new MobileEqCardTitle(controlOf(services()), current(), {}, [&] { ++expands; }));
    std::vector<bool> switched;
    auto* card = hostWidget(new SwitchCard(QStringLiteral("Card"), false, [&](bool v) { switched.push_back(v); }, true, {}));
    auto* cardSwitch = card->findChild<MySwitch*>();
    // The card title holds a switch that is a TapButton too, so the enlarge icon is found as the
    // first TapButton that is not a switch.
    auto* expand = [&]() -> QWidget* {
        for (auto* b : title->findChildren<TapButton*>())
            if (!qobject_cast<MySwitch*>(b)) return b;
        return nullptr;
    }();

    // All the controls share one page, so a single round also shows that none of them traps the
    // focus: those after it would never be reached.
    const auto round = tabRound();
    expectReached(round, {{"Sound entry", bar->item(NavigationSection::control)},
                          {"Setting entry", bar->item(NavigationSection::settings)},
                          {"Update entry", bar->item(NavigationSection::firmwareUpdate)},
                          {"Diagnostic entry", bar->item(NavigationSection::diagnostic)},
                          {"sound-mode menu", menu},
                          {"sound-mode row", item},
                          {"enabled mark", item->enableMark()},
                          {"equaliser switch", title->findChild<MySwitch*>()},
                          {"enlarge icon", expand},
                          {"card switch", cardSwitch}});
    // expectReached() asks only that some name is there; these two checks ask for the right one.
    EXPECT_EQ(spokenName(bar->item(NavigationSection::settings)), AppLocalizations::of().phoneNavSetting());
    EXPECT_EQ(spokenName(item), QStringLiteral("Mode 5"));

    ASSERT_TRUE(press(bar->item(NavigationSection::settings), Qt::Key_Space));
    ASSERT_TRUE(press(bar->item(NavigationSection::diagnostic), Qt::Key_Return));
    // The whole list is compared, so an entry that reported twice for one key press would fail, as
    // would a wrong order.
    EXPECT_EQ(tapped, (std::vector{NavigationSection::settings, NavigationSection::diagnostic}));

    ASSERT_TRUE(press(menu, Qt::Key_Return));
    ASSERT_TRUE(menu->menu());
    EXPECT_TRUE(menu->menu()->isVisible());
    // An open popup takes the keyboard, so it is closed before the next keys are meant for the
    // page.
    menu->menu()->close();
    settle();

    ASSERT_TRUE(press(item, Qt::Key_Space));
    // The row was built for mode 5, and the payload is that id alone.
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{5});
    // Counted beforehand because the steps above may already have sent this request; the toggle
    // has to add at least one.
    const int enables = sent(EnmCommand::setSoundModeAdvancedRequest);
    ASSERT_TRUE(press(item->enableMark(), Qt::Key_Return));
    EXPECT_TRUE(current()->soundModeEnable[5]) << "the mark toggles the flag";
    EXPECT_GT(sent(EnmCommand::setSoundModeAdvancedRequest), enables);

    ASSERT_TRUE(press(expand, Qt::Key_Space));
    EXPECT_EQ(expands, 1);
    ASSERT_TRUE(press(cardSwitch, Qt::Key_Space));
    ASSERT_TRUE(press(cardSwitch, Qt::Key_Return));
    EXPECT_EQ(switched, (std::vector{true, true})) << "the owner keeps the value: each press asks for on";
}

TEST_F(KeyboardButtonsTest, LinkMascotWindowButtonsAndRenameIcon) {
    // Mode 6 is a custom mode, the kind whose row offers the rename icon.
    makeDevice([](CorvaneModel& m) { m.soundMode = m.getSoundMode(6); });
    int links = 0;
    auto* link = hostWidget(new LinkLabel(QStringLiteral("See the instructions"), MyTextStyles::displayLinkManualUrl(), [&] { ++links; }));
    auto* bar = hostWidget(new TitleBar);
    int clicks[3] = {0, 0, 0};
    // k serves both as the button kind and as the index into clicks, so slot 0 counts minimise and
    // slot 2 close. It is captured by value because the loop variable is gone when the handler
    // runs.
    for (int k = 0; k < 3; ++k)
        QObject::connect(bar->button(TitleBarButton::Kind(k)), &QAbstractButton::clicked, [&clicks, k] { ++clicks[k]; });
    // Both values are set before the mascot is built, so it starts out with them and does not
    // change during the round.
    services().state.pombitAppearance.update(true);
    services().state.pombitAnimation.update(false);
    auto* mascot = hostWidget(new PombitAnimationWidget(services().state));
    auto* custom = hostWidget(new SoundModeItem(*vm, services().primaryColor, QStringLiteral("Custom 1"), true, 6, 0, page));
    // Tab skips a hidden widget, so this check tells a wrongly prepared row apart from an icon
    // that cannot take the focus.
    ASSERT_FALSE(custom->renameIcon()->isHidden());

    const auto round = tabRound();
    expectReached(round, {{"link", link},
                          {"minimise", bar->button(TitleBarButton::Kind::minimize)},
                          {"maximise", bar->button(TitleBarButton::Kind::maximize)},
                          {"close", bar->button(TitleBarButton::Kind::close)},
                          {"mascot", mascot->tapArea()},
                          {"rename icon", custom->renameIcon()}});
    EXPECT_EQ(spokenName(link), QStringLiteral("See the instructions"));
    EXPECT_EQ(spokenName(bar->button(TitleBarButton::Kind::close)), QStringLiteral("Close"));

    ASSERT_TRUE(press(link, Qt::Key_Return));
    ASSERT_TRUE(press(link, Qt::Key_Space));
    EXPECT_EQ(links, 2);
    ASSERT_TRUE(press(bar->button(TitleBarButton::Kind::minimize), Qt::Key_Space));
    ASSERT_TRUE(press(bar->button(TitleBarButton::Kind::close), Qt::Key_Return));
    EXPECT_EQ(clicks[0], 1);
    // Maximise is never pressed; its zero shows that a key acts only on the focused button.
    EXPECT_EQ(clicks[1], 0);
    EXPECT_EQ(clicks[2], 1);
    // Starting from another section makes the later value of settings attributable to the mascot.
    services().state.navigation.set(NavigationSection::control);
    ASSERT_TRUE(press(mascot->tapArea(), Qt::Key_Space));
    EXPECT_EQ(services().state.navigation.value(), NavigationSection::settings) << "the mascot opens About";
    const int depth = nav.depth();
    ASSERT_TRUE(press(custom->renameIcon(), Qt::Key_Return));
    EXPECT_EQ(nav.depth(), depth + 1) << "the rename dialog opens";
    leaveDialogs();
    // Puts the section back, so that the settings value set through the mascot does not stay
    // behind in the state.
    services().state.navigation.set(NavigationSection::control);
}

TEST_F(KeyboardButtonsTest, DialogsRowsKeepTheFocusTheyChose) {
    makeDevice();
    std::optional<int> slot;
    // Tells a callback that came without a slot from one that never came; slot is empty in both
    // cases.
    bool answered = false;
    CustomDialog::show(controlOf(services()), page, [&](std::optional<int> s) {
        answered = true;
        slot = s;
    });
    settle();
    auto* dialog = topAs<CustomDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->rowCount(), 3);
    const auto round = tabRound();
    expectReached(round, {{"row 0", dialog->row(0)}, {"row 1", dialog->row(1)}, {"row 2", dialog->row(2)}});
    ASSERT_TRUE(press(dialog->row(2), Qt::Key_Space));
    // Choosing a row rebuilds it, so the row is asked for again after the press instead of being
    // held in a pointer from before.
    EXPECT_EQ(QApplication::focusWidget(), dialog->row(2)) << "the rebuilt row keeps the focus";
    EXPECT_TRUE(static_cast<TapButton*>(dialog->row(2))->showsFocusMark());
    ASSERT_TRUE(press(dialog->registerButton(), Qt::Key_Space));
    EXPECT_TRUE(answered);
    EXPECT_EQ(slot, 2);
    // Clears whatever is still above the page, so the equaliser dialog opens directly over it and
    // a final depth of 1 means that this dialog has closed.
    leaveDialogs();

    showEqDialog(controlOf(services()), services().primaryColor, page);
    settle();
    auto* eq = topAs<EqDialog>();
    ASSERT_TRUE(eq);
    QWidget* ret = eq->returnButton();
    ASSERT_TRUE(qobject_cast<TapButton*>(ret));
    EXPECT_EQ(spokenName(ret), AppLocalizations::of().eqDialogReturn());
    // A switch that is not found fails here too, since spokenName() returns an empty string when
    // there is no interface to ask.
    EXPECT_FALSE(spokenName(eq->layer()->findChild<QWidget*>(QStringLiteral("eqDialogSwitch"))).isEmpty());
    // This part checks only what the key does, so the focus is set directly, with the reason that
    // a real Tab would give.
    ret->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ret, Qt::Key_Space);
    settle();
    EXPECT_EQ(nav.depth(), 1) << "the return image closes the dialog";
}

// Tab into a scrolling list from outside it brings the button it reaches into view.
TEST_F(KeyboardButtonsTest, ABackTabIntoAScrolledListShowsItsLastButton) {
    auto* area = hostWidget(new QScrollArea);
    // The height has to be too small for the twelve links, so that with the scroll bar at 0 the
    // last one starts out of view.
    area->setFixedHeight(120);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    std::vector<LinkLabel*> links;
    for (int i = 0; i < 12; ++i) {
        links.push_back(new LinkLabel(QStringLiteral("Link %1").arg(i), MyTextStyles::displayLinkManualUrl(), [] {}));
        column->addWidget(links.back());
    }
    area->setWidget(list);
    area->setWidgetResizable(true);
    settle();
    ASSERT_EQ(area->verticalScrollBar()->value(), 0);
    // Added to the page after the area, this link follows it in the focus chain, so a back tab
    // from here enters the list at its last link.
    auto* after = hostWidget(new LinkLabel(QStringLiteral("After"), MyTextStyles::displayLinkManualUrl(), [] {}));
    after->setFocus(Qt::TabFocusReason);
    QTest::keyClick(after, Qt::Key_Backtab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), links.back());
    // The link lies inside the scrolled widget, so its corner is mapped through global coordinates
    // into the viewport. contains() then requires the whole link to be visible, not just an edge
    // of it.
    const QRect shown(area->viewport()->mapFromGlobal(links.back()->mapToGlobal(QPoint())), links.back()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the focused link is scrolled into view";
}

TEST_F(KeyboardButtonsTest, AboutAndDiagnosticPages) {
    makeDevice();
    diagnosticProvider().set(false);
    auto* about = hostWidget(new AboutApp(aboutOf(services())));
    auto* nameValue = about->findChild<QWidget*>(QStringLiteral("appNameValue"));
    auto* language = about->findChild<QWidget*>(QStringLiteral("languageHeader"));
    expectReached(tabRound(), {{"app name", nameValue},
                               {"language", language},
                               {"notice", about->findChild<QWidget*>(QStringLiteral("noticeRow"))},
                               {"licence", about->findChild<QWidget*>(QStringLiteral("eulaRow"))},
                               {"privacy", about->findChild<QWidget*>(QStringLiteral("privacyPolicyRow"))},
                               {"init app", about->findChild<QWidget*>(QStringLiteral("initAppRow"))}});
    ASSERT_TRUE(press(nameValue, Qt::Key_Space));
    EXPECT_EQ(about->tapCount(), 1);
    ASSERT_TRUE(press(language, Qt::Key_Return));
    EXPECT_TRUE(about->languagePanelExpanded());
    // The rows were rebuilt: the new header has the focus and its mark, and the choices come next.
    QWidget* header = about->findChild<QWidget*>(QStringLiteral("languageHeader"));
    EXPECT_EQ(QApplication::focusWidget(), header);
    ASSERT_TRUE(qobject_cast<TapButton*>(header));
    EXPECT_TRUE(static_cast<TapButton*>(header)->showsFocusMark());
    QWidget* english = about->findChild<QWidget*>(QStringLiteral("language_en"));
    // The language choices appear only once the panel is open, so they need a second round.
    expectReached(tabRound(), {{"English", english}, {"Japanese", about->findChild<QWidget*>(QStringLiteral("language_ja"))}});
    // The About page is removed first, so that the next round walks the diagnostic page without
    // the About rows.
    delete about;

    auto* diagnostic = hostWidget(new DiagnosticScreen(services()));
    TapButton* lamp = nullptr;
    // The panel header is recognised by its Japanese accessible name, so this lookup depends on
    // that wording. If nothing matches, lamp stays null and expectReached() fails on it.
    for (auto* b : diagnostic->findChildren<TapButton*>())
        if (spokenName(b) == QStringLiteral("ネックスピーカー LED色調整")) lamp = b;
    expectReached(tabRound(), {{"lamp panel header", lamp}});
    // Counted just before the key, because building the screen may already have read the colours.
    // The exact increase of one also rules out a double read.
    const int reads = sent(EnmCommand::getPrimaryColorRequest);
    ASSERT_TRUE(press(lamp, Qt::Key_Space));
    EXPECT_EQ(sent(EnmCommand::getPrimaryColorRequest), reads + 1) << "opening re-reads the lamp colours";
}
