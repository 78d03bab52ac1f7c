// The phone layout's settings page: the header's battery row keeps its height and the list its place when
// the device becomes ready, the drop-down only while a device is known, and the about row pushes its route
// over the home page, from which back returns.
#include <QScrollArea>

#include "view/about/about_app.h"
#include "view/common/my_app_bar.h"
#include "view/phone/phone_home_fixture.h"
#include "view/phone/phone_settings_main_screen.h"
#include "view/settings/setting_screen.h"
#include "view/shared/device_select_dropdown_button_menu.h"

namespace {

class PhoneSettingsTest : public PhoneHomeFixture {
protected:
    QWidget* openSettings() {
        home = openPhoneHome();
        if (!home) return nullptr;
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(home->bar()->item(NavigationSection::settings)));
        run(400);
        return home->sectionPage(NavigationSection::settings);
    }
    Home* home = nullptr;
};

TEST_F(PhoneSettingsTest, BatteryRowKeepsItsHeightAndTheListItsPlace) {
    QWidget* page = openSettings();
    ASSERT_NE(qobject_cast<phone::SettingsMainScreen*>(page), nullptr);
    auto* strip = page->findChild<QWidget*>("batteryStrip");
    auto* battery = page->findChild<QWidget*>("batteryIcon");
    auto* list = page->findChild<SettingScreen*>();
    ASSERT_TRUE(strip && battery && list);
    const int rowHeight = int(std::lround(SizeExtension::wMax(32)));
    // No device known: no battery, no drop-down; the list follows the empty row.
    EXPECT_EQ(strip->height(), rowHeight);
    EXPECT_FALSE(battery->isVisible());
    EXPECT_FALSE(page->findChild<QWidget*>("dropdownBox")->isVisible());
    EXPECT_EQ(list->mapTo(page, QPoint()).y(), strip->mapTo(page, QPoint()).y() + rowHeight);

    putRecord("settings-phone", [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.transmitterConnectionState = QorConnectionState::connected;
        m.batteryLevel = 60;
    });
    QApplication::processEvents();
    const int listY = list->mapTo(page, QPoint()).y();
    EXPECT_TRUE(page->findChild<QWidget*>("dropdownBox")->isVisible());
    EXPECT_FALSE(battery->isVisible());
    putRecord("settings-phone", [](CorvaneModel& m) {
        m.model = Model::tkvrm40;
        m.batteryLevel = 60;
    });
    QApplication::processEvents();
    EXPECT_TRUE(battery->isVisible());
    EXPECT_EQ(strip->height(), rowHeight);
    EXPECT_EQ(list->mapTo(page, QPoint()).y(), listY);
    // Aligned to the right, 18 from the edge.
    EXPECT_EQ(strip->width() - (battery->x() + battery->width()), 18);
}

// A resize rescales the header at once: the drop-down as wide as the whole name needs in the new font (opened
// at 900 wide and widened to 1200, the name was cut), the battery row and icon at their new lengths.
TEST_F(PhoneSettingsTest, AResizeRescalesTheHeaderAtOnce) {
    home = openPhoneHome(QSize(900, 800));
    ASSERT_NE(home, nullptr);
    putRecord("TK-VRM20X(USB) Living room", [](CorvaneModel& m) { m.model = Model::tkvrm20x; });
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(home->bar()->item(NavigationSection::settings)));
    run(400);
    QWidget* page = home->sectionPage(NavigationSection::settings);
    ASSERT_NE(page, nullptr);
    auto* dropdown = page->findChild<DeviceSelectDropdownButtonMenu*>();
    auto* strip = page->findChild<QWidget*>("batteryStrip");
    auto* battery = page->findChild<QWidget*>("batteryIcon");
    ASSERT_TRUE(dropdown && strip && battery);
    for (QSize size : {QSize(1200, 900), QSize(900, 800), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        const int hintBefore = dropdown->sizeHint().width();
        app->resize(size);
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            clock->runPending();
        }
        ASSERT_EQ(SizeExtension::windowSize().width(), size.width());
        if (size.width() != 900) { EXPECT_GT(dropdown->sizeHint().width(), hintBefore); }
        EXPECT_EQ(dropdown->width(), dropdown->sizeHint().width());
        EXPECT_EQ(strip->height(), int(std::lround(SizeExtension::wMax(32))));
        EXPECT_EQ(battery->size(), QSize(int(std::lround(SizeExtension::wMax(43))), int(std::lround(SizeExtension::wMax(35)))));
    }
}

TEST_F(PhoneSettingsTest, AboutThisAppPushesItsRouteAndBackReturns) {
    struct Case {
        QString lang, title;
    };
    for (const Case& c : {Case{"en", "About this app"}, Case{"ja", "このアプリについて"}}) {
        SCOPED_TRACE(c.lang.toStdString());
        localeProvider().set(c.lang);
        QWidget* page = openSettings();
        ASSERT_NE(page, nullptr);
        auto* row = page->findChild<QWidget*>("nav.aboutApp");
        ASSERT_NE(row, nullptr);
        QStringList texts;
        for (auto* l : row->findChildren<QLabel*>()) texts << l->text();
        EXPECT_TRUE(texts.contains(c.title)) << texts.join('|').toStdString();
        click(row);
        clock->runPending();
        Navigator* nav = app->navigator();
        ASSERT_EQ(nav->depth(), 2);
        EXPECT_NE(qobject_cast<AboutAppScreen*>(nav->currentRoute()->page()), nullptr);
        auto* back = nav->currentRoute()->page()->findChild<QWidget*>("myAppBarBack");
        ASSERT_NE(back, nullptr);
        click(back);
        clock->runPending();
        run(400);
        EXPECT_EQ(nav->depth(), 1);
        EXPECT_EQ(nav->currentRoute()->page(), static_cast<QWidget*>(home));
        EXPECT_EQ(navigationProvider().value(), NavigationSection::settings);
        EXPECT_EQ(home->currentSectionPage(), page);
        app.reset();
        navigationProvider().set(NavigationSection::control);
    }
}

}  // namespace
