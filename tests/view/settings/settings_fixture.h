#pragma once
// The settings pages against the process-wide view-model and registry (as the application runs them), reset
// for every test: fresh preferences and encrypted store, an empty registry, the fake clock, and devices whose
// sessions talk to virtual transmitters, so what a control sends is checked as the frames the device got.
#include <functional>
#include <memory>
#include <vector>

#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "l10n/app_localizations.h"
#include "model/corvane_device.h"
#include "model/protocol/enm_command.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/browser_opener.h"
#include "platform/encrypted_store.h"
#include "repositories/app_settings_repository.h"
#include "state/providers.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"
#include "view/common/my_slider.h"
#include "view/shell/route_table.h"
#include "view/shell/shell_fixture.h"
#include "view_model/view_model_fixture.h"
#include "services/device_objects.h"

constexpr int code(EnmCommand c) { return static_cast<int>(c); }

class SettingsFixture : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        setEncryptedStore(&secure);
        corvaneListManager() = CorvaneListManager(secure);
        vm().setHomeContext(&host);
        vm().holder().set(std::make_shared<CorvaneModel>());
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        navigationProvider().set(NavigationSection::settings);
        localeProvider().update(QStringLiteral("en"));
        AppSettingsRepository::instance().setPrivacyPolicyAgreement(true);
        browserOpener().setRecordingForTesting(true);
        Navigator::setTransitionsEnabled(false);
    }
    void TearDown() override {
        nav.reset();
        vm().holder().set(std::make_shared<CorvaneModel>());
        vm().setHomeContext(nullptr);
        corvaneListManager() = CorvaneListManager(secure);
        for (auto& s : sessions) s->close();
        sessions.clear();
        browserOpener().setRecordingForTesting(false);
        setEncryptedStore(nullptr);
        ShellTest::TearDown();
    }

    static QorControlViewModel& vm() { return qorControlViewModelProvider(); }
    // What the pages the navigator opens are handed: the run's set unless a fixture gives its own.
    virtual PageServices pageServices() { return services(); }

    struct Device {
        std::shared_ptr<VirtualTransmitter> dev;
        QString uuid;
        int count(EnmCommand c) const { return dev->count(code(c)); }
        std::vector<uint8_t> last(EnmCommand c) const { return dev->requestsWithCode(code(c)).back().payload; }
    };

    // A registered, ready device of that model with a session over a virtual transmitter, selected.
    Device addDevice(const QString& uuid, Model model, const std::function<void(CorvaneModel&)>& edit = {},
                     bool select = true) {
        using P = VirtualTransmitter::Profile;
        const P profile = model == Model::tkvrm40 ? P::vrm40 : model == Model::tkvrm20x ? P::vrm20xCommon : P::vrm20;
        const QString path = QStringLiteral("/dev/hidraw-settings-%1").arg(sessions.size());
        auto dev = VirtualTransmitter::create(profile, path);
        hid.addDevice(dev);
        auto session = createCorvaneDeviceFromHid(hid.openDevice(path), true, SessionTargets{corvaneManager(), corvaneListManager()});
        sessions.push_back(session);
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = uuid;
        m->name = uuid + QStringLiteral(" name");
        m->model = model;
        m->neckspeakerConnected = true;
        m->firstNeckspeakerConnected = true;
        m->isFirstNeckspeakerMain = true;
        m->transmitterConnectionState = QorConnectionState::ready;
        m->txNxpVersion = QStringLiteral("700");
        m->rxMcuVersion = QStringLiteral("700");
        m->corvaneDevice = session;
        if (edit) edit(*m);
        corvaneListManager().registerModel(m, true);
        if (select) vm().selectCorvane(uuid);
        dev->clearRecord();
        return {dev, uuid};
    }
    // A registered record without a session.
    void addRecord(const QString& uuid, const std::function<void(CorvaneModel&)>& edit = {}) {
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = uuid;
        m->name = uuid + QStringLiteral(" name");
        if (edit) edit(*m);
        corvaneListManager().registerModel(m, true);
    }
    // A change of the selected record as a device report would make it: nothing is sent.
    void deviceChanges(const std::function<void(CorvaneModel&)>& edit) {
        auto m = std::make_shared<CorvaneModel>(*vm().state());
        edit(*m);
        vm().refreshScreen(m, m->uuid);
    }

    // Hosts page as the "/home" route of a navigator in a shown window; other names open their real pages.
    template <class Page>
    Page* host_(Page* page, QSize size = {1024, 768}) {
        nav = std::make_unique<Navigator>();
        nav->addNamedRoute(QStringLiteral("/home"), [page] {
            return std::make_shared<Route>(QStringLiteral("/home"), [page](Route&) { return page; });
        });
        nav->setRouteGenerator([this](const QString& name) { return generateRoute(name, pageServices()); });
        nav->resize(size);
        nav->pushNamed(QStringLiteral("/home"));
        nav->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(nav.get()));
        return page;
    }
    QString topPage() const {
        auto* r = nav ? nav->currentRoute() : nullptr;
        return r && r->page() ? r->page()->objectName() : QString();
    }

    // Deletes the content that a rebuild replaced (it goes once the event loop turns).
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A left click on a widget's centre.
    void click(QWidget* w) {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // A drag along a slider from its value to each value in turn, released at the last.
    void drag(MySlider* s, std::initializer_list<double> values) {
        ASSERT_TRUE(s);
        QWidget* win = s->window();
        auto at = [&](double v) { return s->mapTo(win, s->positionOf(v)); };
        QTest::mousePress(win->windowHandle(), Qt::LeftButton, {}, at(s->value()));
        double last = s->value();
        for (double v : values) {
            QTest::mouseMove(win->windowHandle(), at(v));
            last = v;
        }
        QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, {}, at(last));
    }

    InMemoryEncryptedStore secure;
    FakeHidBackend hid;
    std::vector<std::shared_ptr<CorvaneDevice>> sessions;
    RecordingHost host;
    std::unique_ptr<Navigator> nav;
};
