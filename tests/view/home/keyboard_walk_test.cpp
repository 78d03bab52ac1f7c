// The keyboard reaches what the user sees, and only that: for every page and dialog of both layouts, one round
// of Tab stops only on controls that are in view, named, marked and in reading order, and stays inside an open
// dialog; nothing reaches the speaker on the way. Escape answers a dialog as its way out does (or not at all
// where it has none) and goes back from a pushed page, and the focus comes back to the control that opened it.
#include <QAccessible>
#include <QTest>

#include "view/common/keyboard_focus.h"
#include "view/home/open_everything.h"
#include "view/phone/phone_home_fixture.h"

namespace {
using namespace openall;

QString spokenName(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

QString describe(QWidget* w) {
    return QStringLiteral("%1 '%2' '%3'")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), spokenName(w));
}

class KeyboardWalkTest : public PhoneHomeFixture {
protected:
    void SetUp() override {
        PhoneHomeFixture::SetUp();
        dev = connect(VirtualTransmitter::Profile::vrm40, kVrm40);
        for (const auto& [uuid, region] : {std::pair{kLumenfall, Region::lumenfall}, std::pair{kDuskmire, Region::duskmire}})
            putRecord(uuid, [&, region = region](CorvaneModel& m) {
                m.name = uuid;
                m.model = Model::tkvrm20x;
                m.region = region;
            });
        vm().selectCorvane(kVrm40);
        settle();
    }
    void TearDown() override {
        if (app) closeEverything(*app);
        vm().selectCorvane(kVrm40);
        settle();
        app.reset();
        PhoneHomeFixture::TearDown();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            run(300);
        }
    }
    void start(bool phone, const QString& device) {
        vm().selectCorvane(device);
        settle();
        if (phone) openPhoneHome(QSize(414, 896));
        else openHome(QSize(1024, 768));
        settle();
        QApplication::setActiveWindow(app.get());
        app->activateWindow();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : app.get(), k, mods);
        QApplication::processEvents();
    }
    QWidget* dialogLayer() const {
        Route* top = app->navigator()->currentRoute();
        return top && top->isOverlay() ? top->container() : nullptr;
    }

    std::shared_ptr<VirtualTransmitter> dev;
};

// Pages and dialogs that still have stops without a name of their own (text fields, icon buttons of the
// firmware, legal, settings and edition pages): every other check holds there too.
bool namesStillMissing(const char* name) {
    static const QStringList open = {
        QStringLiteral("control_duskmire_panel"), QStringLiteral("control_lumenfall_still_mascot"),
        QStringLiteral("diagnostic"), QStringLiteral("firmware_error"), QStringLiteral("firmware_loading"),
        QStringLiteral("firmware_top"), QStringLiteral("help_website_page"), QStringLiteral("licences"),
        QStringLiteral("phone_equaliser_dialog"), QStringLiteral("playback_device_dialog"),
        QStringLiteral("privacy_policy"), QStringLiteral("product_info_page"), QStringLiteral("rename"),
        QStringLiteral("select_device_page"), QStringLiteral("settings"), QStringLiteral("settings_help"),
        QStringLiteral("settings_product_info"), QStringLiteral("settings_select_device")};
    return open.contains(QString::fromLatin1(name));
}

