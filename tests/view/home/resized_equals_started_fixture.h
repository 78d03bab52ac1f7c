// A window resized while something is open equals a start at that size with the same thing open: the texts,
// fonts, geometry and colours of every visible widget of the window and of its open popups (menus), for every
// entry of the open-everything table. The desktop layout is resized between 1024 x 768 and 1600 x 1000 and
// compared with a start at each size; the phone layout between 414 x 896 and 600 x 900, and since the home
// page keeps the design size it was built with, the wider window is compared with the same thing opened after
// the resize, and both ends of a round trip with a start there.
#pragma once
#include <QMenu>
#include <QScrollBar>
#include <QTextEdit>

#include "view/home/open_everything.h"
#include "view/home/switched_equals_started_fixture.h"

namespace resizecheck {
using namespace openall;

// The widgets of root, with what a scroll bar's handle is drawn from (its range, page step and value).
inline QStringList widgetsShot(QWidget* root) {
    QStringList out = switchcheck::shot(root);
    for (QScrollBar* bar : root->findChildren<QScrollBar*>()) {
        if (!bar->isVisible()) continue;
        // A text view lays a long document out in steps behind the event loop: its range tells the moment.
        bool inTextView = false;
        for (QObject* o = bar->parent(); o && !inTextView; o = o->parent()) inTextView = qobject_cast<QTextEdit*>(o);
        if (inTextView) continue;
        const QPoint at = bar->mapTo(root, QPoint());
        out << QStringLiteral("scroll bar '%1' %2,%3 range=%4..%5 page=%6 value=%7")
                   .arg(bar->objectName())
                   .arg(at.x())
                   .arg(at.y())
                   .arg(bar->minimum())
                   .arg(bar->maximum())
                   .arg(bar->pageStep())
                   .arg(bar->value());
    }
    return out;
}

// The window's widgets, then each visible popup of the application: where it lies against the window, its
// entries (text, font, place) and its own widgets.
inline QStringList windowShot(MyApp& app) {
    QStringList out = widgetsShot(&app);
    const QPoint origin = app.mapToGlobal(QPoint());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Widgets shown inside a graphics view (the turned equaliser) are not windows of their own.
        if (top == &app || !top->isVisible() || top->graphicsProxyWidget()) continue;
        const QPoint at = top->mapToGlobal(QPoint()) - origin;
        const QString head = QStringLiteral("popup %1 %2,%3 %4x%5 font=%6")
                                 .arg(QString::fromLatin1(top->metaObject()->className()))
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(top->width())
                                 .arg(top->height())
                                 .arg(top->font().toString());
        out << head;
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            for (QAction* a : menu->actions()) {
                const QRect r = menu->actionGeometry(a);
                out << QStringLiteral("  entry '%1' %2,%3 %4x%5 font=%6")
                           .arg(a->text())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(a->font().toString());
            }
        }
        for (const QString& line : widgetsShot(top)) out << QStringLiteral("  ") + line;
    }
    return out;
}

// The lines only one of two shots has, as a failure message (empty when they are equal).
inline std::string difference(const QStringList& live, const QStringList& fresh, const char* liveName) {
    QStringList onlyLive, onlyFresh;
    for (const QString& l : live)
        if (!fresh.contains(l)) onlyLive << l;
    for (const QString& l : fresh)
        if (!live.contains(l)) onlyFresh << l;
    if (onlyLive.isEmpty() && onlyFresh.isEmpty()) return {};
    return (QStringLiteral("%1 only:\n  ").arg(QString::fromLatin1(liveName)) + onlyLive.mid(0, 16).join(QStringLiteral("\n  ")) +
            QStringLiteral("\nfresh start only:\n  ") + onlyFresh.mid(0, 16).join(QStringLiteral("\n  ")))
        .toStdString();
}

