#pragma once
// The control page's pieces hosted in a plain page of a navigator, over a control view-model whose selected
// device is a ready TK-VRM40 record with a virtual transmitter attached (its received frames are checked).
// Input goes through the window, as a user's would.
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "model/protocol/enm_command.h"
#include "view/navigation/navigator.h"
#include "view/shell/process_services.h"
#include "view/util/size_extension.h"
#include "view_model/view_model_fixture.h"
#include "view/shell/services_with.h"

constexpr int code(EnmCommand c) { return static_cast<int>(c); }

class ControlFixture : public ViewModelFixture {
protected:
    static inline const QString kA = QStringLiteral("UUID-A");

    void SetUp() override {
        Navigator::setTransitionsEnabled(false);
        SizeExtension::setWindowSize(QSizeF(1024, 768));
        nav.resize(1024, 768);
        nav.addNamedRoute(QStringLiteral("/home"), [this] {
            return std::make_shared<Route>(QStringLiteral("/home"), [this](Route&) {
                page = new QWidget;
                page->setObjectName(QStringLiteral("page"));
                auto* l = new QVBoxLayout(page);
                l->setContentsMargins(0, 0, 0, 0);
                l->setAlignment(Qt::AlignTop);
                return page.data();
            });
        });
        nav.pushNamed(QStringLiteral("/home"));
        nav.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
        nav.activateWindow();
        (void)QTest::qWaitForWindowActive(&nav);
        clock->runPending();
    }
    void TearDown() override { Navigator::setTransitionsEnabled(true); }

    // A ready record of the selected device, with 12 modes all enabled in the order 0..11 and mode 3 current.
    void makeDevice(const std::function<void(CorvaneModel&)>& change = {}) {
        addRecord(kA, [&](CorvaneModel& m) {
            m.neckspeakerConnected = true;
            m.transmitterConnectionState = QorConnectionState::ready;
            m.soundModeEnable.assign(12, true);
            m.soundModeOrder.clear();
            for (int i = 0; i < 12; ++i) m.soundModeOrder.push_back(i);
            m.soundMode = m.getSoundMode(3);
            if (change) change(m);
        });
        deviceSettings.setSelectedDeviceUuid(kA);
        makeViewModel();
        dev = attachDevice(kA);
    }

    // Puts w into the page and lays it out.
    template <class W>
    W* hostWidget(W* w) {
        page->layout()->addWidget(w);
        settle();
        return w;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            clock->runPending();
        }
    }
    QWindow* window() { return nav.windowHandle(); }
    QPoint inWindow(QWidget* w, QPoint p) { return w->mapTo(&nav, p); }
    QPoint centreOf(QWidget* w) { return w->rect().center(); }
    void click(QWidget* w, std::optional<QPoint> at = std::nullopt) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(w, at.value_or(centreOf(w))));
        settle();
    }
    void press(QWidget* w, QPoint at) {
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(w, at));
        settle();
    }
    void moveTo(QWidget* w, QPoint at) {
        QTest::mouseMove(window(), inWindow(w, at));
        settle();
    }
    void release(QWidget* w, QPoint at) {
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(w, at));
        settle();
    }
    // The content widget of the top route (a dialog while one is shown).
    QWidget* top() { return nav.currentRoute() ? nav.currentRoute()->page() : nullptr; }
    template <class T>
    T* topAs() { return qobject_cast<T*>(top()); }

    int sent(EnmCommand c) { return dev->count(code(c)); }
    std::vector<uint8_t> lastPayload(EnmCommand c) {
        const auto r = dev->requestsWithCode(code(c));
        return r.empty() ? std::vector<uint8_t>{} : r.back().payload;
    }
    CorvaneModelPtr current() { return vm->state(); }
    // What the pieces under test are handed: the run's set over this fixture's view-model (and the given
    // microphone-test service).
    PageServices services(MicTestService* micTest = nullptr) {
        return servicesWith(processWideServices(), {.vm = vm.get(), .micTest = micTest});
    }

    Navigator nav;
    QPointer<QWidget> page;
    std::shared_ptr<VirtualDevice> dev;
};
