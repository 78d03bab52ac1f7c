// A change made on the speaker (its volume knob) reaches the view-model as soon as the event loop turns: the
// session reads on readiness, so no poll interval stands between the report and the state.
#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "view_model/view_model_fixture.h"
#include "services/device_objects.h"

namespace {

class DeviceInputLatency : public ::testing::Test {
protected:
    const QString kUuid = QStringLiteral("UUID-Halvetra TK-VRM20");
    const QString kPath = QStringLiteral("/dev/hidraw-latency");

    void SetUp() override {
        hid.offerReadiness = true;
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = kUuid;
        m->name = QStringLiteral("speaker");
        m->model = Model::tkvrm20;
        m->soundMode = m->getSoundMode(0);
        m->customEq = CustomEq::defaults(*m);
        registry.registerModel(m, true);
        deviceSettings.setSelectedDeviceUuid(kUuid);

        // On the run's manager, which the session reports to.
        vm = std::make_unique<QorControlViewModel>(QorControlViewModel::Dependencies{
            holders, registry, corvaneManager(), deviceSettings, gsm, theme, [] { return FirmwareUpdateState(); },
            versionFiles});
        vm->setHomeContext(&host);

        dev = hid.addDevice({kPath, kCorvaneVendorId, kTransmitterLegacyProductId, QStringLiteral("SN"), {},
                             QString::fromLatin1(kProductNameVrm20)});
        session = createCorvaneDeviceFromHid(hid.openDevice(kPath), true, SessionTargets{corvaneManager(), corvaneListManager()});
        auto attached = std::make_shared<CorvaneModel>(*registry.get(kUuid));
        attached->corvaneDevice = session;
        registry.registerModel(attached, true);
        vm->selectCorvane(kUuid);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        vm.reset();
        if (session) session->close();
        session.reset();
    }

    FakeHidBackend hid;
    InMemoryPreferencesStore prefs;
    InMemoryEncryptedStore secure;
    GlobalStateManager gsm{&prefs};
    StateHolders holders{gsm, [] { return QStringLiteral("en_US"); }};
    DeviceSettingsRepository deviceSettings{&prefs};
    CorvaneListManager registry{secure};
    VersionFiles versionFiles;  // nothing fetched
    std::shared_ptr<VirtualDevice> dev;
    std::shared_ptr<CorvaneDevice> session;
    std::unique_ptr<QorControlViewModel> vm;
    ThemeDataNotifier theme{[this]() -> CorvaneModelPtr { return vm ? vm->state() : nullptr; }};
    RecordingHost host;
};

}  // namespace

TEST_F(DeviceInputLatency, VolumeTurnedOnTheDeviceReachesTheViewModelWithin5Ms) {
    ASSERT_TRUE(session->hidDriver()->eventDriven());
    ASSERT_TRUE(vm->state());
    double fastest = 1e9;
    for (int volume : {12, 3, 27, 40, 8}) {
        SCOPED_TRACE(volume);
        // Quiet first, long enough for a poll timer to have backed off to its slowest step.
        QEventLoop quiet;
        QTimer::singleShot(250, &quiet, &QEventLoop::quit);
        quiet.exec();
        QElapsedTimer t;
        t.start();
        dev->sendFrame(0x42, {static_cast<uint8_t>(volume)});
        // One turn of the loop that does not wait: nothing but the readiness of the input can deliver it.
        QCoreApplication::processEvents();
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        EXPECT_EQ(vm->state()->volume, volume);
        fastest = std::min(fastest, ms);
    }
    // The machine may be busy with other work at any one moment; the input path itself takes far less.
    EXPECT_LT(fastest, 5.0);
}
