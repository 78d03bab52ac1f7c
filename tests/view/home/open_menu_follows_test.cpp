// An open menu follows what it shows and where its button is. The device drop-down's menu open while a
// second device connects or the shown device is unplugged, and the phone sound-mode menu open while the
// device changes the mode, equal the same menu opened after the change (entries, their link icons, ticks and
// places). A menu open while the window crosses the desktop/phone boundary equals the window resized first and
// the menu opened after: under its button where the button is still in view, inside the window, or gone.
#include <QCryptographicHash>
#include <QMenu>

#include "view/home/resized_equals_started_fixture.h"

namespace {
using namespace resizecheck;
using Profile = VirtualTransmitter::Profile;

// The window and its popups, with what each menu entry's icon and tick show.
QStringList shotWithMenus(MyApp& app) {
    QStringList out = windowShot(app);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (!menu || !menu->isVisible()) continue;
        for (QAction* a : menu->actions()) {
            const QImage icon = a->icon().pixmap(QSize(20, 20)).toImage();
            const QByteArray bits(reinterpret_cast<const char*>(icon.constBits()), int(icon.sizeInBytes()));
            out << QStringLiteral("  entry '%1' checked=%2 icon=%3")
                       .arg(a->text())
                       .arg(a->isChecked())
                       .arg(QString::fromLatin1(QCryptographicHash::hash(bits, QCryptographicHash::Md5).toHex()));
        }
    }
    return out;
}

QMenu* openMenu() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible()) return m;
    return nullptr;
}

// Each menu a window shows lies inside the window.
std::string menusOutsideTheWindow(MyApp& app) {
    const QRect window(app.mapToGlobal(QPoint()), app.size());
    std::string out;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible() && !window.contains(m->geometry()))
            out += QStringLiteral("menu '%1' at %2,%3 %4x%5 outside the window %6x%7\n")
                       .arg(m->objectName())
                       .arg(m->x() - window.x())
                       .arg(m->y() - window.y())
                       .arg(m->width())
                       .arg(m->height())
                       .arg(window.width())
                       .arg(window.height())
                       .toStdString();
    return out;
}

enum class DropDown { device, soundMode };

struct Change {
    const char* name;
    bool phone;
    DropDown dropDown;
    // Changes the data the open menu shows; the fixture settles after.
    std::function<void(class OpenMenuFollows&)> change;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class OpenMenuFollows : public PhoneHomeFixture {
protected:
    void SetUp() override {
        PhoneHomeFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        installLoopbackNetwork(client, server);
        privacyPolicyAgreementNotifier().set(true);
    }
    void TearDown() override {
        if (app) closeEverything(*app);
        app.reset();
        firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        PhoneHomeFixture::TearDown();
        removeLoopbackNetwork();
    }
    void settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            run(300);
        }
    }
    void start(bool phone, QSize size) {
        if (app) closeEverything(*app);
        app.reset();
        settle();
        if (phone) openPhoneHome(size);
        else openHome(size);
        settle();
    }
    // Clicks the first drop-down of that kind whose button is in view; false when none is.
    bool clickDropDown(DropDown which) {
        QApplication::processEvents();
        QList<QWidget*> found;
        if (which == DropDown::device)
            for (auto* w : app->findChildren<DeviceSelectDropdownButtonMenu*>()) found << w;
        else
            for (auto* w : app->findChildren<SelectSoundModeMenu*>()) found << w;
        for (QWidget* w : found) {
            if (!w->isVisible() || w->visibleRegion().isEmpty()) continue;
            QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {}, w->mapTo(app.get(), w->visibleRegion().boundingRect().center()));
            settle();
            return true;
        }
        return false;
    }
    void closeMenus() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible()) m->close();
        settle();
    }

public:
    // A second TK-VRM40 found on the bus while the first stays the selected one.
    void plugSecond() {
        const QString path = QStringLiteral("/dev/hidraw-home-second-%1").arg(nextPath++);
        backend().addDevice(VirtualTransmitter::create(Profile::vrm40, path, QStringLiteral("TK-VRM40 Second")));
        paths << path;
        run(4500);
    }
    void unplugFirst() {
        backend().removeDevice(paths.first());
        run(2000);
    }
    void soundModeFromTheDevice(int id) { first->notify(0x43, {uint8_t(id)}); }

    std::shared_ptr<VirtualTransmitter> first;
    LoopbackHttpsServer server;
    QtHttpClient client;
};

