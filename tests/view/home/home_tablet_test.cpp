// The desktop home page: its sections and stand-ins, the rail (selection, presses, the diagnostic button,
// the battery box), the edition panel and its theme buttons, the gates, and what it keeps of the former
// stand-in (discovery once, the message-bar host, the wallpaper).
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include "model/device_feature_config.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_switch.h"
#include "view/control/control_screen.h"
#include "view/control/sound_mode_card_title_row.h"
#include "view/home/home_edition_panel.h"
#include "view/home/home_fixture.h"
#include "view/home/home_overlays.h"
#include "view/shared/painted_icon.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"

namespace {

// Opens the desktop home page through the fixture, changes device records or the shared providers,
// and reads the result back from the page, its rail and its gate. A rail press is expected to
// write navigationProvider, and the current section page to follow it. Several tests depend on the
// order of their steps: a state is first moved away from its expected value, so that the later
// check cannot pass by default. The last test needs no page and samples the painted diagnostic
// icon directly.
class HomeTabletTest : public HomeFixture {};

TEST_F(HomeTabletTest, FrameKeepsWhatTheHomeStandInDid) {
    HomeTablet* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->objectName(), "HomeTablet");
    EXPECT_EQ(discoveryStarts, 1);
    auto* host = home->findChild<MessageBarHostWidget*>();
    ASSERT_NE(host, nullptr);
    // The cast selects the MessageBarHost base of the widget, whose address can differ from the
    // widget's own when a class has several bases.
    EXPECT_EQ(vm().homeContext(), static_cast<MessageBarHost*>(host));
    EXPECT_NE(home->wallPaper(), nullptr);
    // The four section pages in the order of the sections, the stand-ins named after their pages.
    EXPECT_NE(qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control)), nullptr);
    EXPECT_EQ(home->sectionPage(NavigationSection::settings)->objectName(), "SettingsMainScreen");
    EXPECT_EQ(home->sectionPage(NavigationSection::firmwareUpdate)->objectName(), "FirmwareUpdateScreen");
    EXPECT_EQ(home->sectionPage(NavigationSection::diagnostic)->objectName(), "DiagnosticScreen");
    EXPECT_EQ(home->currentSectionPage(), home->sectionPage(NavigationSection::control));
    EXPECT_EQ(home->gatePage(), nullptr);
}

TEST_F(HomeTabletTest, RailPressesSetTheSectionAndResetTheFirmwarePage) {
    HomeTablet* home = openHome();
    auto* rail = home->rail();
    EXPECT_TRUE(rail->isSelected(NavigationSection::control));
    EXPECT_TRUE(rail->button(NavigationSection::diagnostic)->isHidden());

    // Moved off top first, so that finding top after the press shows that the press reset it.
    firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::download);
    click(rail->button(NavigationSection::firmwareUpdate));
    EXPECT_EQ(navigationProvider().value(), NavigationSection::firmwareUpdate);
    EXPECT_EQ(home->currentSectionPage(), home->sectionPage(NavigationSection::firmwareUpdate));
    EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::top);
    EXPECT_TRUE(rail->isSelected(NavigationSection::firmwareUpdate));
    EXPECT_FALSE(rail->isSelected(NavigationSection::control));

    // The button of the current section resets the firmware page too.
    firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::transmitter);
    // The section is already firmwareUpdate here, so a reset tied to a change of section would not
    // run; the press itself has to do it.
    click(rail->button(NavigationSection::firmwareUpdate));
    EXPECT_EQ(firmwareUpdateServiceProvider().value().updateScreen, FirmwareUpdateScreenType::top);

    click(rail->button(NavigationSection::settings));
    EXPECT_EQ(home->currentSectionPage()->objectName(), "SettingsMainScreen");

    // Diagnostic mode: a fourth button below the others, opening the diagnostic page.
    diagnosticProvider().update();
    ASSERT_FALSE(rail->button(NavigationSection::diagnostic)->isHidden());
    // The button was hidden at the start of the test, so its position is compared only once
    // diagnostic mode has shown it.
    EXPECT_GT(rail->button(NavigationSection::diagnostic)->y(), rail->button(NavigationSection::firmwareUpdate)->y());
    click(rail->button(NavigationSection::diagnostic));
    EXPECT_EQ(home->currentSectionPage()->objectName(), "DiagnosticScreen");
    // Leaves the shared section holder on control, since this test moved it.
    navigationProvider().set(NavigationSection::control);
}

