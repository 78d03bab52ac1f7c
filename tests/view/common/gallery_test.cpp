// A gallery page of the common controls, dialogs and the mascot in every colour theme. Each page must
// render; with CORVANE_GALLERY_DIR set (scripts/gallery.sh) the pages are saved there as gallery-<theme>.png.
#include <cstdlib>

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "model/corvane_model.h"
#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "support/scoped_look.h"
#include "view/common/animated_blink.h"
#include "view/common/chevron_right_icon.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_app_bar.h"
#include "view/common/my_slider.h"
#include "view/common/my_switch.h"
#include "view/common/my_switch_list_tile.h"
#include "view/common/my_tooltip.h"
#include "view/common/qor_widget.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/pombit/pombit_animation_widget.h"
#include "view/shell/process_services.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view/shell/services_with.h"

namespace {

// Builds a full page of controls for one theme at a time, steps it to a chosen moment on a fake
// clock, and grabs it as an image whose size is checked. The active look is set before a page is
// built and outlives it, since painting and construction both read it. The small helpers hand back
// parentless widgets, which the layouts then adopt, so destroying the page on the stack frees the
// whole tree. The state holders, the record and the clock are shared by the pages and must outlive
// them.
class Page : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The dark grey is opaque and goes down first: a theme base with any transparency then blends
    // over a known colour, while an opaque base simply covers it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF191919));
        p.fillRect(rect(), look().myColorMainBackgroundBase());
    }
};

QLabel* caption(const QString& text) {
    auto* l = new QLabel(text);
    MyTextStyles::displayHint().applyTo(l);
    return l;
}

// The row's layout takes each widget as a child of the returned one, so the caller only has to
// place that. The closing stretch soaks up spare width and keeps the widgets packed at the left.
QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets) l->addWidget(x);
    l->addStretch(1);
    return w;
}

// Makes a new record on each call, already connected and ready. Its three custom entries have
// separate objects with the same 24 values, so they differ only by name.
CorvaneModelPtr galleryRecord() {
    auto m = std::make_shared<CorvaneModel>();
    m->neckspeakerConnected = true;
    m->transmitterConnectionState = QorConnectionState::ready;
    for (const char* name : {"Custom1", "Game night", "Podcast"}) {
        auto p = std::make_shared<CustomEq>();
        p->name = QString::fromUtf8(name);
        p->values.assign(24, 12);
        m->customEq.push_back(p);
    }
    m->soundMode = SoundMode::preset(std::vector<int>(24, 12), 2, QStringLiteral("Movie"));
    return m;
}