class MenuOpenWhileItsDataChanges : public OpenMenuFollows, public ::testing::WithParamInterface<Change> {};

TEST_P(MenuOpenWhileItsDataChanges, EqualsTheMenuOpenedAfterTheChange) {
    const Change& c = GetParam();
    first = connect(Profile::vrm40, kVrm40);
    settle();
    start(c.phone, c.phone ? QSize(414, 896) : QSize(1024, 768));
    ASSERT_TRUE(clickDropDown(c.dropDown));
    ASSERT_NE(openMenu(), nullptr);
    const QStringList before = shotWithMenus(*app);
    c.change(*this);
    settle();
    const QStringList live = shotWithMenus(*app);
    ASSERT_NE(openMenu(), nullptr) << "the menu closed";
    EXPECT_FALSE(difference(live, before, "changed").empty()) << "the change shows nothing";

    closeMenus();
    ASSERT_TRUE(clickDropDown(c.dropDown));
    const QStringList fresh = shotWithMenus(*app);
    const std::string diff = difference(live, fresh, "open through the change");
    EXPECT_TRUE(diff.empty()) << diff;
}

const Change changes[] = {
    {"device_menu_second_device_connects", false, DropDown::device, [](OpenMenuFollows& t) { t.plugSecond(); }},
    {"device_menu_shown_device_unplugged", false, DropDown::device, [](OpenMenuFollows& t) { t.unplugFirst(); }},
    {"phone_device_menu_second_device_connects", true, DropDown::device, [](OpenMenuFollows& t) { t.plugSecond(); }},
    {"phone_device_menu_shown_device_unplugged", true, DropDown::device, [](OpenMenuFollows& t) { t.unplugFirst(); }},
    {"phone_sound_mode_menu_mode_changed_on_the_device", true, DropDown::soundMode,
     [](OpenMenuFollows& t) { t.soundModeFromTheDevice(5); }},
};
INSTANTIATE_TEST_SUITE_P(Changes, MenuOpenWhileItsDataChanges, ::testing::ValuesIn(changes),
                         [](const ::testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

struct Crossing {
    const char* name;
    bool phone;  // the home page's layout, chosen by the size it starts at
    DropDown dropDown;
    QSize from, to;
};
void PrintTo(const Crossing& c, std::ostream* os) { *os << c.name; }

class MenuOpenWhileTheWindowCrosses : public OpenMenuFollows, public ::testing::WithParamInterface<Crossing> {};

TEST_P(MenuOpenWhileTheWindowCrosses, EqualsTheWindowResizedThenTheMenuOpened) {
    const Crossing& c = GetParam();
    first = connect(Profile::vrm40, kVrm40);
    settle();
    start(c.phone, c.from);
    ASSERT_TRUE(clickDropDown(c.dropDown));
    ASSERT_NE(openMenu(), nullptr);
    app->resize(c.to);
    settle();
    const QStringList live = shotWithMenus(*app);
    const std::string outside = menusOutsideTheWindow(*app);
    EXPECT_TRUE(outside.empty()) << outside;

    start(c.phone, c.from);
    app->resize(c.to);
    settle();
    clickDropDown(c.dropDown);  // nothing opens where no button is in view
    const QStringList fresh = shotWithMenus(*app);
    const std::string diff = difference(live, fresh, "open through the resize");
    EXPECT_TRUE(diff.empty()) << diff;
}

const Crossing crossings[] = {
    {"desktop_device_menu_narrowed_to_a_phone", false, DropDown::device, {1024, 768}, {414, 896}},
    {"desktop_device_menu_narrowed_to_the_smallest", false, DropDown::device, {1024, 768}, {336, 489}},
    {"phone_device_menu_widened_to_a_desktop", true, DropDown::device, {414, 896}, {1024, 768}},
    {"phone_sound_mode_menu_widened_to_a_desktop", true, DropDown::soundMode, {414, 896}, {1024, 768}},
    {"phone_sound_mode_menu_narrowed_to_the_smallest", true, DropDown::soundMode, {414, 896}, {336, 489}},
};
INSTANTIATE_TEST_SUITE_P(Crossings, MenuOpenWhileTheWindowCrosses, ::testing::ValuesIn(crossings),
                         [](const ::testing::TestParamInfo<Crossing>& i) { return std::string(i.param.name); });
}  // namespace
