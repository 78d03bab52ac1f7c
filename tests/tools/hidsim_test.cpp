// The application's real hidapi path (HidapiBackend, the run's discovery started by corvaneManager().start())
// against libcorvane_hidsim.so. Each test runs itself again in a child process with the shim in LD_PRELOAD and
// its own device list, and passes when the child passes.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include <gtest/gtest.h>
#include <hidapi.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "model/corvane_device.h"
#include "model/discovery/recording_listener.h"
#include "model/drivers/hid_poller.h"
#include "model/drivers/hidapi_backend.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/managers/usb_hid_manager.h"
#include "model/monitors/usb_hid_device_repository.h"
#include "model/protocol/protocol_constants.h"
#include "platform/scheduler.h"
#include "services/device_objects.h"

namespace {

bool shimActive() { return dlsym(RTLD_DEFAULT, "corvane_hidsim_active") != nullptr; }

// Runs the current test in a child with the shim preloaded and env added; returns the child's output.
QString runPreloaded(const std::map<QString, QString>& env) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name());
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    QStringList preload;
    if (std::strlen(CORVANE_HIDSIM_PRELOAD_FIRST) > 0)
        preload << QStringLiteral(CORVANE_HIDSIM_PRELOAD_FIRST);
    else  // no runtime to put first (not sanitized, or not found): ASan must not insist on being first
        e.insert("ASAN_OPTIONS", e.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    preload << QStringLiteral(CORVANE_HIDSIM_LIBRARY);
    if (e.contains("LD_PRELOAD")) preload << e.value("LD_PRELOAD");
    e.insert("LD_PRELOAD", preload.join(':'));
    for (const auto& [k, v] : env) e.insert(k, v);

    QProcess child;
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name, "--gtest_color=no"});
    const bool finished = child.waitForStarted(30000) && child.waitForFinished(240000);
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished) << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
    return out;
}

// The fake clock of the child: never destroyed, because the process-wide discovery keeps timers in it to the end.
FakeScheduler& childClock() {
    static FakeScheduler* clock = [] {
        auto* c = new FakeScheduler;
        setScheduler(c);
        return c;
    }();
    return *clock;
}

void run(Millis total, Millis step = Millis(10)) {
    FakeScheduler& clock = childClock();
    for (Millis t{0}; t < total; t += step) clock.advance(step);
}

// Writes command lines to the shim's control FIFO and returns once the shim has run them: its control thread
// has read them all (nothing left in the FIFO) and let go of the lock (a hidapi call gets it).
void control(const char* lines) {
    const char* path = std::getenv("CORVANE_HIDSIM_CONTROL");
    ASSERT_TRUE(path);
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const auto n = static_cast<ssize_t>(std::strlen(lines));
    EXPECT_EQ(::write(fd, lines, static_cast<size_t>(n)), n);
    int unread = 0;
    for (int i = 0; i < 5000 && ::ioctl(fd, FIONREAD, &unread) == 0 && unread > 0; ++i) ::usleep(200);
    EXPECT_EQ(unread, 0);
    ::close(fd);
    hid_error(nullptr);
}

class ModelsListener : public RecordingListener {
public:
    std::map<QString, CorvaneModelPtr> models;
    void onGetInitialInformationResponseReceived(const CorvaneModelPtr& model) override {
        RecordingListener::onGetInitialInformationResponseReceived(model);
        models[model->uuid] = model;
    }
    // The first word of every event that names uuid, in order.
    QStringList kindsFor(const QString& uuid) const {
        QStringList out;
        for (const auto& e : events)
            if (e.contains(" " + uuid)) out << e.section(' ', 0, 0);
        return out;
    }
};

CorvaneDevicePtr session(const QString& uuid) {
    for (const auto& e : usbHidManager().monitor().repository.entries())
        if (e.corvaneDevice && e.corvaneDevice->uuid() == uuid) return e.corvaneDevice;
    return nullptr;
}

const QString kLumenfall = QStringLiteral("UUID-Halvetra TK-VRM20X");
const QString kNeckPath = QStringLiteral("/dev/hidsim2");

}  // namespace

