#pragma once
// The phone control page in the application's root window at a phone size (414 x 896), as the page of the
// "/home" route with the home page's message-bar host, over virtual transmitters found by the real discovery
// monitor and handled by the process-wide view-model, on the fake clock. Input goes through the window.
#include <QVBoxLayout>

#include "view/common/message_bar_host_widget.h"
#include "view/common/my_slider.h"
#include "view/home/home_fixture.h"
#include "view/phone/phone_control_screen.h"

class PhoneControlFixture : public HomeFixture {
protected:
    static constexpr QSize phoneSize{414, 896};

    phone::ControlScreen* openPage(QSize size = phoneSize) {
        app = std::make_unique<MyApp>(QString());
        app->resize(size);
        SizeExtension::setWindowSize(QSizeF(size));
        app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.get()));
        app->navigator()->push(std::make_shared<Route>(QStringLiteral("/home"), [this](Route&) {
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("Home"));
            auto* l = new QVBoxLayout(holder);
            l->setContentsMargins(0, 0, 0, 0);
            screen = new phone::ControlScreen(services());
            l->addWidget(screen);
            bars = new MessageBarHostWidget(holder);
            vm().setHomeContext(bars);
            return holder;
        }));
        settle();
        return screen;
    }

    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            clock->runPending();
        }
    }

    // A drag of a slider through the window: press on the thumb, move along the values, release at the last.
    void drag(MySlider* s, double from, const std::vector<double>& along) {
        for (QWidget* a = s->parentWidget(); a; a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(s);
        QApplication::processEvents();
        auto at = [&](double v) { return s->mapTo(app.get(), s->positionOf(v)); };
        QTest::mousePress(window(), Qt::LeftButton, {}, at(from));
        for (double v : along) QTest::mouseMove(window(), at(v));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, at(along.empty() ? from : along.back()));
        run(100);
    }

    static std::vector<int> payloads(const VirtualDevice& d, int code) {
        std::vector<int> out;
        for (const auto& r : d.requestsWithCode(code)) out.push_back(r.payload.empty() ? -1 : r.payload[0]);
        return out;
    }

    QPointer<phone::ControlScreen> screen;
    QPointer<MessageBarHostWidget> bars;
};
