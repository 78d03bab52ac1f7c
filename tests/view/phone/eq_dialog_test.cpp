// The enlarged, turned equaliser opened directly (no control offers it on the desktop) against a virtual
// transmitter: its place 8 from the edges, the layer turned clockwise in unclamped design lengths, sliders
// through the turned view, the switch with the turned combine question, the return image, and closing on
// unplug. With CORVANE_GALLERY_DIR set (scripts/gallery.sh) its render is saved there in both languages.
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QLabel>

#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "state/providers.h"
#include "view/common/my_slider.h"
#include "view/common/my_switch.h"
#include "view/common/quarter_turn_view.h"
#include "view/dialogs/my_dialog.h"
#include "view/phone/eq_dialog.h"
#include "view/phone/phone_editor_fixture.h"
#include "view/shared/eq_combine_dialog.h"
#include "view/shared/equalizer_section.h"
#include "view/shared/home_logic.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/theme/elevated_button.h"

namespace {
int px(double v) { return int(std::lround(v)); }
}  // namespace

class EqDialogTest : public PhoneEditorFixture {
protected:
    EqDialog* open(const std::function<void(CorvaneModel&)>& change = {}) {
        makeDevice(change);
        showEqDialog(controlOf(services()), services().primaryColor, page);
        settle();
        return topAs<EqDialog>();
    }
    // Input on a widget inside a turned view, where it shows on the screen.
    QPoint at(QuarterTurnView* v, QWidget* inner, std::optional<QPointF> p = std::nullopt) {
        return p ? v->viewportPointOf(inner, *p) : v->viewportPointOf(inner);
    }
    void tap(QuarterTurnView* v, QWidget* inner) { click(v->viewport(), at(v, inner)); }
    void drag(EqDialog* d, int band, double value) {
        MySlider* s = d->slider(band)->slider();
        QuarterTurnView* v = d->turnedView();
        press(v->viewport(), at(v, s, QPointF(s->positionOf(s->value()))));
        moveTo(v->viewport(), at(v, s, QPointF(s->positionOf(value))));
        release(v->viewport(), at(v, s, QPointF(s->positionOf(value))));
    }
    static void splitPreset(CorvaneModel& m, size_t slot) {
        auto p = std::make_shared<CustomEq>(*m.customEq[slot]);
        p->values[2] = 20;  // front band 2 differs from rear band 14
        m.customEq[slot] = p;
    }
};

TEST_F(EqDialogTest, TurnedLayerInUnclampedDesignLengths) {
    // Narrower than the design width: w lengths shrink below their design size, wMax would not.
    resizeWindow(QSize(360, 780));
    EqDialog* d = open([](CorvaneModel& m) { m.soundMode = m.getSoundMode(6); });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->geometry(), nav.rect().adjusted(8, 8, -8, -8));
    const QColor bg = nav.grab().toImage().pixelColor(14, 14);
    EXPECT_EQ(bg.rgb(), QColor::fromRgba(EqDialog::background).rgb());

    // The layer is as wide as the dialog is high, its top edge along the dialog's right edge.
    QuarterTurnView* v = d->turnedView();
    EXPECT_EQ(d->layer()->size(), v->viewport()->size().transposed());
    const QPoint topLeft = at(v, d->layer(), QPointF(0, 0));
    EXPECT_NEAR(topLeft.x(), v->viewport()->width(), 1);
    EXPECT_NEAR(topLeft.y(), 0, 1);
    const QPoint later = at(v, d->layer(), QPointF(100, 0));
    EXPECT_NEAR(later.y(), 100, 1) << "the layer's left-to-right runs down the screen";

    const double f = 360.0 / 414.0;
    ASSERT_TRUE(d->combined());
    EXPECT_EQ(d->sectionCount(), 1);
    ASSERT_EQ(d->sliders().size(), 12u);
    EXPECT_EQ(d->slider(0)->slider()->height(), px(320 * f));
    EXPECT_EQ(d->slider(0)->width(), px(46 * f));
    EXPECT_EQ(d->slider(0)->x(), px(45 * f));
    EXPECT_EQ(d->modeName()->text(), SoundModeUtils::getCurrentSoundModeName(*current()));
    EXPECT_EQ(d->modeName()->width(), px(380 * f));
    EXPECT_EQ(d->modeName()->mapTo(d->layer(), QPoint(0, 0)).x(), px(200 * f));
    EXPECT_EQ(d->returnButton()->width(), px(SizeExtension::wMax(44)));
    EXPECT_EQ(d->returnButton()->width(), 44) << "wMax holds its design size";
}