TEST(HidsimPreloaded, DiscoveryRunsTheWholeConnectionSequenceOverHidapi) {
    if (!shimActive()) {
        runPreloaded({{"CORVANE_HIDSIM", "tk-vrm20x-lumenfall,tk-vrm40:SN-7,neck-usb"}});
        return;
    }
    childClock();
    ModelsListener rec;
    ScopedListener registration(corvaneManager(), &rec);
    corvaneManager().start(usbHidManager());
    run(Millis(3000));

    // One pass finds all three, in bus order, before anything is opened.
    ASSERT_GE(rec.events.size(), 3);
    EXPECT_EQ(rec.events.mid(0, 3), QStringList({"connected transmitter " + kLumenfall, "connected transmitter SN-7",
                                                 "connected neckspeaker " + kNeckPath}));
    EXPECT_EQ(rec.count("connected "), 3);
    EXPECT_EQ(rec.count("disconnected "), 0);

    const QStringList sequence{"connected", "authenticated", "initial", "presetname", "presetname", "presetname",
                               "presetparam", "presetparam", "presetparam"};
    EXPECT_EQ(rec.kindsFor(kLumenfall), sequence + QStringList({"txversion", "rxversion", "color"}));
    EXPECT_EQ(rec.kindsFor("SN-7"), sequence + QStringList({"txversion40", "rxversion"}));
    EXPECT_EQ(rec.matching("txversion ").value(0), "txversion " + kLumenfall + " 214 105 031 Region.lumenfall");
    EXPECT_EQ(rec.matching("txversion40").value(0), "txversion40 SN-7 305 201 044 00010203 007 00:1A:7D:DA:71:13");
    EXPECT_EQ(rec.matching("rxversion " + kLumenfall).value(0), "rxversion " + kLumenfall + " transmitter 112 104 01020304 0");
    EXPECT_EQ(rec.matching("color").value(0), "color " + kLumenfall + " ffff8000 ff0080ff");
    // The neck speaker attached by USB answers its versions itself, client id passed on as sent.
    EXPECT_EQ(rec.matching("rxversion " + kNeckPath).value(0), "rxversion " + kNeckPath + " neckspeaker 118 106 02030405 5");

    struct Expect {
        QString uuid;
        Model model;
        size_t modes;
    };
    for (const Expect& x : {Expect{kLumenfall, Model::tkvrm20x, 9}, Expect{"SN-7", Model::tkvrm40, 12}}) {
        SCOPED_TRACE(x.uuid.toStdString());
        ASSERT_TRUE(rec.models.count(x.uuid));
        const CorvaneModel& m = *rec.models[x.uuid];
        const auto s = session(x.uuid);
        ASSERT_TRUE(s);
        EXPECT_EQ(m.model, x.model);
        EXPECT_EQ(m.volume, 8);
        ASSERT_TRUE(m.soundMode);
        EXPECT_EQ(m.soundMode->value, 3);
        EXPECT_EQ(m.batteryLevel, 80);
        EXPECT_TRUE(m.neckspeakerConnected);
        EXPECT_EQ(m.soundModeOrder.size(), x.modes);
        EXPECT_EQ(m.corvaneDevice, s);
        EXPECT_TRUE(s->transmitterConnected());
        EXPECT_TRUE(s->initialized());
        EXPECT_EQ(s->model(), x.model);
    }
    ASSERT_TRUE(receiverRepository().corvaneDevice);
    EXPECT_EQ(receiverRepository().corvaneDevice->uuid(), kNeckPath);
}

TEST(HidsimPreloaded, ControlChannelDrivesDeviceEventsUnplugAndReplug) {
    QTemporaryDir dir;
    if (!shimActive()) {
        const QString out = runPreloaded({{"CORVANE_HIDSIM", "tk-vrm20x"}, {"CORVANE_HIDSIM_CONTROL", dir.filePath("control")}});
        // A bad line is reported on stderr and the lines after it still run.
        EXPECT_TRUE(out.contains("hidsim: \"bogus command\": unknown command")) << out.toStdString();
        return;
    }
    childClock();
    ModelsListener rec;
    ScopedListener registration(corvaneManager(), &rec);
    corvaneManager().start(usbHidManager());
    run(Millis(2000));
    const auto first = session(kLumenfall);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->initialized());

    rec.events.clear();
    control("volume 12\nsound-mode 5\nselector hdmi\nlow-battery\nnotify 0x45 7\nstatus 0x80 1\n"
            "bogus command\nlink 0\n");
    run(Millis(500));
    const QString u = kLumenfall;
    // The selector's own notification reaches the listeners as the selector's status.
    EXPECT_EQ(rec.events, QStringList({"volume " + u + " 12", "soundmode " + u + " 5",
                                       "status " + u + " CorvaneStatusSetting(selector: 1)", "battery " + u + " 3",
                                       "rear " + u + " 7", "status " + u + " CorvaneStatusSwitch(virtualSurround: on)",
                                       "link " + u + " 0 0 1"}));
    control("link 1\n");  // the device keeps its state over a replug: link the neck speaker again
    run(Millis(300));

    rec.events.clear();
    control("unplug\n");
    run(Millis(1100));
    EXPECT_EQ(rec.events, QStringList({"disconnected transmitter " + u}));
    EXPECT_FALSE(session(u));
    EXPECT_TRUE(first->isClosed());

    rec.events.clear();
    control("replug\n");
    run(Millis(1500));
    EXPECT_EQ(rec.events.value(0), "connected transmitter " + u);
    EXPECT_EQ(rec.count("authenticated " + u), 1);
    EXPECT_EQ(rec.count("initial " + u), 1);
    const auto second = session(u);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->initialized());
}

