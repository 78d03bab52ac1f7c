// The settings list through the real view-model and virtual transmitters: its rows by connection, model and
// feature gates, what each control sends (once per rounded change, never on a record change), the value
// texts, the pane rules, the route pushes and the record listener.
#include "view/settings/settings_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>

#include "model/device_settings.h"
#include "state/theme/look.h"
#include "view/common/my_switch_list_tile.h"
#include "view/settings/setting_screen.h"
#include "view/settings/settings_widgets.h"

namespace {

// Drives a real settings screen by row name: the helpers find a row's value text or slider and
// toggle its panel, and the tests compare the controls with the record and with the requests the
// virtual transmitter received.
class SettingScreenTest : public SettingsFixture {
protected:
    // Tall enough that every row, open panels included, lies inside the window.
    SettingScreen* show() {
        return host_(new SettingScreen({services().vm, services().state}, services().primaryColor, services().firmware),
                     QSize(1024, 1800));
    }
    static QWidget* child(QWidget* row, const char* name) { return row ? row->findChild<QWidget*>(name) : nullptr; }
    // A missing row or label gives an empty text, so a comparison fails and nothing crashes. The
    // audio delay's value is a FittedTextLabel and is read with findChild instead.
    static QString valueText(QWidget* row) {
        auto* l = row ? row->findChild<QLabel*>(QStringLiteral("value")) : nullptr;
        return l ? l->text() : QString();
    }
    // Taps the header, so it toggles: on an open panel the same call closes it. A failed assertion
    // leaves this helper only; the calling test goes on.
    static void open(SettingScreen* s, const char* panel) {
        auto* p = qobject_cast<SettingsExpansionPanel*>(s->row(panel));
        ASSERT_TRUE(p) << panel;
        static_cast<TapArea*>(p->header())->tap();
    }
    // Most panels hold one control named "slider". The audio delay and lamp panels hold several,
    // so their tests pass the name.
    static MySlider* slider(SettingScreen* s, const char* panel, const char* name = "slider") {
        auto* p = s->row(panel);
        return p ? p->findChild<MySlider*>(name) : nullptr;
    }
};

// These rows come first in every case, whatever the model and connection.
const QStringList kActionRows{"banner", "section.action", "nav.registerDevice", "nav.useAnotherDevice",
                              "nav.pairingGuidance", "divider"};

TEST_F(SettingScreenTest, RowsFollowConnectionModelAndFeatureGates) {
    struct Case {
        const char* what;
        Model model;
        std::function<void(CorvaneModel&)> edit;
        QStringList system;  // between the System title and the Help section
        QStringList help;
    };
    // "nav.productInfo" belongs to the connected list only; the two unconnected cases leave it
    // out.
    const QStringList helpConnected{"section.help", "nav.helpWebsite", "nav.productInfo", "nav.aboutApp", "end"};
    const QStringList vrm40Tail{"panel.audioDelay", "divider", "section.connect", "switch.btAutoConnect",
                                "panel.preferredChat", "divider", "section.hdmi", "switch.hdmiControl"};
    // A transmitter that is merely `connected`, or one whose neck speaker is not linked, gets no
    // System rows. Models differ in kind as well: the TK-VRM20 has an auto-off switch, the
    // TK-VRM40 a duration panel. Transmitter version "560" takes away the notification volume and
    // nothing else.
    const std::vector<Case> cases{
        {"not connected", Model::tkvrm40, [](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::connected; },
         {}, {"section.help", "nav.helpWebsite", "nav.aboutApp", "end"}},
        {"neck speaker not linked", Model::tkvrm20, [](CorvaneModel& m) { m.neckspeakerConnected = false; },
         {}, {"section.help", "nav.helpWebsite", "nav.aboutApp", "end"}},
        {"TK-VRM20", Model::tkvrm20, {}, {"switch.autoOff", "switch.lighting"}, helpConnected},
        {"TK-VRM20X Lumenfall", Model::tkvrm20x, [](CorvaneModel& m) { m.region = Region::lumenfall; },
         {"switch.autoOff", "switch.lighting", "switch.startupSound", "panel.notificationVolume", "panel.indicatorLamp"},
         helpConnected},
        {"TK-VRM40", Model::tkvrm40, {},
         QStringList{"panel.autoOffDuration", "switch.lighting", "switch.selectorIndication", "panel.notificationVolume"} + vrm40Tail,
         helpConnected},
        {"TK-VRM40 below the notification-volume version", Model::tkvrm40,
         [](CorvaneModel& m) { m.txNxpVersion = QStringLiteral("560"); },
         QStringList{"panel.autoOffDuration", "switch.lighting", "switch.selectorIndication"} + vrm40Tail, helpConnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The id comes from the model, so cases of the same model register under the same id.
        addDevice(QStringLiteral("DEV-%1").arg(int(c.model)), c.model, c.edit);
        auto* s = show();
        QStringList expected = kActionRows;
        // The System title and its closing divider appear together with the rows between them, or
        // not at all. For the TK-VRM20 that is 6 action rows, the title, 2 switches, the divider
        // and 5 help rows, 15 in all; unconnected it is 6 + 4 = 10.
        if (!c.system.isEmpty()) expected += QStringList{"section.system"} + c.system + QStringList{"divider"};
        expected += c.help;
        EXPECT_EQ(s->rowNames(), expected);
    }
}

TEST_F(SettingScreenTest, ARecordChangeMovesTheControlsAndSendsNothing) {
    auto d = addDevice(QStringLiteral("VRM40"), Model::tkvrm40);
    auto* s = show();
    // Taken before the change, so that an equal count afterwards proves the rows were not rebuilt.
    const int builds = s->buildCount();
    // The values change in the record, as a device report would change them, without touching a
    // control.
    deviceChanges([](CorvaneModel& m) {
        m.lighting = false;
        m.autoOffDuration = 15;
        m.opSoundLevel = 2;
        m.usbAudioDelay = 40;
        m.tvAudioDelay = 150;
        m.cecOnOff = false;
        m.chatSelectorSetting = ChatSelector::bluetooth;
    });
    EXPECT_EQ(s->buildCount(), builds) << "values change in place";
    EXPECT_FALSE(static_cast<MySwitchListTile*>(s->row("switch.lighting"))->value());
    EXPECT_FALSE(static_cast<MySwitchListTile*>(s->row("switch.hdmiControl"))->value());
    EXPECT_EQ(slider(s, "panel.autoOffDuration")->value(), 15);
    EXPECT_EQ(slider(s, "panel.notificationVolume")->value(), 2);
    EXPECT_EQ(slider(s, "panel.audioDelay", "delayUSB")->value(), 40);
    EXPECT_EQ(valueText(s->row("panel.autoOffDuration")), "ON(15 min)");
    EXPECT_EQ(valueText(s->row("panel.preferredChat")), "Bluetooth");
    // Setting a slider or switch from the record must not count as a user's change, or the device
    // would get its own value back. The list covers requests of every kind, not just those for the
    // values above.
    EXPECT_TRUE(d.dev->requests().empty()) << "no echo of a reported value";
}

TEST_F(SettingScreenTest, EachControlSendsOncePerChangeOfItsRoundedValue) {
    // Each start value differs from the first step dragged to below, so that step counts as a
    // change.
    auto d = addDevice(QStringLiteral("VRM40"), Model::tkvrm40, [](CorvaneModel& m) {
        m.autoOffDuration = 5;
        m.usbAudioDelay = 0;
        m.opSoundLevel = 4;
    });
    auto* s = show();
    // The three panels are opened first so that their sliders can be dragged.
    open(s, "panel.autoOffDuration");
    open(s, "panel.audioDelay");
    open(s, "panel.notificationVolume");
    // Opening a panel may send requests of its own, as the lamp panel does, so counting starts
    // after it.
    d.dev->clearRecord();

    drag(slider(s, "panel.autoOffDuration"), {10, 10, 10, 15});
    EXPECT_EQ(vm().state()->autoOffDuration, 15);
    EXPECT_EQ(d.count(EnmCommand::setAutoPowerOffRequest), 2) << "10, then 15; the end sends nothing new";

    // From 0 the steps to 10 and to 20 are two changes; the repeated 20 sends nothing.
    drag(slider(s, "panel.audioDelay", "delayUSB"), {10, 20, 20});
    EXPECT_EQ(vm().state()->usbAudioDelay, 20);
    EXPECT_EQ(d.count(EnmCommand::setAudioDelayRequest), 2);

    // From 4 to 3 is one change, and the second 3 adds none.
    drag(slider(s, "panel.notificationVolume"), {3, 3});
    EXPECT_EQ(vm().state()->opSoundLevel, 3);
    EXPECT_EQ(d.count(EnmCommand::setOPSoundLevelRequest), 1);

    click(s->row("switch.lighting"));
    EXPECT_FALSE(vm().state()->lighting);
    EXPECT_EQ(d.count(EnmCommand::setLightingRequest), 1);
    // The record is not cleared between the controls; each count is for its own command, so the
    // clicks do not disturb one another.
    click(s->row("switch.btAutoConnect"));
    EXPECT_EQ(d.count(EnmCommand::setBtAutoConnectRequest), 1);
    click(s->row("switch.hdmiControl"));
    EXPECT_EQ(d.count(EnmCommand::setHdmiControlRequest), 1);
    click(s->row("switch.selectorIndication"));
    EXPECT_EQ(d.count(EnmCommand::setPowerOnSpeakSelNameRequest), 1);
}

// The page by keyboard alone: Tab reaches every row that acts, the row shows the focus mark, Space and Return
// act as a click does (the request sent once), and the rows are named for accessibility.
TEST_F(SettingScreenTest, RowsAreReachedByTabAndActOnSpaceAndReturn) {
    auto d = addDevice(QStringLiteral("VRM40"), Model::tkvrm40);
    auto* s = show();
    nav->activateWindow();
    // Qt reports a focus widget only while a window of the application is active, and tabTo
    // depends on that report.
    QApplication::setActiveWindow(nav.get());
    // Tab until the row has focus; false when a whole round of the focus chain passed without it.
    auto tabTo = [&](QWidget* row) {
        // The limit of 200 steps ends the search when the row is not in the focus chain; otherwise
        // Tab would go round without end.
        for (int i = 0; i < 200 && QApplication::focusWidget() != row; ++i) {
            // Before anything has focus the key goes to the window itself, which starts the chain.
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at ? at : nav.get(), Qt::Key_Tab);
        }
        return QApplication::focusWidget() == row;
    };
    auto* lighting = static_cast<MySwitchListTile*>(s->row("switch.lighting"));
    ASSERT_TRUE(lighting);
    EXPECT_FALSE(lighting->showsFocusMark());
    ASSERT_TRUE(tabTo(lighting));
    EXPECT_TRUE(lighting->showsFocusMark());
    EXPECT_EQ(lighting->accessibleName(), AppLocalizations::of().settingsLightingSettings());
    // Read first, so the checks hold whichever way the switch starts.
    const bool before = vm().state()->lighting;
    QTest::keyClick(lighting, Qt::Key_Space);
    EXPECT_EQ(vm().state()->lighting, !before);
    EXPECT_EQ(d.count(EnmCommand::setLightingRequest), 1);
    // The request carries the new value as one byte: a switch that was on sends 0, one that was
    // off sends 1.
    EXPECT_EQ(d.last(EnmCommand::setLightingRequest), std::vector<uint8_t>{uint8_t(before ? 0 : 1)});

    auto* hdmi = s->row("switch.hdmiControl");
    ASSERT_TRUE(tabTo(hdmi));
    QTest::keyClick(hdmi, Qt::Key_Return);
    EXPECT_EQ(d.count(EnmCommand::setHdmiControlRequest), 1);

    // A panel header opens on Space; a mouse click leaves no focus mark.
    auto* panel = qobject_cast<SettingsExpansionPanel*>(s->row("panel.notificationVolume"));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(tabTo(panel->header()));
    // Having focus is not enough to open the panel; that takes the key.
    EXPECT_FALSE(panel->isOpen());
    QTest::keyClick(panel->header(), Qt::Key_Space);
    EXPECT_TRUE(panel->isOpen());
    // The click also switches the lighting a second time, hence the count of 2 below.
    click(lighting);
    EXPECT_FALSE(lighting->showsFocusMark());
    EXPECT_EQ(d.count(EnmCommand::setLightingRequest), 2);

    // A value's choice lines: each named by its choice's text, reached by Tab once the panel is open, and
    // Return on one sends it.
    auto* chat = qobject_cast<SettingsExpansionPanel*>(s->row("panel.preferredChat"));
    ASSERT_TRUE(chat);
    ASSERT_TRUE(tabTo(chat->header()));
    QTest::keyClick(chat->header(), Qt::Key_Space);
    ASSERT_TRUE(chat->isOpen());
    // Takes the tap areas whose object name starts with "chat.", which leaves out the panel's
    // header.
    const QList<TapArea*> lines = chat->findChildren<TapArea*>(QRegularExpression(QStringLiteral("^chat\\.")));
    ASSERT_FALSE(lines.isEmpty());
    for (TapArea* line : lines) {
        // The name is compared with the text on the line itself, so the check needs no list of
        // choices and holds in any language.
        const QLabel* text = line->findChild<QLabel*>();
        ASSERT_TRUE(text);
        EXPECT_EQ(line->accessibleName(), text->text()) << line->objectName().toStdString();
    }
    // The line to press must not be the current choice, so that there is a change to send.
    TapArea* other = nullptr;
    // isVisibleTo looks at the mark relative to its line, whatever the state of the panel around
    // it. With several unselected lines the last one is kept.
    for (TapArea* line : lines)
        if (line->findChild<QWidget*>(QStringLiteral("unselectedMark"))->isVisibleTo(line)) other = line;
    ASSERT_TRUE(other);
    ASSERT_TRUE(tabTo(other));
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(d.count(EnmCommand::setChatSelectorRequest), 1);
}

TEST_F(SettingScreenTest, LampSlidersAreMirroredAndSendTheirLedIndex) {
    // Only the pair at index 1 differs from 2 and 2, so reading the wrong index would show 2 on
    // both sliders.
    auto d = addDevice(QStringLiteral("VRM20X"), Model::tkvrm20x, [](CorvaneModel& m) {
        m.region = Region::lumenfall;
        m.ledIndex = 1;
        m.primaryColorSettings = {{2, 2}, {1, 3}, {2, 2}, {2, 2}};
    });
    auto* s = show();
    ASSERT_TRUE(s->row("panel.indicatorLamp"));
    open(s, "panel.indicatorLamp");
    EXPECT_EQ(d.count(EnmCommand::getPrimaryColorRequest), 1) << "opening re-reads the lamp colours";
    // The object names tell the lamp and the variables the place on screen: the right lamp's
    // slider stands left of the picture.
    auto* leftOfPicture = slider(s, "panel.indicatorLamp", "lampRight");
    auto* rightOfPicture = slider(s, "panel.indicatorLamp", "lampLeft");
    EXPECT_EQ(leftOfPicture->value(), 3) << "the right lamp's level";
    EXPECT_EQ(rightOfPicture->value(), 1) << "the left lamp's level";
    EXPECT_LT(leftOfPicture->x(), s->row("panel.indicatorLamp")->findChild<QWidget*>("neckspeakerPicture")->x());

    // The right lamp is the second number of a pair, so {1, 3} becomes {1, 4} and the left lamp
    // keeps its 1.
    drag(leftOfPicture, {4});
    EXPECT_EQ(vm().state()->primaryColorSettings[1][1], 4);
    EXPECT_EQ(vm().state()->primaryColorSettings[1][0], 1);
    EXPECT_EQ(d.count(EnmCommand::setPrimaryColorRequest), 1);
    // The index sits at byte 6 of the request; at() throws if the request is shorter than that.
    EXPECT_EQ(d.last(EnmCommand::setPrimaryColorRequest).at(6), 1) << "LED index 1";
}

TEST_F(SettingScreenTest, ValueTexts) {
    // Both languages are passed in directly, so the current locale stays untouched.
    const auto& en = appLocalizationsFor(QStringLiteral("en"));
    const auto& ja = appLocalizationsFor(QStringLiteral("ja"));
    struct Duration {
        double minutes;
        const char* en;
        const char* ja;
    };
    // Minutes round to the nearest 5 with halves going up, and 0 reads OFF: 2.4 becomes 0, 2.5
    // becomes 5, 17.5 becomes 20.
    for (const Duration& c : std::vector<Duration>{{0, "OFF", "OFF"}, {2.4, "OFF", "OFF"}, {2.5, "ON(5 min)", "ON(5分)"},
                                                   {10, "ON(10 min)", "ON(10分)"}, {17.5, "ON(20 min)", "ON(20分)"},
                                                   // Beyond the slider: its nearest value.
                                                   {25, "ON(20 min)", "ON(20分)"}, {255, "ON(20 min)", "ON(20分)"}}) {
        EXPECT_EQ(SettingScreen::autoOffDurationText(c.minutes, en), QString::fromUtf8(c.en)) << c.minutes;
        EXPECT_EQ(SettingScreen::autoOffDurationText(c.minutes, ja), QString::fromUtf8(c.ja)) << c.minutes;
    }
    EXPECT_EQ(SettingScreen::notificationVolumeText(0), "OFF");
    // A half rounds up here as well, from 2.5 to 3.
    EXPECT_EQ(SettingScreen::notificationVolumeText(2.5), "3");
    EXPECT_EQ(SettingScreen::notificationVolumeText(4), "4");
    EXPECT_EQ(SettingScreen::audioDelaySummary(40, 0, 150), "USB 40 ms : HDMI 0 ms : TV 150 ms");
    // Delays go to the nearest 10 ms with halves up: 44 gives 40, 5 gives 10 and 145 gives 150.
    EXPECT_EQ(SettingScreen::audioDelaySummary(44, 5, 145), "USB 40 ms : HDMI 10 ms : TV 150 ms");
    EXPECT_EQ(SettingScreen::audioDelayText(25), "30 ms");
    EXPECT_EQ(SettingScreen::audioDelayText(260), "150 ms");
    // Each of the three is limited to 150 on its own: 260, 255 and 151 all end there.
    EXPECT_EQ(SettingScreen::audioDelaySummary(260, 255, 151), "USB 150 ms : HDMI 150 ms : TV 150 ms");
    EXPECT_EQ(SettingScreen::notificationVolumeText(200), "4");

    // On the list: a level of 0 shows OFF; no chat selector shows "Bluetooth" with neither row marked.
    addDevice(QStringLiteral("VRM40"), Model::tkvrm40, [](CorvaneModel& m) {
        m.opSoundLevel = 0;
        m.chatSelectorSetting = ChatSelector::none;
        m.usbAudioDelay = 40;
        m.tvAudioDelay = 150;
    });
    auto* s = show();
    EXPECT_EQ(valueText(s->row("panel.notificationVolume")), "OFF");
    // The text says OFF while the thumb stands at 3. A level above the range behaves differently:
    // 200 puts the thumb at the top value, 4.
    EXPECT_EQ(slider(s, "panel.notificationVolume")->shownValue(), 3) << "out of range shows the middle";
    EXPECT_EQ(s->row("panel.audioDelay")->findChild<FittedTextLabel*>("value")->text(),
              "USB 40 ms : HDMI 0 ms : TV 150 ms");
    auto* chat = s->row("panel.preferredChat");
    EXPECT_EQ(valueText(chat), "Bluetooth");
    // isHidden asks whether the mark itself was hidden. isVisible would be false anyway while the
    // panel is closed and would prove nothing.
    for (auto* mark : chat->findChildren<QWidget*>("selectedMark")) EXPECT_TRUE(mark->isHidden());
}

// A value a setting's choices do not hold, kept as the device gave it, shows as the choice of its request byte
// or, with none, as its number; never as nothing.
TEST_F(SettingScreenTest, AValueOutsideTheChoicesShowsAsTheDeviceGaveIt) {
    // The third field names the localised text to show. The expected texts below call the
    // functions of the same names, so 30 must read as homeLumenfallThemeHint().
    static constexpr DeviceChoice choices[] = {{5, "five", "controlChatSourceUsbChat"},
                                               {10, "ten", "controlChatSourceBluetooth"},
                                               {30, "thirty", "homeLumenfallThemeHint"}};
    static constexpr DeviceValue standby{.key = "standby",
                                         .get = &device_settings::fieldValue<&CorvaneModel::autoOffDuration>,
                                         .set = &device_settings::setFieldValue<&CorvaneModel::autoOffDuration>,
                                         .statusId = 0x8D,
                                         .initialByte = device_settings::firstFreeInitialByte(),
                                         .choices = choices};
    // No device is registered in this test; the values go straight to choiceText.
    const AppLocalizations& t = AppLocalizations::of();
    struct Case {
        int value;
        QString text;
    } cases[] = {{5, t.controlChatSourceUsbChat()}, {10, t.controlChatSourceBluetooth()}, {30, t.homeLumenfallThemeHint()},
                 {7, "7"}, {0, "0"}, {255, "255"}};
    // 7, 0 and 255 match no choice and show as their digits. Zero is the case to watch: it must
    // read "0" and not an empty text.
    for (const Case& c : cases) EXPECT_EQ(SettingScreen::choiceText(standby, c.value), c.text) << c.value;
    // The preferred chat's "none" goes as Bluetooth's byte and shows as it.
    EXPECT_EQ(SettingScreen::choiceText(device_settings::chatSelectorSetting, int(ChatSelector::none)),
              SettingScreen::choiceText(device_settings::chatSelectorSetting, int(ChatSelector::bluetooth)));
}

// Device values beyond a slider's range show its nearest value in the text and the thumb alike; the record
// keeps what the device said and nothing is sent for it.
TEST_F(SettingScreenTest, OutOfRangeDeviceValuesShowTheNearestValueOfTheirSlider) {
    // Every value here lies above its slider's top: 255 over 20 minutes, 200 over level 4, 260 and
    // 255 over 150 ms.
    auto d = addDevice(QStringLiteral("VRM40"), Model::tkvrm40, [](CorvaneModel& m) {
        m.autoOffDuration = 255;
        m.autoOff = true;
        m.opSoundLevel = 200;
        m.usbAudioDelay = 260;
        m.hdmiAudioDelay = 255;
    });
    auto* s = show();
    open(s, "panel.autoOffDuration");
    open(s, "panel.notificationVolume");
    open(s, "panel.audioDelay");
    EXPECT_EQ(valueText(s->row("panel.autoOffDuration")), "ON(20 min)");
    // shownValue is where the thumb stands, here 20, while the record checked below still holds
    // 255.
    EXPECT_EQ(slider(s, "panel.autoOffDuration")->shownValue(), 20);
    EXPECT_EQ(valueText(s->row("panel.notificationVolume")), "4");
    EXPECT_EQ(slider(s, "panel.notificationVolume")->shownValue(), 4);
    auto* delay = s->row("panel.audioDelay");
    // The TV delay was not set above and reads 0 ms.
    EXPECT_EQ(delay->findChild<FittedTextLabel*>("value")->text(), "USB 150 ms : HDMI 150 ms : TV 0 ms");
    EXPECT_EQ(delay->findChild<MySlider*>("delayUSB")->shownValue(), 150);
    EXPECT_EQ(delay->findChild<MySlider*>("delayHDMI")->shownValue(), 150);
    // Goes through all labels of the panel, so a raw number next to a slider would be caught as
    // well as one in the header.
    for (auto* value : delay->findChildren<QLabel*>())
        EXPECT_FALSE(value->text().contains(QStringLiteral("260")) || value->text().contains(QStringLiteral("255")));
    EXPECT_EQ(vm().state()->autoOffDuration, 255);
    EXPECT_EQ(vm().state()->usbAudioDelay, 260);
    // The panels were opened above, so their sliders exist. Limiting 255 to 20 for display must
    // not count as a change, or the device's setting would be overwritten just by looking at it.
    EXPECT_EQ(d.count(EnmCommand::setAutoPowerOffRequest), 0);
    EXPECT_EQ(d.count(EnmCommand::setAudioDelayRequest), 0);
    EXPECT_EQ(d.count(EnmCommand::setOPSoundLevelRequest), 0);
}

TEST_F(SettingScreenTest, SwitchesAndPanelsBringBackTheHintSlidersAndChatChoicesDoNot) {
    auto d = addDevice(QStringLiteral("VRM40"), Model::tkvrm40);
    auto* s = show();
    // The provider holds which pane is shown beside the list; `init` is the one with the hint.
    auto& pane = settingSubDisplayProvider();
    struct Action {
        const char* what;
        std::function<void()> run;
        SettingSubDisplay after;
    };
    // The order matters because the actions share one screen: "close panel" taps the header that
    // "open panel" opened, and the chat choice needs the chat panel open.
    const std::vector<Action> actions{
        {"switch", [&] { click(s->row("switch.lighting")); }, SettingSubDisplay::init},
        {"open panel", [&] { open(s, "panel.notificationVolume"); }, SettingSubDisplay::init},
        {"close panel", [&] { open(s, "panel.notificationVolume"); }, SettingSubDisplay::init},
        {"open chat panel", [&] { open(s, "panel.preferredChat"); }, SettingSubDisplay::init},
        {"chat choice", [&] {
             // Taps the line itself; unlike the header tap before it, this leaves the pane on the
             // help website.
             static_cast<TapArea*>(s->row("panel.preferredChat")->findChild<QWidget*>("chat.bluetooth"))->tap();
             EXPECT_TRUE(s->row("panel.preferredChat")->findChild<QWidget*>("chat.bluetooth")->isVisible())
                 << "a choice leaves the panel open";
         }, SettingSubDisplay::helpWebsite},
        {"slider", [&] { open(s, "panel.autoOffDuration"); pane.set(SettingSubDisplay::helpWebsite);
                         // Opening the panel has just brought back the hint, so the pane was set
                         // again above and the drag alone is measured.
                         drag(slider(s, "panel.autoOffDuration"), {10}); }, SettingSubDisplay::helpWebsite},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.what);
        // Every action starts from the help website, so `init` afterwards can come only from the
        // action.
        pane.set(SettingSubDisplay::helpWebsite);
        a.run();
        EXPECT_EQ(pane.value(), a.after);
    }
    EXPECT_EQ(vm().state()->chatSelectorSetting, ChatSelector::bluetooth);
    // One choice was made, and opening its panel added no request.
    EXPECT_EQ(d.count(EnmCommand::setChatSelectorRequest), 1);
    // The slider action left its panel open, while the notification volume was opened and closed
    // again.
    EXPECT_TRUE(s->autoOffDurationOpen());
    EXPECT_FALSE(s->notificationVolumeOpen());
}

