// The keyboard reaches what the user sees, and only that: for every page and dialog of both layouts, one round
// of Tab stops only on controls that are in view, named, marked and in reading order, and stays inside an open
// dialog; nothing reaches the speaker on the way. Escape answers a dialog as its way out does (or not at all
// where it has none) and goes back from a pushed page, and the focus comes back to the control that opened it.
#include <QAccessible>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollArea>
#include <QTest>

#include "view/navigation/keyboard_focus.h"
#include "view/common/my_switch.h"
#include "view/shared/qor_selector.h"
#include "view/shared/sound_mode_item.h"
#include "view/theme/elevated_button.h"
#include "view/home/open_everything.h"
#include "view/phone/phone_home_fixture.h"

namespace {
using namespace openall;

QString spokenName(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

// The control with the focus: through a graphics view (the turned equaliser dialog), the one inside what it shows.
QWidget* focused() {
    QWidget* f = QApplication::focusWidget();
    if (auto* v = qobject_cast<QGraphicsView*>(f))
        if (QGraphicsItem* item = v->scene() ? v->scene()->focusItem() : nullptr; item && item->isWidget())
            if (auto* p = qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)); p && p->widget())
                return p->widget()->focusWidget() ? p->widget()->focusWidget() : p->widget();
    return f;
}

// Whether w is shown inside layer, also through a graphics view.
bool inside(const QWidget* layer, const QWidget* w) {
    for (const QWidget* at = w; at; at = at->parentWidget()) {
        if (at == layer) return true;
        if (at->isWindow() && at->graphicsProxyWidget() && at->graphicsProxyWidget()->scene() &&
            !at->graphicsProxyWidget()->scene()->views().isEmpty())
            at = at->graphicsProxyWidget()->scene()->views().first();
        if (at == layer) return true;
    }
    return false;
}

// Whether a shown control under w takes Tab, also through a graphics view.
bool takesTabInside(QWidget* w) {
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !qobject_cast<QScrollArea*>(c) &&
            !qobject_cast<QGraphicsView*>(c))
            return true;
        if (auto* v = qobject_cast<QGraphicsView*>(c); v && v->isVisible() && v->scene())
            for (QGraphicsItem* item : v->scene()->items())
                if (item->isWidget())
                    if (auto* p = qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)); p && p->widget())
                        if (takesTabInside(p->widget())) return true;
    }
    return false;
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
            QWidget* f = focused();
            ASSERT_TRUE(f) << "Tab left no focus";
            if (!round.empty() && f == round.front()) break;
            ASSERT_LT(i, 299) << "Tab never comes round";
            SCOPED_TRACE(describe(f).toStdString());
            if (!(f->focusPolicy() & Qt::TabFocus)) {
                // Nothing to reach (the running firmware update): the focus stays where the page put it.
                EXPECT_TRUE(round.empty()) << "Tab reached a control that takes no Tab";
                EXPECT_FALSE(takesTabInside(layer ? layer : app.get())) << "Tab reached none of the controls";
                if (layer) {
                    EXPECT_TRUE(inside(layer, f));
                }
                round.push_back(f);
                continue;
            }
            EXPECT_TRUE(f->isVisible() && !f->visibleRegion().isEmpty()) << "a stop out of sight";
            EXPECT_FALSE(spokenName(f).isEmpty()) << "a stop without a name";
            EXPECT_TRUE(KeyboardFocus::showsMark(f)) << "a stop without the focus mark";
            if (layer) {
                EXPECT_TRUE(inside(layer, f)) << "Tab left the open dialog";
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
        {"the application's end notice: stays (its OK ends the application)",
         dialog([](const PageServices&) { return new EndAppDialog(true); }), false},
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

// What assistive technology reads of the control page, in both layouts: every shown focusable node of the
// window's accessibility tree has a name, and the switches, enable marks and input buttons report checkable
// with the state they show.
TEST_F(KeyboardWalkTest, TheControlPageReadsOutEveryControl) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        start(phone, kVrm40);
        int focusable = 0;
        std::function<void(QAccessibleInterface*, int)> visit = [&](QAccessibleInterface* i, int depth) {
            if (!i || depth > 60) return;
            const QAccessible::State st = i->state();
            // Scroll areas hold the controls and are no stops of Tab.
            if (st.focusable && !st.invisible && !qobject_cast<QScrollArea*>(i->object())) {
                ++focusable;
                QWidget* w = qobject_cast<QWidget*>(i->object());
                EXPECT_FALSE(i->text(QAccessible::Name).isEmpty()) << "no name: " << (w ? describe(w).toStdString() : "");
            }
            for (int c = 0; c < i->childCount(); ++c) visit(i->child(c), depth + 1);
        };
        visit(QAccessible::queryAccessibleInterface(app.get()), 0);
        EXPECT_GT(focusable, 20);

        auto reads = [](QWidget* w, bool shown) {
            SCOPED_TRACE(describe(w).toStdString());
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            ASSERT_TRUE(i);
            EXPECT_TRUE(i->state().checkable);
            EXPECT_EQ(bool(i->state().checked), shown);
        };
        int checkables = 0;
        for (auto* s : app->findChildren<MySwitch*>())
            if (s->isVisible()) reads(s, s->value()), ++checkables;
        for (auto* item : app->findChildren<SoundModeItem*>())
            if (item->isVisible()) reads(item->enableMark(), item->markEnabled()), ++checkables;
        for (auto* sel : app->findChildren<QorSelector*>())
            if (sel->isVisible())
                for (int k = 0; k < 4; ++k) reads(sel->segment(Selector(k)), Selector(k) == sel->highlighted()), ++checkables;
        EXPECT_GE(checkables, 4);
        // The enable marks name their modes: no two alike.
        QStringList marks;
        for (auto* item : app->findChildren<SoundModeItem*>())
            if (item->isVisible()) marks << spokenName(item->enableMark());
        EXPECT_EQ(QSet<QString>(marks.begin(), marks.end()).size(), marks.size()) << marks.join(u'|').toStdString();
        closeEverything(*app);
        app.reset();
        settle();
    }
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
