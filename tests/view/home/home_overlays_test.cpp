// The overlays over the desktop home page take every input sent through the window (clicks, Tab and Space,
// the wheel) and the focus; the loading bar by pixel probes; the loading layer follows the holders it is
// handed, not the run's; the bus-reset layer follows only the selected device; the edition panel's empty top
// lets clicks through to the rail.
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/preferences_store.h"
#include "view/control/control_screen.h"
#include "view/home/home_edition_panel.h"
#include "view/home/home_fixture.h"
#include "view/home/home_overlays.h"
#include "view/shared/qor_selector.h"
#include "view/shared/slider_card.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"

namespace {

using Profile = VirtualTransmitter::Profile;

class HomeOverlaysTest : public HomeFixture {
protected:
    // A wheel turn over w, delivered as the window delivers it: to the topmost widget under the pointer.
    // Returns that widget, or null when the turn was not taken there.
    QWidget* wheel(QWidget* over) {
        const QPoint at = over->mapTo(app.get(), over->rect().center());
        QWidget* target = app->childAt(at);
        if (!target) return nullptr;
        const QPointF local = target->mapFrom(app.get(), at);
        QWheelEvent ev(local, app->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &ev);
        return ev.isAccepted() ? target : nullptr;
    }
};

TEST_F(HomeOverlaysTest, EitherOverlayTakesClicksKeysAndTheWheel) {
    auto dev = connect(Profile::vrm40, "OVL-40");
    HomeTablet* home = openHome();
    auto* page = qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control));
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(0);

    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "bus reset" : "loading");
        // Focus on a control beneath first.
        page->selector()->segment(Selector::tv)->setFocus();
        if (which == 0) {
            dev->busReset();
            run(200);
            ASSERT_TRUE(home->busResetOverlay()->isVisible());
        } else {
            loadingProvider().update(true);
            ASSERT_TRUE(home->loadingOverlay()->isVisible());
        }
        dev->clearRecord();
        EXPECT_FALSE(page->selector()->segment(Selector::tv)->hasFocus());
        click(home->rail()->button(NavigationSection::settings));
        click(page->selector()->segment(Selector::hdmi));
        QTest::keyClick(window(), Qt::Key_Tab);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTest::keyClick(window(), Qt::Key_Space);
        // Over a control at the top of the page (the sound-mode card pushes the volume card below the fold).
        QWidget* taker = wheel(page->selector());
        EXPECT_TRUE(taker == home->busResetOverlay() || taker == home->loadingOverlay());
        run(100);
        EXPECT_EQ(navigationProvider().value(), NavigationSection::control);
        EXPECT_EQ(dev->count(0x4A), 0);
        EXPECT_EQ(bar->value(), 0);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == home->busResetOverlay() || focused == home->loadingOverlay());
        if (which == 0) {
            dev->unplug();
            run(1300);
            dev->returnFromBusReset();
            run(1500);
            EXPECT_FALSE(home->busResetOverlay()->isVisible());
        } else {
            loadingProvider().update(false);
            EXPECT_FALSE(home->loadingOverlay()->isVisible());
        }
    }
    // Afterwards the controls answer again.
    click(page->selector()->segment(Selector::hdmi));
    run(100);
    EXPECT_EQ(dev->count(0x4A), 1);
}

TEST_F(HomeOverlaysTest, BusResetOfAnotherDeviceShowsNothing) {
    HomeTablet* home = openHome();
    putRecord("other", {});
    putRecord("selected", {});
    vm().events().onNotifyUsbBusResetReceived("other", true);
    EXPECT_FALSE(home->busResetOverlay()->isVisible());
    vm().events().onNotifyUsbBusResetReceived("selected", true);
    EXPECT_TRUE(home->busResetOverlay()->isVisible());
    vm().events().onNotifyUsbBusResetReceived("selected", false);
    EXPECT_FALSE(home->busResetOverlay()->isVisible());
}