TEST_F(SettingScreenTest, NavigationRowsOpenPanesOnTheDesktopAndRoutesInThePhoneLayout) {
    addDevice(QStringLiteral("VRM20"), Model::tkvrm20);
    struct Row {
        const char* row;
        const char* route;  // the page the phone layout opens
        SettingSubDisplay pane;  // the desktop pane afterwards
        bool desktopPushes;
    };
    const std::vector<Row> rows{
        {"nav.registerDevice", "AddDeviceTopScreen", SettingSubDisplay::init, true},
        {"nav.useAnotherDevice", "SelectDeviceScreen", SettingSubDisplay::selectDevice, false},
        {"nav.pairingGuidance", "PairingGuidanceTopScreen", SettingSubDisplay::init, true},
        {"nav.helpWebsite", "HelpWebsiteScreen", SettingSubDisplay::helpWebsite, false},
        {"nav.productInfo", "ProductInfoScreen", SettingSubDisplay::productInfo, false},
        {"nav.aboutApp", "AboutAppScreen", SettingSubDisplay::aboutApp, false},
    };
    // All rows run in the desktop layout first, then in the phone layout.
    for (bool phone : {false, true}) {
        SizeExtension::setWindowSize(phone ? QSizeF(600, 900) : QSizeF(1024, 768));
        // A width of 600 must count as a phone and 1024 must not; without that the expectations
        // below would be for the wrong layout.
        ASSERT_EQ(look().isPhoneScreen(), phone);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.row) + (phone ? " phone" : " desktop"));
            // A known start: a phone tap on a row that leaves the pane alone must end on aboutApp
            // again.
            settingSubDisplayProvider().set(SettingSubDisplay::aboutApp);
            // A row before this one may have pushed a page, so each row gets a screen of its own.
            auto* s = show();
            static_cast<TapArea*>(s->row(r.row))->tap();
            // Registering a device and the pairing guidance open a page in both layouts, and both
            // also set the pane back to the hint.
            if (phone || r.desktopPushes) {
                EXPECT_EQ(topPage(), r.route);
                if (r.desktopPushes) EXPECT_EQ(settingSubDisplayProvider().value(), SettingSubDisplay::init);
                else EXPECT_EQ(settingSubDisplayProvider().value(), SettingSubDisplay::aboutApp);
            } else {
                // No page was pushed: the list is still on top, the pane beside it changed and the
                // row is marked as selected.
                EXPECT_EQ(topPage(), "SettingScreen");
                EXPECT_EQ(settingSubDisplayProvider().value(), r.pane);
                EXPECT_TRUE(static_cast<SettingsNavigationRow*>(s->row(r.row))->isSelected());
            }
            // A global flag that would outlive the row, so it is cleared before the next one
            // starts.
            globalState().pairingGuidanceOpen = false;
        }
        // The phone layout never shows a row selected.
        settingSubDisplayProvider().set(SettingSubDisplay::helpWebsite);
        // The pane value is the same in both layouts, so the layout alone decides whether the row
        // shows as selected.
        auto* s = show();
        EXPECT_EQ(static_cast<SettingsNavigationRow*>(s->row("nav.helpWebsite"))->isSelected(), !phone);
    }
    SizeExtension::setWindowSize(QSizeF(1024, 768));
}