TEST(HidsimPreloaded, HidapiFunctionsBehaveLikeTheLibrary) {
    QTemporaryDir dir;
    if (!shimActive()) {
        runPreloaded({{"CORVANE_HIDSIM", "tk-vrm20,neck-usb,tk-vrm40:SN-1"}, {"CORVANE_HIDSIM_CONTROL", dir.filePath("c")}});
        return;
    }
    ASSERT_EQ(hid_init(), 0);
    EXPECT_STREQ(hid_version_str(), HID_API_VERSION_STR);

    struct Listed {
        std::string path;
        unsigned short pid;
        std::wstring product, serial;
    };
    std::vector<Listed> listed;
    hid_device_info* all = hid_enumerate(0, 0);
    for (hid_device_info* d = all; d; d = d->next) {
        EXPECT_EQ(d->vendor_id, kCorvaneVendorId);
        EXPECT_STREQ(d->manufacturer_string, L"Halvetra");
        EXPECT_EQ(d->bus_type, HID_API_BUS_USB);
        listed.push_back({d->path, d->product_id, d->product_string, d->serial_number});
    }
    hid_free_enumeration(all);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].path, "/dev/hidsim0");
    EXPECT_EQ(listed[0].pid, kTransmitterLegacyProductId);
    EXPECT_EQ(listed[0].product, L"Halvetra TK-VRM20");
    EXPECT_EQ(listed[1].pid, kNeckspeakerProductId);
    EXPECT_EQ(listed[2].serial, L"SN-1");

    hid_device_info* neck = hid_enumerate(kCorvaneVendorId, kNeckspeakerProductId);
    ASSERT_TRUE(neck);
    EXPECT_STREQ(neck->path, "/dev/hidsim1");
    EXPECT_FALSE(neck->next);
    hid_free_enumeration(neck);
    EXPECT_FALSE(hid_enumerate(0x1234, 0));
    EXPECT_STRNE(hid_error(nullptr), L"Success");

    // Opening by ids picks the first match, or the one with the serial number asked for.
    hid_device* bySerial = hid_open(kCorvaneVendorId, kTransmitterSharedProductId, L"SN-1");
    ASSERT_TRUE(bySerial);
    wchar_t serial[16];
    ASSERT_EQ(hid_get_serial_number_string(bySerial, serial, 16), 0);
    EXPECT_STREQ(serial, L"SN-1");
    hid_close(bySerial);
    EXPECT_FALSE(hid_open(kCorvaneVendorId, kTransmitterSharedProductId, L"SN-2"));
    hid_device* first = hid_open(kCorvaneVendorId, 0, nullptr);
    ASSERT_TRUE(first);
    EXPECT_STREQ(hid_get_device_info(first)->path, "/dev/hidsim0");
    hid_close(first);

    // Through the application's own backend.
    HidapiBackend backend;
    EXPECT_FALSE(backend.open("/dev/nothing"));
    EXPECT_TRUE(backend.lastError(nullptr).contains("/dev/nothing"));
    EXPECT_EQ(backend.enumerate(kCorvaneVendorId, kTransmitterSharedProductId).size(), 1u);

    HidHandle h = backend.open("/dev/hidsim0");
    ASSERT_TRUE(h);
    ASSERT_TRUE(backend.setNonblocking(h, true));
    uint8_t buf[1024];
    EXPECT_EQ(backend.read(h, buf, sizeof buf), 0);
    const uint8_t auth[] = {kOutputReportId, 0x00, 0x00, 0x02, 0x00, 0x01, 0x03};
    EXPECT_EQ(backend.write(h, auth, sizeof auth), 7);
    ASSERT_EQ(backend.read(h, buf, sizeof buf), kFrameSize);
    EXPECT_EQ(buf[3], 0x02);
    EXPECT_EQ(buf[2], 4);

    auto* dev = reinterpret_cast<hid_device*>(h);
    wchar_t text[64];
    ASSERT_EQ(hid_get_product_string(dev, text, 64), 0);
    EXPECT_STREQ(text, L"Halvetra TK-VRM20");
    ASSERT_EQ(hid_get_product_string(dev, text, 9), 0);  // cut to the buffer, still terminated
    EXPECT_STREQ(text, L"Halvetra");
    ASSERT_TRUE(hid_get_device_info(dev));
    EXPECT_EQ(hid_get_device_info(dev)->product_id, kTransmitterLegacyProductId);
    EXPECT_EQ(hid_get_feature_report(dev, buf, 8), -1);

    // Blocking reads: queued data returns at once, a timed read of nothing returns 0.
    ASSERT_TRUE(backend.setNonblocking(h, false));
    control("notify 0x42 9\n");
    ASSERT_EQ(hid_read(dev, buf, sizeof buf), kFrameSize);
    EXPECT_EQ(buf[3], 0x42);
    EXPECT_EQ(hid_read_timeout(dev, buf, sizeof buf, 5), 0);

    // Unplugged: reads and writes fail with a text, the path is no longer listed.
    ASSERT_TRUE(backend.setNonblocking(h, true));
    control("@0 unplug\n");
    EXPECT_EQ(backend.read(h, buf, sizeof buf), -1);
    EXPECT_TRUE(backend.lastError(h).contains("No such device")) << backend.lastError(h).toStdString();
    EXPECT_EQ(backend.write(h, auth, sizeof auth), -1);
    EXPECT_EQ(backend.enumerate().size(), 2u);
    backend.close(h);
    backend.exit();
}