TEST_F(EqDialogTest, SlidersThroughTheTurnedViewAndAtOnceSwitchedSections) {
    EqDialog* d = open([](CorvaneModel& m) { m.soundMode = m.getSoundMode(6); });
    ASSERT_TRUE(d);
    // One step up in the turned layer: to the right on the screen.
    drag(d, 3, 13);
    EXPECT_EQ(current()->customEq[0]->values[3], 13);
    EXPECT_EQ(current()->customEq[0]->values[15], 13) << "combined: the rear band follows";
    EXPECT_GE(sent(EnmCommand::setPresetParameterRequest), 1);

    // Flipped without differing halves: no question, separate sections at once.
    tap(d->turnedView(), d->toggle());
    EXPECT_EQ(top(), d);
    EXPECT_FALSE(current()->displayBothFrontRearEq);
    EXPECT_FALSE(d->toggle()->value());
    ASSERT_FALSE(d->combined());
    EXPECT_EQ(d->sectionCount(), 2);
    ASSERT_EQ(d->sliders().size(), 24u);
    EXPECT_EQ(d->slider(20)->slider()->height(), px(SizeExtension::scaled(130)));
    drag(d, 20, 11);
    EXPECT_EQ(current()->customEq[0]->values[20], 11);
    EXPECT_EQ(current()->customEq[0]->values[8], 12) << "separate: one band";

    // A preset mode: the sliders do not move; a tap shows the not-custom bar with the mode's name.
    vm->actions().setSoundMode(current()->getSoundMode(2));
    settle();
    EXPECT_EQ(d->modeName()->text(), current()->getSoundMode(2)->name);
    EXPECT_FALSE(d->slider(4)->slider()->interactive());
    tap(d->turnedView(), d->slider(4));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_TRUE(host.shown[0].text.contains(current()->getSoundMode(2)->name));

    // The next-mode button acts on the newest record.
    tap(d->turnedView(), d->nextModeButton()->button());
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{3});
}

TEST_F(EqDialogTest, MismatchAsksTheTurnedQuestion) {
    EqDialog* d = open([](CorvaneModel& m) { splitPreset(m, 1); });
    ASSERT_TRUE(d);
    ASSERT_TRUE(HomeLogic::hasCustomEqFrontRearMismatch(*current()));

    tap(d->turnedView(), d->toggle());
    auto* q = topAs<ConfirmToCombineFrontRearDialog>();
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->rotated());
    ASSERT_TRUE(q->turnedView());
    EXPECT_EQ(q->turnedView()->content(), q->frame());
    EXPECT_EQ(q->frame()->size(), q->turnedView()->viewport()->size().transposed()) << "drawn turned";
    EXPECT_GT(q->height(), q->width()) << "the wide frame stands upright";
    EXPECT_EQ(q->title(), QStringLiteral("Integrate Front EQ and Rear EQ"));
    EXPECT_TRUE(d->toggle()->value()) << "the switch keeps its old position while asking";

    // Cancel through the turned view: nothing changes or is sent, the switch goes back.
    tap(q->turnedView(), q->negativeButton());
    EXPECT_EQ(top(), d);
    EXPECT_TRUE(current()->displayBothFrontRearEq);
    EXPECT_TRUE(d->toggle()->value());
    EXPECT_EQ(sent(EnmCommand::setPresetParameterRequest), 0);

    // OK: the rear halves follow the fronts, are sent, and the sections split at once.
    tap(d->turnedView(), d->toggle());
    q = topAs<ConfirmToCombineFrontRearDialog>();
    ASSERT_TRUE(q);
    tap(q->turnedView(), q->positiveButton());
    EXPECT_EQ(top(), d);
    EXPECT_FALSE(HomeLogic::hasCustomEqFrontRearMismatch(*current()));
    EXPECT_GE(sent(EnmCommand::setPresetParameterRequest), 1);
    EXPECT_FALSE(current()->displayBothFrontRearEq);
    EXPECT_EQ(d->sectionCount(), 2);
}