class ResizedEqualsStartedTest : public PhoneHomeFixture, public ::testing::WithParamInterface<Opened> {
protected:
    void SetUp() override {
        PhoneHomeFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        installLoopbackNetwork(client, server);
        privacyPolicyAgreementNotifier().set(true);
        connect(VirtualTransmitter::Profile::vrm40, kVrm40);
        for (const auto& [uuid, region] : {std::pair{kLumenfall, Region::lumenfall}, std::pair{kDuskmire, Region::duskmire}}) {
            putRecord(uuid, [&, region = region](CorvaneModel& m) {
                m.name = uuid;
                m.model = Model::tkvrm20x;
                m.region = region;
            });
        }
        vm().selectCorvane(kVrm40);
        settle();
        // A window built right after an edition's first font reached the application differs from one built
        // later in a run (the process's first window, and the first after a change of edition): one window of
        // the entry's device made and gone first, so every start below is a start of a run in this state.
        vm().selectCorvane(GetParam().device);
        settle();
        openHome(QSize(1024, 768));
        settle();
        app.reset();
        settle();
    }
    void TearDown() override {
        // Back to the first device's edition while the window lives, so the next test starts as this one did.
        if (app) closeEverything(*app);
        vm().selectCorvane(kVrm40);
        settle();
        app.reset();
        closeEverything0();
        PhoneHomeFixture::TearDown();
        removeLoopbackNetwork();
    }
    static void closeEverything0() {
        firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        diagnosticProvider().set(false);
        pombitAnimationNotifier().set(true);
    }

    void settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            run(300);
        }
    }
    void startAt(bool phone, QSize size, const QString& device = {}) {
        if (app) closeEverything(*app);
        app.reset();
        settle();
        vm().selectCorvane(device.isEmpty() ? GetParam().device : device);
        settle();
        if (phone) openPhoneHome(size);
        else openHome(size);
        settle();
    }
    void resizeTo(QSize size) {
        app->resize(size);
        settle();
        ASSERT_EQ(SizeExtension::windowSize(), QSizeF(size));
    }
    QStringList openAndShoot() {
        if (GetParam().prepare) {
            GetParam().prepare(*app);
            settle();
        }
        GetParam().open(*app);
        settle();
        return windowShot(*app);
    }

    // Opened at a, resized to b and back: equal to the same thing opened in a window of b, and at a again to
    // the first shot.
    void resizedEqualsStarted(bool phone) {
        const QSize a = phone ? QSize(414, 896) : QSize(1024, 768);
        const QSize b = phone ? QSize(600, 900) : QSize(1600, 1000);
        startAt(phone, a);
        const QStringList atA = openAndShoot();
        resizeTo(b);
        const QStringList toB = windowShot(*app);
        resizeTo(a);
        const QStringList backToA = windowShot(*app);

        startAt(phone, phone ? a : b);
        if (phone) resizeTo(b);  // the phone home keeps the design size it was built with
        const QStringList freshB = openAndShoot();

        const std::string widened = difference(toB, freshB, "resized");
        EXPECT_TRUE(widened.empty()) << "at " << b.width() << "x" << b.height() << ":\n" << widened;
        const std::string back = difference(backToA, atA, "resized and back");
        EXPECT_TRUE(back.empty()) << "back at " << a.width() << "x" << a.height() << ":\n" << back;

        if (phone) {
            // Started on the tablet-sized window, narrowed and widened again.
            startAt(true, b);
            const QStringList started = openAndShoot();
            resizeTo(a);
            resizeTo(b);
            const std::string roundTrip = difference(windowShot(*app), started, "narrowed and back");
            EXPECT_TRUE(roundTrip.empty()) << "started at " << b.width() << "x" << b.height() << ":\n" << roundTrip;
        }
    }

    // The selected Lumenfall's LED index as a status report sets it: the edition colour with it.
    void setLumenfallLed(int led) {
        putRecord(kLumenfall, [led](CorvaneModel& m) {
            m.name = kLumenfall;
            m.model = Model::tkvrm20x;
            m.region = Region::lumenfall;
            m.ledIndex = led;
        });
        settle();
    }

    // Opened over the Lumenfall's page, then the edition colour changed: equal to the same thing opened in
    // that colour. The mascot is held still: playing, it takes room or none by the moment of its run.
    void themeChangedEqualsStarted(bool phone) {
        const QSize size = phone ? QSize(414, 896) : QSize(1024, 768);
        auto startStill = [&] {
            startAt(phone, size, kLumenfall);
            pombitAnimationNotifier().set(false);
            settle();
        };
        setLumenfallLed(0);
        startStill();
        openAndShoot();
        setLumenfallLed(2);
        const QStringList changed = windowShot(*app);
        startStill();
        const QStringList fresh = openAndShoot();
        const std::string diff = difference(changed, fresh, "changed");
        EXPECT_TRUE(diff.empty()) << diff;
    }

    LoopbackHttpsServer server;
    QtHttpClient client;
};

inline std::string nameOf(const ::testing::TestParamInfo<Opened>& i) { return i.param.name; }

}  // namespace resizecheck