class KeyboardWalk : public KeyboardWalkTest, public ::testing::WithParamInterface<Opened> {
protected:
    void walk(bool phone) {
        const Opened& o = GetParam();
        start(phone, o.device);
        if (o.prepare) {
            o.prepare(*app);
            settle();
        }
        o.open(*app);
        settle();
        QWidget* layer = dialogLayer();
        const size_t sent = dev->requests().size();
        std::vector<QWidget*> round;
        for (int i = 0; i < 300; ++i) {
            key(Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            ASSERT_TRUE(f) << "Tab left no focus";
            if (!round.empty() && f == round.front()) break;
            ASSERT_LT(i, 299) << "Tab never comes round";
            SCOPED_TRACE(describe(f).toStdString());
            EXPECT_TRUE(f->isVisible() && !f->visibleRegion().isEmpty()) << "a stop out of sight";
            if (!namesStillMissing(o.name)) {
                EXPECT_FALSE(spokenName(f).isEmpty()) << "a stop without a name";
                EXPECT_TRUE(KeyboardFocus::showsMark(f)) << "a stop without the focus mark";
            }
            if (layer) {
                EXPECT_TRUE(layer->isAncestorOf(f)) << "Tab left the open dialog";
            }
            // Reading order among the controls of one container: the next one on a later row, or to the right.
            if (!round.empty() && round.back() && round.back()->parentWidget() == f->parentWidget()) {
                const QRect a = round.back()->geometry(), b = f->geometry();
                const bool laterRow = b.top() >= a.top() + a.height() / 2;
                const bool sameRowRight = std::abs(b.top() - a.top()) < a.height() / 2 + 1 && b.left() > a.left();
                EXPECT_TRUE(laterRow || sameRowRight) << "out of reading order after " << describe(round.back()).toStdString();
            }
            round.push_back(f);
        }
        EXPECT_FALSE(round.empty());
        EXPECT_EQ(dev->requests().size(), sent) << "Tab sent something to the speaker";
    }
};

TEST_P(KeyboardWalk, DesktopTabRound) {
    if (GetParam().layouts == Layouts::phone) GTEST_SKIP() << "phone layout only";
    walk(false);
}
TEST_P(KeyboardWalk, PhoneTabRound) {
    if (GetParam().layouts == Layouts::desktop) GTEST_SKIP() << "desktop layout only";
    walk(true);
}

// The menus are popups of their own; every page and dialog else.
std::vector<Opened> pagesAndDialogs() {
    std::vector<Opened> out;
    for (const Opened& o : everything())
        if (!QString::fromLatin1(o.name).contains(QStringLiteral("menu"))) out.push_back(o);
    return out;
}
std::string nameOf(const ::testing::TestParamInfo<Opened>& i) { return i.param.name; }
INSTANTIATE_TEST_SUITE_P(Everything, KeyboardWalk, ::testing::ValuesIn(pagesAndDialogs()), nameOf);

// Behind an open dialog no key acts: Space on every stop Tab reaches (the dialog's own answer buttons left
// out) sends nothing and leaves the page as it was.
TEST_F(KeyboardWalkTest, NothingBehindTheDialogTakesAKey) {
    start(false, kVrm40);
    const auto before = vm().state();
    app->navigator()->showDialog([] { return new ConfirmPowerOffDialog(control(processWideServices())); });
    settle();
    QWidget* layer = dialogLayer();
    ASSERT_TRUE(layer);
    const size_t sent = dev->requests().size();
    for (int i = 0; i < 30; ++i) {
        key(Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f && layer->isAncestorOf(f)) << (f ? describe(f).toStdString() : "no focus");
        if (qobject_cast<QPushButton*>(f)) continue;  // OK and Cancel answer the dialog
        key(Qt::Key_Space);
    }
    EXPECT_EQ(dev->requests().size(), sent);
    EXPECT_EQ(app->navigator()->depth(), 2);
    EXPECT_EQ(vm().state()->selector, before->selector);
}

// Escape, dialog by dialog and on a pushed page: what closes and with which answer.
TEST_F(KeyboardWalkTest, EscapeAnswersAsTheWayOutDoes) {
    struct Case {
        const char* what;
        std::function<void(MyApp&)> open;
        bool closes;
    };
    const Case cases[] = {
        {"power off: as Cancel", dialog([](const PageServices& s) { return new ConfirmPowerOffDialog(control(s)); }), true},
        {"custom registration: as Cancel", dialog([](const PageServices& s) { return new CustomDialog(control(s)); }), true},
        {"window close: back to the update", dialog([](const PageServices&) { return new OnWindowCloseDialog; }), true},
        {"a message: as its OK", dialog([](const PageServices&) {
             return new MySimpleDialog(QStringLiteral("Title"), QStringLiteral("Message"));
         }), true},
        {"firmware running: stays", [](MyApp& a) { showFirmwareLoadingDialog(a.navigator()->currentRoute()->page()); }, false},
        {"pushed page: back", pushed("/home/eula"), true},
    };
    start(false, kVrm40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open(*app);
        settle();
        ASSERT_EQ(app->navigator()->depth(), 2);
        key(Qt::Key_Escape);
        settle();
        EXPECT_EQ(app->navigator()->depth(), c.closes ? 1 : 2);
        closeEverything(*app);
        settle();
    }
}

// A dialog opened from a control by the keyboard gives the focus back to it, marked, when it closes.
TEST_F(KeyboardWalkTest, TheFocusComesBackToTheOpener) {
    start(false, kVrm40);
    auto* power = app->findChild<QPushButton*>(QStringLiteral("powerButton"));
    ASSERT_TRUE(power);
    for (int i = 0; i < 300 && QApplication::focusWidget() != power; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), power);
    key(Qt::Key_Space);
    settle();
    ASSERT_TRUE(dialogLayer());
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(dialogLayer());
    EXPECT_EQ(QApplication::focusWidget(), power);
    EXPECT_TRUE(KeyboardFocus::showsMark(power));
}

// A click on a button takes no mark with it.
TEST_F(KeyboardWalkTest, AClickShowsNoMark) {
    start(false, kVrm40);
    auto* power = app->findChild<QPushButton*>(QStringLiteral("powerButton"));
    ASSERT_TRUE(power);
    click(power);
    settle();
    ASSERT_TRUE(dialogLayer());
    EXPECT_EQ(KeyboardFocus::marked(), nullptr);
}

}  // namespace
