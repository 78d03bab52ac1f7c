#pragma once
// The phone home page in the application's root window (414 x 896 unless a test asks for another size),
// over the desktop home's fixture: virtual transmitters, the process-wide view-model, the fake clock, input
// through the window. Adds touch, trackpad and wheel input and a recorder of the sections set.
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "view/home/home_fixture.h"
#include "view/phone/bottom_bar.h"
#include "view/phone/home.h"
#include "view/phone/page_view.h"

class PhoneHomeFixture : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        diagnosticProvider().set(false);
        firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
    }

    Home* openPhoneHome(QSize size = QSize(414, 896)) {
        app = std::make_unique<MyApp>(QString());
        app->resize(size);
        SizeExtension::setWindowSize(QSizeF(size));
        app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        app->navigator()->pushNamed(QStringLiteral("/home"));
        clock->runPending();
        auto* home = qobject_cast<Home*>(app->navigator()->currentRoute()->page());
        EXPECT_NE(home, nullptr);
        if (home) {
            // Sections set from now on, in order.
            navigationProvider().watch(home, [this](const NavigationSection& s) { sectionsSet.push_back(s); });
        }
        return home;
    }

    QPoint centreOf(QWidget* w) const { return w->mapTo(app.get(), w->rect().center()); }

    static QPointingDevice* touchScreen() {
        static QPointingDevice* d = QTest::createTouchDevice();
        return d;
    }
    // A finger moved from `from` by dx in steps, through the window.
    void touchSwipe(QPoint from, int dx, int dy = 0, int steps = 8) {
        QTest::touchEvent(window(), touchScreen()).press(0, from, window());
        for (int i = 1; i <= steps; ++i)
            QTest::touchEvent(window(), touchScreen()).move(0, from + QPoint(dx * i / steps, dy * i / steps), window());
        QTest::touchEvent(window(), touchScreen()).release(0, from + QPoint(dx, dy), window());
    }
    void wheel(QPoint at, QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
        // Marked as the system's (sendEvent would clear that), so that the window hands it to the widget under
        // the pointer and it travels up the parents until one takes it.
        QWheelEvent e(QPointF(at), QPointF(window()->mapToGlobal(at)), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      phase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(window(), &e);
    }
    // A trackpad's two-finger swipe by dx pixels, with its phases.
    void trackpadSwipe(QPoint at, int dx, int steps = 8) {
        wheel(at, {}, {}, Qt::ScrollBegin);
        for (int i = 0; i < steps; ++i) wheel(at, QPoint(dx / steps, 0), QPoint(dx / steps, 0), Qt::ScrollUpdate);
        wheel(at, {}, {}, Qt::ScrollEnd);
    }
    // One notch of a horizontal wheel (positive: towards the left, the previous page).
    void wheelNotch(QPoint at, int direction) { wheel(at, {}, QPoint(120 * direction, 0), Qt::NoScrollPhase); }

    std::vector<NavigationSection> sectionsSet;
};