TEST_F(HomeTabletTest, BatteryOnlyWhenReadyAndWithinTheModelsBox) {
    // The window is tall because the first limit below, unlike the second, is not capped by the
    // rail's height.
    HomeTablet* home = openHome(QSize(1024, 1200));
    putRecord("bat-20x", [](CorvaneModel& m) { m.model = Model::tkvrm20x; m.batteryLevel = 80; });
    QWidget* battery = home->rail()->batteryIcon();
    ASSERT_NE(battery, nullptr);
    const double limit20x = SizeExtension::wMax(750) - SizeExtension::wMax(20);
    // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge: top 700 and
    // height 30 give 729, then 730. The tolerance of one pixel absorbs rounding to whole pixels.
    EXPECT_NEAR(battery->geometry().bottom() + 1, limit20x, 1.0);
    putRecord("bat-40", [](CorvaneModel& m) { m.model = Model::tkvrm40; });
    // Fetched again, because a changed record may replace the picture and leave the old pointer
    // dangling.
    battery = home->rail()->batteryIcon();
    ASSERT_NE(battery, nullptr);
    // The box ends at the rail's lower edge when the rail is shorter than the scaled 900.
    const double box = std::min(double(home->rail()->height()), SizeExtension::wMax(900));
    EXPECT_NEAR(battery->geometry().bottom() + 1, box - SizeExtension::wMax(20), 1.0);
    putRecord("bat-40", [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.neckspeakerConnected = false;
    });
    EXPECT_EQ(home->rail()->batteryIcon(), nullptr);
}

// A neck speaker whose link comes and goes shows the same battery picture each time it is back: none is made
// (and decoded) per change, while a new level still brings its own.
TEST_F(HomeTabletTest, BatteryPictureKeptAcrossLinkChanges) {
    HomeTablet* home = openHome();
    // Model and level stay fixed, so the link is the only thing that differs between calls.
    const auto link = [this](bool linked) {
        putRecord("bat-link", [linked](CorvaneModel& m) {
            m.model = Model::tkvrm40;
            m.batteryLevel = 80;
            m.neckspeakerConnected = linked;
        });
    };
    link(true);
    // A QPointer turns null when its widget is destroyed. A raw pointer could not tell a kept
    // picture from a new one allocated at the same address.
    const QPointer<QWidget> first = home->rail()->batteryIcon();
    ASSERT_FALSE(first.isNull());
    // findChildren also returns hidden widgets, so this baseline would expose pictures piling up
    // unseen.
    const auto pictures = home->rail()->findChildren<QWidget*>(QStringLiteral("batteryIcon")).size();
    for (int i = 0; i < 3; ++i) {
        link(false);
        EXPECT_EQ(home->rail()->batteryIcon(), nullptr);
        link(true);
        ASSERT_FALSE(first.isNull()) << "change " << i;
        EXPECT_EQ(home->rail()->batteryIcon(), first.data());
        EXPECT_TRUE(first->isVisible());
    }
    EXPECT_EQ(home->rail()->findChildren<QWidget*>(QStringLiteral("batteryIcon")).size(), pictures);
    putRecord("bat-link", [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.batteryLevel = 20;
    });
    // A new level destroys the old picture, and the unchanged count below shows that it was
    // replaced one for one.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(home->rail()->batteryIcon(), nullptr);
    EXPECT_EQ(home->rail()->findChildren<QWidget*>(QStringLiteral("batteryIcon")).size(), pictures);
}

TEST_F(HomeTabletTest, BluetoothGatesAreTestedButNeverTakenOnTheDesktop) {
    HomeTablet* home = openHome();
    EXPECT_EQ(home->gatePage(), nullptr);
    bluetoothPairingGuidanceProvider().set(true);
    ASSERT_NE(home->gatePage(), nullptr);
    EXPECT_EQ(home->gatePage()->objectName(), "BluetoothAddDeviceScreen");
    bluetoothAdapterProvider().set(false);
    ASSERT_NE(home->gatePage(), nullptr);
    // The guidance flag is still set, so this also checks that a switched-off adapter takes
    // precedence over it.
    EXPECT_EQ(home->gatePage()->objectName(), "BluetoothActivationScreen");
    bluetoothAdapterProvider().set(true);
    bluetoothPairingGuidanceProvider().set(false);
    EXPECT_EQ(home->gatePage(), nullptr);
}

