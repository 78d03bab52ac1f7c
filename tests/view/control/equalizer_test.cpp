// The equaliser of the desktop sound-mode card against a virtual transmitter: sliders only in a custom mode,
// the not-custom bar and its registration shortcut, combined and separate bands, and the front/rear switch
// with its combine question.
#include "model/custom_eq.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_slider.h"
#include "view/common/my_switch.h"
#include "view/control/equalizer_display.h"
#include "view/control/sound_mode_card.h"
#include "view/control/sound_mode_card_title_row.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_dialog.h"
#include "view/shared/control_fixture.h"
#include "view/shared/eq_combine_dialog.h"
#include "view/shared/equalizer_section.h"
#include "view/shared/home_logic.h"
#include "view/theme/elevated_button.h"

// Drives the sound-mode card with simulated mouse input and device events, then checks slider
// state, recorded message bars, dialogs and frames sent. Every test calls build before touching
// the card, because band, drag and toggle all go through it. An edit runs from a slider into the
// model that current() returns and out as a setPresetParameterRequest frame, so tests compare both
// ends. Front band b pairs with rear band b + 12, for example 2 with 14 and 8 with 20.
class EqualizerTest : public ControlFixture {
protected:
    // Null until build runs; a test that deletes the card must call build again before using band,
    // drag or toggle.
    SoundModeCard* card = nullptr;
    void build(const std::function<void(CorvaneModel&)>& change = {}) {
        // The change is handed over before the card exists, so the card's first state already
        // shows it.
        makeDevice(change);
        card = hostWidget(new SoundModeCard(controlOf(services()), services().primaryColor, page));
    }
    EqualizerSlider* band(int b) { return card->equalizer()->slider(b); }
    // Drags band b's thumb from its value to value v, through the window.
    void drag(int b, double v) {
        MySlider* s = band(b)->slider();
        // The press has to land on the thumb, so its place is worked out from the present value.
        // This also keeps the drag right for both slider heights, combined and separate.
        const QPoint from = s->positionOf(s->value());
        press(s, from);
        moveTo(s, s->positionOf(v));
        release(s, s->positionOf(v));
    }
    static void splitPreset(CorvaneModel& m, size_t slot) {
        // The preset is copied and its pointer swapped, so whoever else shares the old preset sees
        // no change.
        auto p = std::make_shared<CustomEq>(*m.customEq[slot]);
        p->values[2] = 20;  // front band 2 differs from rear band 14
        m.customEq[slot] = p;
    }
    MySwitch* toggle() { return card->titleRow()->toggle(); }
};

TEST_F(EqualizerTest, PresetModeShowsTheNotCustomBar) {
    build();  // mode 3, a preset
    // In the combined display slider b stands for bands b and b + 12, so twelve sliders cover 24
    // bands.
    ASSERT_EQ(card->equalizer()->sliders().size(), 12u);
    EXPECT_FALSE(band(0)->slider()->interactive());
    EXPECT_TRUE(band(0)->slider()->isEnabled()) << "never disabled as a widget: its taps still count";
    EXPECT_EQ(band(4)->slider()->value(), current()->soundMode->eq[4]);

    click(band(5));
    ASSERT_EQ(host.shown.size(), 1u);
    const QString name = SoundModeUtils::getCurrentSoundModeName(*current());
    EXPECT_EQ(host.shown[0].text, QStringLiteral("The equalizer can be adjusted in custom mode. Please register the "
                                                 "current sound mode (") + name + ") as custom and use it.");
    EXPECT_EQ(host.shown[0].durationS, 5);
    EXPECT_EQ(host.shown[0].action, QStringLiteral("Custom Registration"));
    // Hides are counted from here, so hides made before the second tap do not matter.
    const int hidesBefore = host.hides;
    click(band(7));
    EXPECT_EQ(host.shown.size(), 2u) << "a second tap replaces the bar";
    EXPECT_EQ(host.hides, hidesBefore + 1);

    // A long press shows nothing.
    press(band(6), centreOf(band(6)));
    // The hold passes on the test's clock, without real waiting.
    clock->advance(Millis(700));
    release(band(6), centreOf(band(6)));
    EXPECT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(sent(EnmCommand::setPresetParameterRequest), 0);

    // Its button: CustomDialog, slot 2, Register copies the preset's curve into slot 2 and sends it.
    host.shown.back().onAction();
    settle();
    auto* dialog = topAs<CustomDialog>();
    ASSERT_TRUE(dialog);
    click(dialog->row(2));
    click(dialog->registerButton());
    ASSERT_EQ(sent(EnmCommand::setPresetParameterRequest), 1);
    const auto p = lastPayload(EnmCommand::setPresetParameterRequest);
    // The first and last bytes are both 3 for different reasons: here it stands for slot 2, at the
    // end for the source mode.
    EXPECT_EQ(p.at(0), 3) << "slot 2";
    EXPECT_EQ(p.back(), 3) << "based on mode 3";
    // Keeping the pointer in mode3 keeps the mode alive while eq refers into it; a temporary might
    // be its last owner.
    const SoundModePtr mode3 = current()->getSoundMode(3);
    const auto& eq = mode3->eq;
    EXPECT_EQ(current()->customEq[2]->values, std::vector<double>(eq.begin(), eq.end()));

    // Cancelled, nothing is copied.
    host.shown.back().onAction();
    settle();
    click(topAs<CustomDialog>()->cancelButton());
    EXPECT_EQ(sent(EnmCommand::setPresetParameterRequest), 1);
}