TEST_F(EqDialogTest, ClosedByItsReturnImageNotByAnOutsideTap) {
    EqDialog* d = open();
    ASSERT_TRUE(d);
    // The barrier around the dialog does not close it.
    click(&nav, QPoint(3, 3));
    EXPECT_EQ(top(), d);
    tap(d->turnedView(), d->returnButton());
    EXPECT_EQ(top(), page.data());
}

TEST_F(EqDialogTest, UnpluggingClosesIt) {
    ASSERT_TRUE(open());
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    settle();
    EXPECT_EQ(top(), page.data());
    EXPECT_EQ(nav.depth(), 1);
}

TEST_F(EqDialogTest, UnpluggingClosesItWithTheQuestionOverIt) {
    EqDialog* d = open([](CorvaneModel& m) { splitPreset(m, 0); });
    ASSERT_TRUE(d);
    tap(d->turnedView(), d->toggle());
    ASSERT_TRUE(topAs<ConfirmToCombineFrontRearDialog>());
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    settle();
    EXPECT_EQ(top(), page.data());
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_TRUE(current()->displayBothFrontRearEq);
    EXPECT_EQ(sent(EnmCommand::setPresetParameterRequest), 0);
}

TEST_F(EqDialogTest, RendersForTheGalleryInBothLanguages) {
    const QString outDir = QString::fromLocal8Bit(qgetenv("CORVANE_GALLERY_DIR"));
    makeDevice([](CorvaneModel& m) {
        m.soundMode = m.getSoundMode(6);
        auto p = std::make_shared<CustomEq>(*m.customEq[0]);
        const double curve[12] = {16, 15, 14, 13, 12, 11, 11, 12, 13, 15, 17, 18};
        for (int b = 0; b < 12; ++b) p->values[size_t(b)] = p->values[size_t(b) + 12] = curve[b];
        m.customEq[0] = p;
    });
    struct Shot {
        const char* locale;
        bool combined;
        const char* file;
    } shots[] = {{"en", true, "eq-dialog-en.png"},
                 {"ja", true, "eq-dialog-ja.png"},
                 {"en", false, "eq-dialog-separate-en.png"},
                 {"ja", false, "eq-dialog-separate-ja.png"}};
    for (const auto& s : shots) {
        services().state.locale.set(s.locale);
        vm->actions().updateDisplayBothFrontRearEq(s.combined);
        showEqDialog(controlOf(services()), services().primaryColor, page);
        settle();
        auto* d = topAs<EqDialog>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->combined(), s.combined);
        const QImage img = nav.grab().toImage();
        ASSERT_FALSE(img.isNull());
        if (!outDir.isEmpty()) {
            QDir().mkpath(outDir);
            EXPECT_TRUE(img.save(QDir(outDir).filePath(QString::fromLatin1(s.file))));
        }
        d->closeDialog();
        settle();
    }
    // The turned combine question over it, once the halves of a preset differ.
    vm->events().onNotifySoundModeReceived(current()->uuid, 7);
    vm->actions().updateCustomEqValue(14, 3);
    for (const char* lang : {"en", "ja"}) {
        services().state.locale.set(lang);
        showEqDialog(controlOf(services()), services().primaryColor, page);
        settle();
        auto* d = topAs<EqDialog>();
        ASSERT_TRUE(d);
        tap(d->turnedView(), d->toggle());
        ASSERT_TRUE(topAs<ConfirmToCombineFrontRearDialog>());
        const QImage img = nav.grab().toImage();
        if (!outDir.isEmpty()) {
            EXPECT_TRUE(img.save(QDir(outDir).filePath(QStringLiteral("eq-dialog-question-%1.png").arg(lang))));
        }
        tap(topAs<ConfirmToCombineFrontRearDialog>()->turnedView(),
            topAs<ConfirmToCombineFrontRearDialog>()->negativeButton());
        ASSERT_EQ(top(), d);
        d->closeDialog();
        settle();
    }
    services().state.locale.set("en");
}