TEST_F(HomeOverlaysTest, LoadingBarByPixelProbe) {
    HomeTablet* home = openHome();
    putRecord("loading", [](CorvaneModel& m) { m.neckspeakerConnected = false; });
    const QColor primary = myColorPrimaryProvider().value();
    auto probe = [&](double fx) {
        const QImage img = home->grab().toImage();
        return img.pixelColor(int(img.width() * fx), img.height() / 2);
    };
    auto isPrimary = [&](QColor c) {
        return std::abs(c.red() - primary.red()) < 8 && std::abs(c.green() - primary.green()) < 8 &&
               std::abs(c.blue() - primary.blue()) < 8;
    };
    auto isLight = [](QColor c) { return c.red() > 110 && c.green() > 110 && c.blue() > 110; };
    const QColor before = probe(0.01);
    loadingProvider().update(true);
    ASSERT_TRUE(home->loadingOverlay()->isVisible());
    EXPECT_FALSE(home->loadingOverlay()->barShown());
    const QColor dimmed = probe(0.01);
    EXPECT_LT(dimmed.lightness(), before.lightness() + 1);
    EXPECT_FALSE(isLight(dimmed));
    struct Case {
        int percent;
        double at;
        bool filled;
    } cases[] = {{0, 0.01, false}, {0, 0.9, false}, {50, 0.25, true}, {50, 0.75, false}, {100, 0.99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        loadingProgressProvider().update(c.percent);
        const QColor px = probe(c.at);
        if (c.filled) EXPECT_TRUE(isPrimary(px)) << px.name().toStdString();
        else EXPECT_TRUE(isLight(px) && !isPrimary(px)) << px.name().toStdString();
    }
    loadingProgressProvider().update(-1);
    EXPECT_FALSE(isLight(probe(0.5)));
    loadingProvider().update(false);
}

TEST_F(HomeOverlaysTest, TheLoadingOverlayFollowsOnlyTheHoldersItIsHanded) {
    // Holders and a primary colour of the page's own, apart from the run's.
    InMemoryPreferencesStore store;
    GlobalStateManager state{&store};
    StateHolders holders{state, [] { return QStringLiteral("en_US"); }};
    StateHolder<QColor> primary([] { return QColor(Qt::green); });
    QWidget host;
    host.resize(400, 300);
    auto* overlay = new LoadingOverlay(holders, primary, &host);
    host.show();

    loadingProvider().update(true);
    EXPECT_FALSE(overlay->isVisible());
    holders.loading.update(true);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), host.rect());

    loadingProgressProvider().update(80);
    EXPECT_FALSE(overlay->barShown());
    holders.loadingProgress.update(50);
    ASSERT_TRUE(overlay->barShown());
    EXPECT_DOUBLE_EQ(overlay->filledRect().width(), overlay->barRect().width() / 2);
    // The filled part is painted in the handed colour, also after it changes.
    for (const QColor c : {QColor(Qt::green), QColor(Qt::magenta)}) {
        primary.set(c);
        const QImage img = overlay->grab().toImage();
        const QPoint at(overlay->width() / 4, int(overlay->barRect().center().y()));
        EXPECT_EQ(img.pixelColor(at).rgb(), c.rgb()) << c.name().toStdString();
    }

    loadingProvider().update(false);
    EXPECT_TRUE(overlay->isVisible());
    holders.loading.update(false);
    EXPECT_FALSE(overlay->isVisible());
    loadingProgressProvider().update(-1);
}

TEST_F(HomeOverlaysTest, EditionPanelTopPassesClicksToTheRail) {
    HomeTablet* home = openHome();
    putRecord("lumen", [](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::lumenfall;
    });
    auto* panel = home->editionPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->geometry().top(), int(SizeExtension::wMax(160)) - 1);
    EXPECT_LE(panel->width(), int(std::round(SizeExtension::wMax(55))));
    // A click at the top of the panel's column reaches the rail button there.
    auto* fw = home->rail()->button(NavigationSection::firmwareUpdate);
    click(fw);
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    navigationProvider().set(NavigationSection::control);
    // A device with none of the edition features gets no panel, even when ready.
    putRecord("plain", [](CorvaneModel& m) { m.model = Model::tkvrm40; });
    EXPECT_EQ(home->editionPanel(), nullptr);
}

}  // namespace