TEST_F(SettingScreenTest, AutoOffSwitchedOffOnTheSameDeviceShowsTheNote) {
    addDevice(QStringLiteral("VRM20-A"), Model::tkvrm20, [](CorvaneModel& m) { m.autoOff = true; });
    // Registered but not selected, so the first click below acts on VRM20-A.
    addDevice(QStringLiteral("VRM20-B"), Model::tkvrm20, [](CorvaneModel& m) { m.autoOff = false; }, false);
    auto* s = show();
    host.clear();
    click(s->row("switch.autoOff"));
    EXPECT_FALSE(vm().state()->autoOff);
    ASSERT_EQ(host.texts(), QStringList{"Note: Energy consumption increases when you disable the auto off function."});
    EXPECT_EQ(host.shown[0].durationS, 5);
    // The bar already showing is hidden before the note appears, so the two do not stand in line.
    EXPECT_EQ(host.hides, 1) << "the bar on screen goes first";

    // Back on, then another device whose auto off is off: no note.
    click(s->row("switch.autoOff"));
    host.clear();
    // Auto off goes from on to off on the screen here too, but through a change of device and not
    // on the same one.
    vm().selectCorvane(QStringLiteral("VRM20-B"));
    EXPECT_TRUE(host.texts().isEmpty());

    // The duration slider down to 0 turns auto off off as well.
    addDevice(QStringLiteral("VRM40"), Model::tkvrm40, [](CorvaneModel& m) { m.autoOffDuration = 5; m.autoOff = true; });
    open(s, "panel.autoOffDuration");
    host.clear();
    // From 5 down to 0 the duration drag clears the auto-off flag, and that brings the same single
    // note as the switch does.
    drag(slider(s, "panel.autoOffDuration"), {0});
    EXPECT_FALSE(vm().state()->autoOff);
    EXPECT_EQ(host.texts().size(), 1);
}