TEST(HidsimPreloaded, SessionsReadOnReadinessAndControlCommandsArriveWithoutAnyCall) {
    QTemporaryDir dir;
    if (!shimActive()) {
        runPreloaded({{"CORVANE_HIDSIM", "tk-vrm20x,neck-usb"}, {"CORVANE_HIDSIM_CONTROL", dir.filePath("control")}});
        return;
    }
    // The shim answers open() of a simulated path with its readiness descriptor.
    const int fd = ::open("/dev/hidsim0", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    // The control thread runs the command although the program makes no hidapi call meanwhile.
    control("notify 0x45 1\n");
    EXPECT_EQ(::poll(&p, 1, 5000), 1);
    EXPECT_TRUE(p.revents & POLLIN);
    ::close(fd);
    EXPECT_EQ(::open("/dev/hidsim7", O_RDONLY | O_NONBLOCK), -1);
    EXPECT_EQ(errno, ENOENT);

    childClock();
    ModelsListener rec;
    ScopedListener registration(corvaneManager(), &rec);
    corvaneManager().start(usbHidManager());
    run(Millis(2000));
    const auto s = session(kLumenfall);  // the common edition has the same uuid
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->initialized());
    ASSERT_TRUE(s->hidDriver()->eventDriven());
    ASSERT_TRUE(receiverRepository().corvaneDevice);
    EXPECT_TRUE(receiverRepository().corvaneDevice->hidDriver()->eventDriven());
    EXPECT_EQ(hidPoller().driverCount(), 0) << "nothing is polled";

    // A change made on the device reaches the listener as soon as the loop looks, with no poll tick due.
    rec.events.clear();
    control("volume 17\n");
    for (int i = 0; i < 500 && rec.count("volume ") == 0; ++i) {
        ::usleep(1000);
        childClock().runPending();
    }
    EXPECT_EQ(rec.events.value(0), "volume " + kLumenfall + " 17");

    // Unplugged: the readiness descriptor hangs up and ends the session's stream before the next enumeration.
    control("unplug\n");
    auto ended = [&] { return s->hidDriver() && s->hidDriver()->receiveFailed(); };
    for (int i = 0; i < 500 && !ended(); ++i) {
        ::usleep(1000);
        childClock().runPending();
    }
    EXPECT_TRUE(ended());
    run(Millis(1100));
    EXPECT_EQ(rec.count("disconnected transmitter " + kLumenfall), 1);
}