// Narrowed below its design width, the desktop page keeps the sections that wide and scrolls them sideways:
// each header control and the combine switch can be brought into the window, and the sound-mode title does not
// run into the combine label. At the design width and wider nothing scrolls.
TEST_F(HomeTabletTest, NarrowerThanItsDesignTheSectionScrollsSidewaysToEveryControl) {
    HomeTablet* home = openHome();
    putRecord("narrow-40", [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.currentAudioChannel = AudioChannel::two;
    });
    run(300);
    QApplication::processEvents();
    auto* page = qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control));
    ASSERT_NE(page, nullptr);
    auto* row = page->findChild<SoundModeCardTitleRow*>();
    ASSERT_NE(row, nullptr);
    QScrollArea* area = home->sectionScroll();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->horizontalScrollBar();
    // 1023 and 1024 sit on either side of the design width, to catch an error of one pixel.
    for (int width : {420, 700, 1023, 1024, 1366}) {
        SCOPED_TRACE(width);
        app->resize(width, 800);
        QApplication::processEvents();
        // The first pass delivers the resize, this runs what is due on the clock, and the next
        // pass delivers events posted by that.
        clock->runPending();
        QApplication::processEvents();
        const int designReach = 1024 - home->rail()->width();
        // The bar's maximum is the content width minus the viewport width, so the sum is the
        // content width. With a rail of 100, a window of 700 would give 600 + 324 = 924, which is
        // 1024 - 100.
        if (width < 1024) EXPECT_EQ(area->viewport()->width() + bar->maximum(), designReach);
        else EXPECT_EQ(bar->maximum(), 0);
        for (QWidget* w : std::initializer_list<QWidget*>{page->powerButton(), page->audioChannelBadge(), row->toggle()}) {
            ASSERT_NE(w, nullptr);
            area->ensureWidgetVisible(w, 0, 0);
            QApplication::processEvents();
            EXPECT_TRUE(w->isVisible());
            // isVisible() stays true for a widget scrolled out of its viewport, so the whole
            // rectangle is mapped into the window and tested there.
            EXPECT_TRUE(app->rect().contains(QRect(w->mapTo(app.get(), QPoint()), w->size())))
                << w->metaObject()->className();
        }
        const QFontMetrics fm(row->titleLabel()->font());
        const int titleEnd = row->titleLabel()->x() + fm.horizontalAdvance(row->titleLabel()->text());
        const QLabel* label = row->switchLabel();
        // Measures the text, not the label's box, taking it as right-aligned: x 300, width 200 and
        // a text of 120 start at 380.
        const int labelStart = label->x() + label->width() - QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_LT(titleEnd, labelStart);
        // Scrolls back so that the next width starts from the left edge.
        bar->setValue(0);
    }
}

// The middle is sampled apart from the arms because two crossing bars overlap there: under an
// odd-even fill, square plus both bars makes three layers, which would fill it again.
TEST(DiagnosticRailIcon, TheCrossIsCutThroughTheSquareIncludingItsMiddle) {
    const double side = 50;
    const QImage img = PaintedIcon::pixmap(PaintedIconKind::hospitalCross, side, Qt::white, 1).toImage();
    // Fractions of the side are truncated to a pixel: 0.05 of 50 is 2.5 and reads pixel 2.
    auto alphaAt = [&](double fx, double fy) { return img.pixelColor(int(side * fx), int(side * fy)).alpha(); };
    struct Point {
        const char* where;
        double x, y;
        bool filled;
    };
    const Point points[] = {
        {"middle of the cross", 0.5, 0.5, false}, {"upper arm", 0.5, 0.32, false}, {"left arm", 0.32, 0.5, false},
        {"upper left of the square", 0.2, 0.2, true}, {"lower right of the square", 0.8, 0.8, true},
        {"outside the square", 0.05, 0.5, false},
    };
    // Half of the alpha range separates filled from cut, so slight antialiasing does not matter.
    for (const Point& p : points) EXPECT_EQ(alphaAt(p.x, p.y) > 128, p.filled) << p.where;
}

}  // namespace