TEST_F(SettingScreenTest, LedIndexChangesReReadTheLampColoursOnceASecondAfterTheLast) {
    auto d = addDevice(QStringLiteral("VRM20X"), Model::tkvrm20x, [](CorvaneModel& m) { m.region = Region::lumenfall; });
    auto* s = show();
    // Reports a new LED index the way the device does, through the record.
    auto setLed = [&](int i) { deviceChanges([i](CorvaneModel& m) { m.ledIndex = i; }); };

    setLed(1);  // panel closed: nothing
    // Two seconds is past the one-second delay, so a re-read that was merely waiting would have
    // been sent by now.
    clock->advance(Millis(2000));
    EXPECT_EQ(d.count(EnmCommand::getPrimaryColorRequest), 0);

    open(s, "panel.indicatorLamp");
    // Opening the panel reads the colours once by itself. That request is dropped so the counts
    // below start from 0.
    d.dev->clearRecord();
    setLed(2);
    clock->advance(Millis(500));
    // This change restarts the wait. Counted from the first change, the re-read would come at 1000
    // ms; counted from this one at 500 ms, it comes at 1500 ms.
    setLed(3);
    // Now at 1499 ms, one millisecond before the wait ends.
    clock->advance(Millis(999));
    EXPECT_EQ(d.count(EnmCommand::getPrimaryColorRequest), 0);
    clock->advance(Millis(1));
    EXPECT_EQ(d.count(EnmCommand::getPrimaryColorRequest), 1);
    // Three more seconds bring no second request: the two changes share one re-read, and it does
    // not repeat.
    clock->advance(Millis(3000));
    EXPECT_EQ(d.count(EnmCommand::getPrimaryColorRequest), 1);
}