// The not-custom bar names the current mode and offers to register it: on the page's own host it stays while
// that mode is current and goes at once when the device reports another one.
TEST_F(EqualizerTest, TheNotCustomBarGoesWhenTheModeItNamesDoes) {
    struct Case {
        const char* name;
        std::function<void(QorControlViewModel&)> change;
        bool stays;
    };
    // The bar names mode 3, so a report of 7 or 2 must remove it, while a repeat of 3 or a volume
    // of 9 must not. A bar that closed on just any event would fail the last two cases.
    const std::vector<Case> cases{
        {"a custom mode on the device",
         [](QorControlViewModel& v) { v.events().onNotifySoundModeReceived(kA, 7); }, false},
        {"another preset on the device",
         [](QorControlViewModel& v) { v.events().onNotifySoundModeReceived(kA, 2); }, false},
        {"the same mode reported again",
         [](QorControlViewModel& v) { v.events().onNotifySoundModeReceived(kA, 3); }, true},
        {"another setting", [](QorControlViewModel& v) { v.events().onNotifyVolumeReceived(kA, 9); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();  // mode 3, a preset
        auto* bars = new MessageBarHostWidget(page);
        // The recording host is swapped for a real one, whose hasBar tells whether the bar is
        // still up. This follows build, which sets up the device the view model works with.
        vm->setHomeContext(bars);
        click(band(5));
        ASSERT_TRUE(bars->hasBar());
        ASSERT_TRUE(bars->currentText().contains(SoundModeUtils::getCurrentSoundModeName(*current())));
        c.change(*vm);
        settle();
        EXPECT_EQ(bars->hasBar(), c.stays) << bars->currentText().toStdString();
        if (!c.stays) {
            EXPECT_EQ(bars->actionButton(), nullptr);
        }
        // The recording host goes back in before bars is deleted, so the view model is not left
        // pointing at a freed host. The card is deleted too, because the next case builds its own.
        vm->setHomeContext(&host);
        delete card;
        delete bars;
        settle();
    }
}

TEST_F(EqualizerTest, CustomCombinedSetsBothHalvesSeparateOneBand) {
    // Custom modes 6, 7 and 8 use presets 0, 1 and 2, so the edits below land in customEq[0].
    build([](CorvaneModel& m) { m.soundMode = m.getSoundMode(6); });
    ASSERT_TRUE(card->equalizer()->combined());
    EXPECT_EQ(card->equalizer()->sectionCount(), 1);
    EXPECT_TRUE(band(3)->slider()->interactive());
    EXPECT_EQ(band(3)->slider()->height(), int(std::lround(SizeExtension::wMax(320))));
    drag(3, 13);
    EXPECT_EQ(current()->customEq[0]->values[3], 13);
    EXPECT_EQ(current()->customEq[0]->values[15], 13) << "the combined slider sets its rear band";
    // A drag may send on its moves as well as on release, so this sets a lower bound, not an exact
    // count.
    EXPECT_GE(sent(EnmCommand::setPresetParameterRequest), 1);
    EXPECT_EQ(host.shown.size(), 0u);

    vm->actions().updateDisplayBothFrontRearEq(false);
    settle();
    ASSERT_FALSE(card->equalizer()->combined());
    EXPECT_EQ(card->equalizer()->sectionCount(), 2);
    ASSERT_EQ(card->equalizer()->sliders().size(), 24u);
    EXPECT_EQ(band(15)->slider()->height(), int(std::lround(SizeExtension::wMax(130))));
    // Index 15 exists once the display is separate; combined sliders end at 11. Band looks the
    // slider up at each call, so it finds the new one.
    drag(15, 12);
    EXPECT_EQ(current()->customEq[0]->values[15], 12);
    EXPECT_EQ(current()->customEq[0]->values[3], 13) << "the rear band alone";
    const auto p = lastPayload(EnmCommand::setPresetParameterRequest);
    // Band b sits at byte 1 + b, after the slot byte: band 3 at index 4 and band 15 at index 16.
    EXPECT_EQ(p.at(1 + 3), 13);
    EXPECT_EQ(p.at(1 + 15), 12);
}

TEST_F(EqualizerTest, WithoutACurrentModeFlatAndInert) {
    build([](CorvaneModel& m) { m.soundMode = nullptr; });
    for (auto* s : card->equalizer()->sliders()) {
        EXPECT_EQ(s->slider()->value(), 12);
        EXPECT_FALSE(s->slider()->interactive());
    }
    click(band(2));
    // With no current mode there is no name to put in the bar and nothing to register.
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(EqualizerTest, ToggleWithoutMismatchChangesAtOnce) {
    build();
    EXPECT_FALSE(HomeLogic::hasCustomEqFrontRearMismatch(*current()));
    click(toggle());
    EXPECT_EQ(top(), page.data()) << "no question";
    EXPECT_FALSE(current()->displayBothFrontRearEq);
    EXPECT_FALSE(toggle()->value());
    EXPECT_FALSE(card->equalizer()->combined());
    click(toggle());
    EXPECT_TRUE(current()->displayBothFrontRearEq);
    EXPECT_TRUE(card->equalizer()->combined());
    EXPECT_EQ(dev->requests().size(), 0u) << "the display choice is not sent";
}

TEST_F(EqualizerTest, ToggleWithMismatchAsksFirst) {
    // Slot 1 is changed while mode 3, a preset, is current, so the question depends on the stored
    // presets and not on the mode in use.
    build([](CorvaneModel& m) { splitPreset(m, 1); });
    EXPECT_TRUE(HomeLogic::hasCustomEqFrontRearMismatch(*current()));

    // Cancel: nothing changes, the switch goes back.
    click(toggle());
    auto* q = topAs<ConfirmToCombineFrontRearDialog>();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), QStringLiteral("Integrate Front EQ and Rear EQ"));
    EXPECT_EQ(q->message(), QStringLiteral("Integrate Rear EQ with Front EQ"));
    EXPECT_TRUE(toggle()->value()) << "the switch keeps its old position while asking";
    click(q->negativeButton());
    EXPECT_TRUE(current()->displayBothFrontRearEq);
    EXPECT_TRUE(toggle()->value()) << "a refusal puts the switch back";
    EXPECT_EQ(dev->requests().size(), 0u);

    // OK turning it off: every preset's rear becomes its front, the presets are sent, the display is separate.
    click(toggle());
    click(topAs<ConfirmToCombineFrontRearDialog>()->positiveButton());
    EXPECT_FALSE(current()->displayBothFrontRearEq);
    EXPECT_FALSE(toggle()->value());
    EXPECT_FALSE(HomeLogic::hasCustomEqFrontRearMismatch(*current()));
    // Rear band 14 takes the 20 that splitPreset gave front band 2.
    EXPECT_EQ(current()->customEq[1]->values[14], 20);
    EXPECT_GE(sent(EnmCommand::setPresetParameterRequest), 1);

    // OK turning it on again, after the halves differ once more.
    vm->events().onNotifySoundModeReceived(current()->uuid, 8);
    vm->actions().updateCustomEqValue(20, 5);
    settle();
    ASSERT_TRUE(HomeLogic::hasCustomEqFrontRearMismatch(*current()));
    click(toggle());
    click(topAs<ConfirmToCombineFrontRearDialog>()->positiveButton());
    EXPECT_TRUE(current()->displayBothFrontRearEq);
    EXPECT_EQ(current()->customEq[2]->values[20], current()->customEq[2]->values[8]);
}

TEST_F(EqualizerTest, UnpluggedDuringTheQuestion) {
    build([](CorvaneModel& m) { splitPreset(m, 0); });
    click(toggle());
    ASSERT_TRUE(topAs<ConfirmToCombineFrontRearDialog>());
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    settle();
    EXPECT_EQ(top(), page.data()) << "the question closes itself";
    // Closing without an answer counts as neither button: the display stays combined and no preset
    // is sent.
    EXPECT_TRUE(current()->displayBothFrontRearEq);
    EXPECT_EQ(sent(EnmCommand::setPresetParameterRequest), 0);
}