TEST(Gallery, EveryThemeRenders) {
    // Declared first so that it is destroyed last, after the holders and widgets that may have
    // work waiting on it.
    ScopedFakeScheduler clock;
    SizeExtension::setWindowSize(QSizeF(1024, 768));
    InMemoryPreferencesStore store;
    GlobalStateManager state(&store);
    StateHolders holders(state, [] { return QStringLiteral("en_US"); });
    // A second store, state and set of holders, so that switching the animation off here leaves
    // the first set untouched and one page can show both mascots.
    InMemoryPreferencesStore stillStore;
    GlobalStateManager stillState(&stillStore);
    StateHolders stillHolders(stillState, [] { return QStringLiteral("en_US"); });
    stillHolders.pombitAnimation.update(false);
    // Lives outside the loop because each page's dialog is given its address.
    StateHolder<CorvaneModelPtr> record([] { return galleryRecord(); });
    // With the variable unset, getenv returns null and this becomes an empty string, which skips
    // the saving below.
    const QString outDir = QString::fromLocal8Bit(std::getenv("CORVANE_GALLERY_DIR"));

    for (AppTheme theme : {AppTheme::normal, AppTheme::lm_0, AppTheme::lm_1, AppTheme::lm_2, AppTheme::lm_3, AppTheme::dk}) {
        // Must come before the page: colours such as the equaliser's primary are read while the
        // widgets are built, and reverse destruction takes the page down before the look is
        // restored.
        ScopedLook themed(Look().withColors(*themeColorSet(theme)));
        Page page;
        page.resize(1100, 860);
        auto* grid = new QGridLayout(&page);
        grid->setContentsMargins(0, 0, 16, 16);
        grid->setHorizontalSpacing(24);
        grid->addWidget(new MyAppBar(QStringLiteral("Controls — ") + toString(theme)), 0, 0, 1, 3);

        auto* left = new QWidget;
        auto* col = new QVBoxLayout(left);
        col->addWidget(caption(QStringLiteral("Volume 0-16, continuous")));
        col->addWidget(new MySlider(11.5, [](double) {}, {}, 0, 16, 1, false));
        col->addWidget(caption(QStringLiteral("Speaker balance 0-6, centre track")));
        auto* balance = new MySlider(2, [](double) {}, {}, 0, 6, 1, true);
        balance->setCentreTrack(true);
        col->addWidget(balance);
        col->addWidget(caption(QStringLiteral("Disabled (no callback)")));
        col->addWidget(new MySlider(4, {}, {}, 0, 6, 1, true));
        col->addWidget(caption(QStringLiteral("Equaliser bands")));
        auto* eq = new QWidget;
        auto* eqRow = new QHBoxLayout(eq);
        for (int v : {12, 16, 20, 14, 8, 4, 12, 18}) {
            // The sixth band, at 4, gets an empty callback and so appears disabled among working
            // ones. Naming the Callback type gives both branches of the conditional a common type,
            // which the lambda converts to.
            auto* s = new MySlider(v, v == 4 ? MySlider::Callback{} : [](double) {}, {}, 0, 24, 1, true);
            s->setOrientation(Qt::Vertical);
            s->setThemeData(tabletEqSliderThemeData(look().myColorPrimary()));
            s->setFixedSize(28, 140);
            eqRow->addWidget(s);
        }
        eqRow->addStretch(1);
        col->addWidget(eq);
        col->addWidget(caption(QStringLiteral("Switches")));
        col->addWidget(row({new MySwitch(true, {}), new MySwitch(false, {}), new ChevronRightIcon,
                            new MyTooltipInfoIcon(QStringLiteral("info")), new MyTooltipLedBlinkIcon(QStringLiteral("led"))}));
        auto* tileTitle = row({caption(QStringLiteral("Show Pombit")), new MyTooltipInfoIcon(QStringLiteral("i"))});
        col->addWidget(new AnimatedBlink(new MySwitchListTile(tileTitle, true, [](bool) {}), true));
        col->addWidget(new MySwitchListTile(caption(QStringLiteral("Pombit animation")), false, [](bool) {}));
        col->addWidget(caption(QStringLiteral("Volume 0, 3, 8, 14 and battery 255, 50, 15, 3")));
        col->addWidget(row({QorWidget::volumeIconImage(0), QorWidget::volumeIconImage(3), QorWidget::volumeIconImage(8),
                            QorWidget::volumeIconImage(14), QorWidget::batteryIconImage(255),
                            QorWidget::batteryIconImage(50), QorWidget::batteryIconImage(15),
                            QorWidget::batteryIconImage(3)}));
        col->addStretch(1);
        grid->addWidget(left, 1, 0);

        auto* middle = new QWidget;
        auto* mid = new QVBoxLayout(middle);
        mid->addWidget(new MySimpleDialog(QStringLiteral("Microphone test"), QStringLiteral("Recording could not start.")));
        mid->addSpacing(16);
        mid->addWidget(new CustomDialog(controlOf(processWideServices()), &record));
        mid->addStretch(1);
        grid->addWidget(middle, 1, 1);

        auto* still = new PombitAnimationWidget(stillHolders, QStringLiteral(":/assets/pombit.json"));
        auto* player = new PombitAnimationWidget(holders, QStringLiteral(":/assets/pombit.json"));
        grid->addWidget(row({still, player}), 1, 2);
        // The first two columns share the spare width equally; the mascot column keeps the default
        // stretch of 0.
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(1, 3);

        // Created after the columns, so it stacks above them, and before the page is shown, so it
        // is shown along with it.
        auto* host = new MessageBarHostWidget(&page);
        MessageBar bar;
        bar.text = QStringLiteral("TK-VRM40 : connected");
        bar.actionLabel = QStringLiteral("Switching devices");
        page.show();
        // The bar is raised and time moved only once the window is really exposed; a failure here
        // ends the test for the remaining themes too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        host->showMessageBar(bar);
        // Work already due runs before time moves. The clock is not reset between themes: the six
        // advances add up to 7500 ms, but each page sees only its own 1250.
        clock->runPending();
        clock->advance(Millis(1250));  // the blink at its full colour, the mascot mid-play
        // Only the animated mascot is asked for a frame; the still one is left as built. Pending
        // events are then delivered so the grab sees their effect.
        player->pumpFrame();
        QApplication::processEvents();
        const QImage img = page.grab().toImage();
        ASSERT_FALSE(img.isNull());
        // The grab is in device pixels: a page of 1100 by 860 at a ratio of 2 gives 2200 by 1720.
        // Reading the page's actual size keeps this true if the layout or the platform has resized
        // it.
        EXPECT_EQ(img.size(), page.size() * page.devicePixelRatio());
        if (!outDir.isEmpty()) {
            QDir().mkpath(outDir);
            // Keeps what follows the first dot of the theme's name, so a name ending in ".dk" with
            // no earlier dot is saved as gallery-dk.png. A failed save is reported without
            // stopping the later themes.
            EXPECT_TRUE(img.save(QDir(outDir).filePath(QStringLiteral("gallery-%1.png").arg(toString(theme).section('.', 1)))));
        }
    }
}

}  // namespace