TEST_F(SettingScreenTest, OpenFlagsOutliveTheirSectionAndTheChatPanelIsBuiltClosed) {
    addDevice(QStringLiteral("VRM40"), Model::tkvrm40);
    auto* s = show();
    open(s, "panel.audioDelay");
    open(s, "panel.preferredChat");
    // Losing the neck speaker removes the System rows, and the panels go with them.
    deviceChanges([](CorvaneModel& m) { m.neckspeakerConnected = false; });
    EXPECT_FALSE(s->row("panel.audioDelay"));
    deviceChanges([](CorvaneModel& m) { m.neckspeakerConnected = true; });
    // The row was built anew, so its open state must have been kept outside the removed panel. The
    // chat panel was open too but has no such memory.
    EXPECT_TRUE(static_cast<SettingsExpansionPanel*>(s->row("panel.audioDelay"))->isOpen());
    EXPECT_FALSE(static_cast<SettingsExpansionPanel*>(s->row("panel.preferredChat"))->isOpen());
    // The header value shows only while a panel is closed; the chat choice always.
    EXPECT_TRUE(s->row("panel.audioDelay")->findChild<FittedTextLabel*>("value")->isHidden());
    // isHidden is used because it tells whether the label itself was hidden, whatever its
    // ancestors do.
    EXPECT_FALSE(s->row("panel.preferredChat")->findChild<QLabel*>("value")->isHidden());
}

}  // namespace
