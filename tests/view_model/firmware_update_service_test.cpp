// The firmware update service: its state setters and page switch, the choice of target and images, the
// update start, the device events it follows, and whole runs against the virtual TK-VRM40 and USB neck
// speaker through the real sessions.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/corvane_status.h"
#include "model/device_settings.h"
#include "model/firmware/firmware_download_info.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/close_guard.h"
#include "platform/encrypted_store.h"
#include "support/firmware_fixtures.h"
#include "support/firmware_rig.h"
#include "support/firmware_transfer_files.h"
#include "view_model/firmware_update_service.h"
#include "services/device_objects.h"

namespace {
using S = FirmwareUpdateScreenType;
using C = QorConnectionState;

// The server's force flag on one target of every record while active; nothing published otherwise.
class ForcedTarget : public PublishedFirmwareSource {
public:
    bool active = false;
    TargetType target = TargetType::txdsp;
    std::optional<FirmwareDownloadInfo> forModel(Model, Region) const override {
        if (!active) return std::nullopt;
        FirmwareDownloadInfo info;
        if (target == TargetType::txdsp) info.txdsp.forceUpdate = true;
        if (target == TargetType::txnxp) info.txnxp.forceUpdate = true;
        return info;
    }
};

std::vector<int> targetsOf(const FirmwareResponder& fw) {
    std::vector<int> out;
    for (const auto& i : fw.images()) out.push_back(i.target);
    return out;
}
}  // namespace

class FirmwareServiceTest : public ::testing::Test {
protected:
    FirmwareServiceTest() { closeGuard().setPreventClose(false); }
    ~FirmwareServiceTest() override {
        service.reset();
        closeGuard().setPreventClose(false);
    }

    FirmwareUpdateService& svc() {
        if (!service) {
            FirmwareUpdateService::Dependencies deps{corvaneManager(), registry, receivers, forced};
            deps.chooseFile = [this](const QString& extension) {
                asked << extension;
                return chosen;
            };
            deps.exitProcess = [this](int code) { exitCodes.push_back(code); };
            service = std::make_unique<FirmwareUpdateService>(deps);
            service->state().watch(nullptr, [this](const FirmwareUpdateState& s) { published.push_back(s); });
        }
        return *service;
    }
    const FirmwareUpdateState& st() { return svc().value(); }

    // Picks the bytes as a file through the open-file dialog.
    void pick(const QByteArray& bytes) {
        chosen = dir.filePath(QStringLiteral("fw%1.bin").arg(++files));
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        svc().onPressedSelectFile();
    }

    CorvaneModelPtr addRecord(const QString& uuid, Model model, Region region = Region::common,
                              C state = C::ready, const std::function<void(CorvaneModel&)>& change = {}) {
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = uuid;
        m->model = model;
        m->region = region;
        m->communicationType = CommunicationType::usb;
        m->transmitterConnectionState = state;
        m->txNxpVersion = QStringLiteral("205");
        m->txSkyworksVersion = QStringLiteral("110");
        m->txDspVersion = QStringLiteral("102");
        m->txHdmiVersion = QStringLiteral("0001A2B4");
        m->txBluetoothVersion = QStringLiteral("103");
        if (change) change(*m);
        registry.registerModel(m, true);
        return registry.get(uuid);
    }
    // The rig's transmitter as a ready TK-VRM40 record with its session.
    CorvaneModelPtr addRigTransmitter(const std::function<void(CorvaneModel&)>& change = {}) {
        rig.open();
        return addRecord(FirmwareRig::kTxUuid, Model::tkvrm40, Region::common, C::ready, [&](CorvaneModel& m) {
            m.corvaneDevice = rig.session;
            if (change) change(m);
        });
    }
    void pump(int ms) { rig.pump(ms); }
    std::vector<S> screens() const {
        std::vector<S> out;
        for (const auto& s : published)
            if (out.empty() || out.back() != s.updateScreen) out.push_back(s.updateScreen);
        return out;
    }

    ScopedFakeScheduler clock;
    FirmwareRig rig{clock.fake, SessionTargets{corvaneManager(), corvaneListManager()}};
    InMemoryEncryptedStore secure;
    CorvaneListManager registry{secure};
    UsbHidReceiverRepository receivers;
    QTemporaryDir dir;
    QString chosen;
    QStringList asked;
    int files = 0;
    std::vector<int> exitCodes;
    std::vector<FirmwareUpdateState> published;
    ForcedTarget forced;
    std::unique_ptr<FirmwareUpdateService> service;
};

TEST_F(FirmwareServiceTest, SettersPublishOneFieldEach) {
    auto& s = svc();
    EXPECT_EQ(st(), FirmwareUpdateState{});
    auto record = addRecord("T1", Model::tkvrm40, Region::common, C::ready);
    s.updateCorvaneModel(record);
    EXPECT_EQ(st().corvaneModel, record);
    EXPECT_EQ(st().transmitterConnectionState, C::ready);  // taken with the record, in the same publication
    EXPECT_EQ(published.size(), 1u);
    s.updatePath("/p.bin");
    s.updateProgressPercent(40);
    s.updateDeviceType(QorDeviceType::neckspeaker);
    s.updateTotalUpdateNumber(7);
    s.updateCurrentUpdateNumberIncrease();
    s.updateCurrentUpdateNumberIncrease();
    EXPECT_EQ(st().currentUpdateNumber, 2);
    s.updateCurrentUpdateNumber();
    EXPECT_EQ(st().currentUpdateNumber, 0);
    s.updateFirmwareFileIsValid(true);
    s.updateIncludeTransmitter(true);
    s.updateIncludeNeckspeaker(true);
    s.updateTransmitterUpdateCompleted();
    s.updateNeckspeakerUpdateCompleted();
    s.updateTransmitterConnectionState(C::connected);
    s.updateNeckspeakerConnectionState(C::ready);
    const auto& v = st();
    EXPECT_EQ(v.path, "/p.bin");
    EXPECT_EQ(v.progressPercent, 40);
    EXPECT_EQ(v.deviceType, QorDeviceType::neckspeaker);
    EXPECT_EQ(v.totalUpdateNumber, 7);
    EXPECT_TRUE(v.firmwareFileIsValid && v.includeTransmitter && v.includeNeckspeaker);
    EXPECT_TRUE(v.transmitterUpdateCompleted && v.neckspeakerUpdateCompleted);
    EXPECT_EQ(v.transmitterConnectionState, C::connected);
    EXPECT_EQ(v.neckspeakerConnectionState, C::ready);
    EXPECT_EQ(published.size(), 15u);  // one record per setter call

    // Flash progress: a phase that starts at 0 is one more step; other values only move the progress.
    s.updateFlashedProgress(50);
    EXPECT_EQ(st().progressPercent, 50);
    EXPECT_EQ(st().currentUpdateNumber, 0);
    s.updateFlashedProgress(0);
    EXPECT_EQ(st().progressPercent, 0);
    EXPECT_EQ(st().currentUpdateNumber, 1);
    // Only flash progress among the statuses counts.
    s.onNotifyStatus("any", UpdateFlashedProgress(0));
    s.onNotifyStatus("any", CorvaneStatusSwitch(device_settings::lighting, false));
    EXPECT_EQ(st().currentUpdateNumber, 2);
}

TEST_F(FirmwareServiceTest, SetScreenLocksNavigationBeforeThePageAndForGood) {
    auto& s = svc();
    struct Step {
        S screen;
        bool locked;
    } steps[] = {{S::transmitter, false}, {S::download, false}, {S::top, false}, {S::updating, true},
                 {S::top, true},          {S::upToDate, true},  {S::error, true}, {S::top, true}};
    for (const auto& step : steps) {
        s.setScreen(step.screen);
        EXPECT_EQ(st().updateScreen, step.screen);
        EXPECT_EQ(st().navigationLocked, step.locked) << toString(step.screen).toStdString();
    }
    // A reader following every record sees the lock before the updating page.
    CorvaneManager manager;
    FirmwareUpdateService fresh({manager, corvaneListManager(), receiverRepository(), forced});
    std::vector<FirmwareUpdateState> seen;
    fresh.state().watch(nullptr, [&](const FirmwareUpdateState& v) { seen.push_back(v); });
    fresh.setScreen(S::updating);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].navigationLocked);
    EXPECT_EQ(seen[0].updateScreen, S::top);
    EXPECT_EQ(seen[1].updateScreen, S::updating);
    published.clear();
    // Once locked, the error page publishes only its page; the same page again publishes nothing.
    s.setScreen(S::error);
    EXPECT_EQ(published.size(), 1u);
    s.setScreen(S::error);
    EXPECT_EQ(published.size(), 1u);
}

TEST_F(FirmwareServiceTest, FileSelectionKeepsTheLastGoodFile) {
    auto& s = svc();
    chosen.clear();
    s.onPressedSelectFile();  // cancelled
    EXPECT_EQ(asked, QStringList{"bin"});
    EXPECT_TRUE(published.empty());
    pick(fwtx::neckspeakerFile());
    EXPECT_TRUE(st().path.endsWith("fw1.bin"));
    EXPECT_TRUE(st().firmwareFileIsValid);
    EXPECT_FALSE(st().includeTransmitter);
    EXPECT_TRUE(st().includeNeckspeaker);
    EXPECT_EQ(s.targetModelName(), "TK-VRM20");
    // A file that does not read: its path shows and Next is disabled, so the earlier file, kept, is not
    // flashed under the new path.
    pick(fwfix::badMagic());
    EXPECT_TRUE(st().path.endsWith("fw2.bin"));
    EXPECT_FALSE(st().firmwareFileIsValid);
    ASSERT_TRUE(s.firmwareFile());
    EXPECT_EQ(s.firmwareFile()->model(), Model::tkvrm20);
    pick(fwtx::vrm40File(false));
    EXPECT_TRUE(st().includeTransmitter);
    EXPECT_TRUE(s.isTKVRM40());
}

// Each choice answers once: a file refused from its header (a 1 GB image) at once as damaged, Next disabled and
// the earlier file kept; a file larger than one read step over later turns, and only then is it taken.
TEST_F(FirmwareServiceTest, AChoiceIsAnsweredOnceAtOnceOrAfterItsLastReadStep) {
    using FC = FirmwareUpdateService::FileChoice;
    auto& s = svc();
    pick(fwtx::neckspeakerFile());
    ASSERT_TRUE(st().firmwareFileIsValid);
    std::vector<FC> answers;
    auto record = [&](FC c) { answers.push_back(c); };

    chosen = dir.filePath(QStringLiteral("huge.bin"));
    ASSERT_TRUE(fwfix::writeSparseContainer(chosen, 2, {1073741728u}));
    s.onPressedSelectFile(record);
    EXPECT_EQ(answers, std::vector<FC>{FC::damaged});
    EXPECT_EQ(st().path, chosen);
    EXPECT_FALSE(st().firmwareFileIsValid);
    ASSERT_TRUE(s.firmwareFile());
    EXPECT_EQ(s.firmwareFile()->model(), Model::tkvrm20);

    answers.clear();
    chosen = dir.filePath(QStringLiteral("large.bin"));
    const std::uint32_t slot = 3 * 1024 * 1024;
    ASSERT_TRUE(fwfix::writeSparseContainer(chosen, 2, {slot, 0, 0, 0, 0, slot}));
    s.onPressedSelectFile(record);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(st().firmwareFileIsValid);
    clock->runPending();
    EXPECT_EQ(answers, std::vector<FC>{FC::taken});
    EXPECT_TRUE(st().firmwareFileIsValid);
    EXPECT_TRUE(s.isTKVRM40());
    EXPECT_TRUE(st().includeTransmitter);
}

TEST_F(FirmwareServiceTest, ModelNamesAndQueriesWithoutAFile) {
    auto& s = svc();
    EXPECT_EQ(s.targetModelName(), "");
    EXPECT_FALSE(s.isTKVRM40());
    EXPECT_FALSE(s.isTargetModel(QorDeviceType::neckspeaker));
    EXPECT_FALSE(s.canUpdate(nullptr));
    EXPECT_FALSE(s.isUpToDate(addRecord("T", Model::tkvrm40)));
    EXPECT_FALSE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    struct Case {
        int version;
        const char* name;
    } cases[] = {{1, "TK-VRM20"}, {2, "TK-VRM40"}, {3, "TK-VRM20X"}, {4, "TK-VRM20X-LM"}, {5, "TK-VRM20X-DK"}};
    for (const auto& c : cases) {
        // One image, so the file is taken (a file without images is refused).
        pick(fwfix::file({.fileVersion = c.version, .slots = {fwfix::image({.type = 0, .payload = "abcd"})}}));
        EXPECT_EQ(s.targetModelName(), c.name);
    }
}

TEST_F(FirmwareServiceTest, NextFindsTheConnectedTransmitterOfTheFilesModelAndEdition) {
    auto& s = svc();
    pick(fwtx::neckspeakerFile().replace(1, 1, QByteArray(1, 1)));  // only neck-speaker images
    s.onPressedNextOnPortal();
    EXPECT_EQ(st().updateScreen, S::neckspeaker);

    // A Lumenfall file and a common TK-VRM20X: no target, the page shows the disconnected state.
    s.setScreen(S::top);
    pick(fwfix::vrm20xSampleIntact());
    const auto common = addRecord("X-common", Model::tkvrm20x, Region::common, C::ready);
    s.onPressedNextOnPortal();
    EXPECT_EQ(st().updateScreen, S::transmitter);
    EXPECT_EQ(st().corvaneModel, nullptr);
    EXPECT_EQ(st().transmitterConnectionState, C::disconnected);
    EXPECT_FALSE(s.isTargetModel(QorDeviceType::transmitter));
    EXPECT_FALSE(s.onPressedUpdateStart(QorDeviceType::transmitter));

    // The first USB record that is not disconnected, not the dummy, of the same model and edition.
    addRecord("USB001Dummy", Model::tkvrm20x, Region::lumenfall, C::ready);
    addRecord("X-gone", Model::tkvrm20x, Region::lumenfall, C::disconnected);
    addRecord("X-ble", Model::tkvrm20x, Region::lumenfall, C::ready,
              [](CorvaneModel& m) { m.communicationType = CommunicationType::bluetooth; });
    const auto lm = addRecord("X-lm", Model::tkvrm20x, Region::lumenfall, C::connected);
    s.onPressedNextOnPortal();
    EXPECT_EQ(st().corvaneModel, lm);
    EXPECT_EQ(st().transmitterConnectionState, C::connected);
    EXPECT_TRUE(s.isTargetModel(QorDeviceType::transmitter));
    EXPECT_TRUE(s.isModelRegion(Model::tkvrm20x, Region::lumenfall));
    EXPECT_FALSE(s.isModelRegion(Model::tkvrm20x, Region::common));
    (void)common;
}

TEST_F(FirmwareServiceTest, VersionComparisonsAndUpdateOffer) {
    auto& s = svc();
    pick(fwtx::vrm40File(false));  // NXP 205, SkyWorks 110, DSP 102, HDMI 0001A2B4, Bluetooth 103
    struct Case {
        TargetType target;
        const char* current;
        bool higher;
    } cases[] = {
        {TargetType::txnxp, "204", true},       {TargetType::txnxp, "205", false},
        {TargetType::txnxp, "", false},         {TargetType::txnxp, "2x5", false},
        {TargetType::txdsp, "099", true},       {TargetType::txhdmi, "0001A2B3", true},
        {TargetType::txhdmi, "0001a2b4", false}, {TargetType::txhdmi, "0001A2C0", false},
        {TargetType::rxintelligo, "00000029", true}, {TargetType::rxintelligo, "zz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.isHigher(c.target, c.current), c.higher) << toString(c.target).toStdString() << " " << c.current;

    const auto same = addRecord("T-same", Model::tkvrm40);
    EXPECT_TRUE(s.isUpToDate(same));
    EXPECT_FALSE(s.canUpdate(same));
    const auto older = addRecord("T-old", Model::tkvrm40, Region::common, C::ready,
                                 [](CorvaneModel& m) { m.txBluetoothVersion = "102"; });
    EXPECT_FALSE(s.isUpToDate(older));
    EXPECT_TRUE(s.canUpdate(older));
    EXPECT_FALSE(s.canUpdate(addRecord("T-off", Model::tkvrm40, Region::common, C::disconnected,
                                       [](CorvaneModel& m) { m.txBluetoothVersion = "102"; })));
    EXPECT_FALSE(s.canUpdate(addRecord("USB001Dummy", Model::tkvrm40, Region::common, C::ready,
                                       [](CorvaneModel& m) { m.txBluetoothVersion = "102"; })));
    EXPECT_FALSE(s.canUpdate(addRecord("BLE0001", Model::tkvrm40, Region::common, C::ready,
                                       [](CorvaneModel& m) { m.txBluetoothVersion = "102"; })));
    // Neck-speaker versions count for a record connected by USB.
    EXPECT_FALSE(s.isUpToDate(addRecord("T-rx", Model::tkvrm40, Region::common, C::ready,
                                        [](CorvaneModel& m) { m.rxMcuVersion = "461"; })));
    EXPECT_FALSE(s.isUpToDate(addRecord("X", Model::tkvrm20x)));  // another model: never up to date
    pick(fwtx::vrm40File(true));
    EXPECT_FALSE(s.isUpToDate(same));  // forced
}

// The forced eight-image file on the virtual TK-VRM40: every step as the device and the pages see it.
TEST_F(FirmwareServiceTest, ForcedFileUpdatesTheTransmitterEndToEnd) {
    auto& s = svc();
    const auto record = addRigTransmitter();
    rig.fw->script.flashTargets = {6, 7};
    const QByteArray bytes = fwtx::vrm40File(true);
    const FirmwareFile file = fwtx::parse(bytes);
    // The device knows each image's size (the start command carries only the padding's low 8 bits).
    for (const auto& [target, image] : file.images()) rig.fw->script.totals[targetTypeIndex(target)] = image.data().size();
    pick(bytes);
    s.onPressedNextOnPortal();
    ASSERT_EQ(st().corvaneModel, record);
    published.clear();
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    EXPECT_EQ(st().updateScreen, S::updating);
    EXPECT_TRUE(st().navigationLocked);
    EXPECT_TRUE(closeGuard().isPreventClose());
    pump(400);

    EXPECT_EQ(targetsOf(*rig.fw), (std::vector<int>{5, 1, 0, 6, 7}));  // DSP, SkyWorks, NXP, HDMI, Bluetooth
    for (const auto& image : rig.fw->images()) {
        SCOPED_TRACE(image.target);
        const FirmwareImage& expected = *file.getImage(static_cast<TargetType>(image.target));
        ASSERT_EQ(image.startPayload.size(), 25u);
        std::vector<uint8_t> start{static_cast<uint8_t>(image.target)};
        for (auto b : expected.getVersionArray()) start.push_back(b);
        start.push_back(static_cast<uint8_t>(expected.paddingLength() & 0xFF));
        const auto length = static_cast<uint32_t>(expected.length());
        for (int shift : {24, 16, 8, 0}) start.push_back(static_cast<uint8_t>(length >> shift));
        for (auto b : expected.md5()) start.push_back(b);
        EXPECT_EQ(image.startPayload, start);
        EXPECT_EQ(static_cast<qint64>(image.data.size()), expected.data().size());
        EXPECT_TRUE(image.md5Matches());
    }
    EXPECT_EQ(rig.fw->images()[0].paddingByte, 44);  // 300 bytes of padding
    EXPECT_EQ(rig.fw->images()[3].version, (std::array<uint8_t, 3>{'0', '0', '0'}));  // HDMI 0001A2B4

    // Seven steps: five images and the two flash phases of HDMI and Bluetooth.
    EXPECT_EQ(st().totalUpdateNumber, 7);
    EXPECT_EQ(st().currentUpdateNumber, 7);
    std::vector<int> steps;
    std::vector<int> dspProgress;
    for (const auto& p : published) {
        if (steps.empty() || steps.back() != p.currentUpdateNumber) steps.push_back(p.currentUpdateNumber);
        if (p.currentUpdateNumber == 1 && (dspProgress.empty() || dspProgress.back() != p.progressPercent))
            dspProgress.push_back(p.progressPercent);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // DSP: 1300 bytes in blocks of 250 (the last 0 is the next image's start).
    EXPECT_EQ(dspProgress, (std::vector<int>{0, 19, 38, 57, 76, 96, 100, 0}));
    EXPECT_EQ(rig.fw->reboots(), std::vector<int>{0});
    EXPECT_TRUE(st().transmitterUpdateCompleted);
    EXPECT_FALSE(st().neckspeakerUpdateCompleted);
    EXPECT_EQ(st().progressPercent, 100);
    EXPECT_EQ(st().updateScreen, S::updating);
    EXPECT_FALSE(closeGuard().isPreventClose());
    ASSERT_TRUE(s.updater());
    EXPECT_FALSE(s.updater()->running());

    // The button of the updating page: neck-speaker firmware in the file leads to its page.
    pick(bytes);
    s.onPressedNextOnUpToDate();
    EXPECT_EQ(st().updateScreen, S::neckspeaker);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(FirmwareServiceTest, NeckspeakerAttachedByUsbIsUpdatedWithThreeSteps) {
    auto& s = svc();
    rig.open(false);
    receivers.corvaneDevice = rig.session;
    pick(fwtx::neckspeakerFile());
    s.setScreen(S::neckspeaker);
    s.onGetNeckspeakerVersionResponseReceived("/dev/ns", QorDeviceType::neckspeaker, "461", "119", "00000039", 0);
    ASSERT_TRUE(st().corvaneModel);
    EXPECT_EQ(st().corvaneModel->corvaneDevice, rig.session);
    EXPECT_EQ(st().neckspeakerConnectionState, C::ready);
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::neckspeaker));
    EXPECT_EQ(st().deviceType, QorDeviceType::neckspeaker);
    pump(300);
    EXPECT_EQ(targetsOf(*rig.fw), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(st().totalUpdateNumber, 3);
    EXPECT_EQ(st().currentUpdateNumber, 3);
    EXPECT_TRUE(st().neckspeakerUpdateCompleted);
    EXPECT_EQ(rig.fw->reboots(), std::vector<int>{1});
    EXPECT_FALSE(closeGuard().isPreventClose());
    // The button after a neck-speaker start ends the application.
    s.onPressedNextOnUpToDate();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// The neck-speaker page and its run follow discovery's slot, not the record the state holds: a stale "ready"
// waits while no neck speaker is attached, the transmitter's record taken after the neck speaker's version reply
// gets nothing, and the images are chosen by the attached neck speaker's own versions.
TEST_F(FirmwareServiceTest, NeckspeakerPageAndRunFollowTheNeckspeakerAttachedByUsb) {
    auto& s = svc();
    // The transmitter knows an older neck speaker by radio; the file has MCU 462, SkyWorks 111, Intelligo 0000002A.
    const auto tx = addRigTransmitter([](CorvaneModel& m) {
        m.rxMcuVersion = "112";
        m.rxSkyworksVersion = "104";
        m.rxIntelligoVersion = "00000001";
    });
    FirmwareRig ns{clock.fake, SessionTargets{corvaneManager(), corvaneListManager()}};
    ns.open(false);
    const QString nsUuid = ns.session->uuid();
    pick(fwtx::vrm40File(false));

    // A neck speaker answered once and left without the state noticing; the state holds the transmitter.
    s.onGetNeckspeakerVersionResponseReceived("/dev/gone", QorDeviceType::neckspeaker, "462", "106", "02030405", 5);
    s.updateCorvaneModel(tx);
    ASSERT_EQ(st().neckspeakerConnectionState, C::ready);
    s.setScreen(S::neckspeaker);
    EXPECT_EQ(st().neckspeakerConnectionState, C::disconnected);
    EXPECT_FALSE(s.onPressedUpdateStart(QorDeviceType::neckspeaker));

    // Plugged in: connected until its versions come, then ready with its own record and session.
    receivers.hidDevice = HidDeviceInfo{.path = nsUuid};
    s.onConnected(QorDeviceType::neckspeaker, nsUuid);
    EXPECT_EQ(st().neckspeakerConnectionState, C::connected);
    receivers.corvaneDevice = ns.session;
    EXPECT_FALSE(s.onPressedUpdateStart(QorDeviceType::neckspeaker));  // its versions are not known yet
    s.onGetNeckspeakerVersionResponseReceived(nsUuid, QorDeviceType::neckspeaker, "462", "106", "02030405", 5);
    EXPECT_EQ(st().neckspeakerConnectionState, C::ready);
    ASSERT_TRUE(st().corvaneModel);
    EXPECT_EQ(st().corvaneModel->corvaneDevice, ns.session);

    // Unplugged while the page shows: it waits again; back with a new version reply, ready again.
    receivers.clear();
    s.onDisconnected(QorDeviceType::neckspeaker, nsUuid);
    EXPECT_EQ(st().neckspeakerConnectionState, C::disconnected);
    EXPECT_FALSE(s.onPressedUpdateStart(QorDeviceType::neckspeaker));
    receivers.hidDevice = HidDeviceInfo{.path = nsUuid};
    receivers.corvaneDevice = ns.session;
    s.onConnected(QorDeviceType::neckspeaker, nsUuid);
    s.onGetNeckspeakerVersionResponseReceived(nsUuid, QorDeviceType::neckspeaker, "462", "106", "02030405", 5);
    EXPECT_EQ(st().neckspeakerConnectionState, C::ready);

    // The transmitter's version reply takes its record again (on every page); Update Start still goes to the
    // neck speaker, with the images its own versions need: SkyWorks only (its MCU is 462 already).
    s.onGetTransmitterVersionVRM40ResponseReceived(FirmwareRig::kTxUuid, "205", "110", "102", "0001A2B4", "103", "");
    ASSERT_EQ(st().corvaneModel, tx);
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::neckspeaker));
    EXPECT_EQ(st().corvaneModel->corvaneDevice, ns.session);
    EXPECT_EQ(s.updater()->orders(), std::vector<TargetType>{TargetType::rxskyworks});
    ns.pump(300);
    EXPECT_EQ(targetsOf(*ns.fw), std::vector<int>{3});
    EXPECT_EQ(ns.fw->reboots(), std::vector<int>{1});
    EXPECT_TRUE(targetsOf(*rig.fw).empty());
    EXPECT_TRUE(rig.fw->reboots().empty());
    EXPECT_EQ(rig.device->count(0x60), 0);
    EXPECT_TRUE(st().neckspeakerUpdateCompleted);
    EXPECT_FALSE(st().transmitterUpdateCompleted);
    // The neck speaker's session goes before its rig's backend.
    service.reset();
    published.clear();
    receivers.clear();
}

// A transmitter start while the state holds the USB neck speaker's record (a TK-VRM20 file matches its model):
// the updater refuses the pairing, nothing reaches the neck speaker, and the run ends on the error page.
TEST_F(FirmwareServiceTest, AWrongPairingEndsOnTheErrorPageWithNothingSent) {
    auto& s = svc();
    rig.open(false);
    receivers.hidDevice = HidDeviceInfo{.path = rig.session->uuid()};
    receivers.corvaneDevice = rig.session;
    pick(fwtx::oneImageFile(100));  // TK-VRM20, one DSP image, forced
    s.onGetNeckspeakerVersionResponseReceived(rig.session->uuid(), QorDeviceType::neckspeaker, "118", "106",
                                              "02030405", 5);
    ASSERT_EQ(st().corvaneModel->corvaneDevice, rig.session);
    published.clear();
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    pump(100);
    EXPECT_EQ(screens(), (std::vector<S>{S::top, S::updating, S::error}));  // the lock is published first
    EXPECT_TRUE(st().navigationLocked);
    EXPECT_EQ(rig.device->count(0x60), 0);
    EXPECT_EQ(rig.device->count(0x70), 0);
    EXPECT_FALSE(st().transmitterUpdateCompleted);
    EXPECT_FALSE(st().neckspeakerUpdateCompleted);
}

TEST_F(FirmwareServiceTest, NeckspeakerVersionReplyBuildsItsRecord) {
    auto& s = svc();
    auto session = std::shared_ptr<CorvaneDevice>();
    struct Case {
        const char* mcu;
        bool newer;
    } cases[] = {{"461", true}, {"462", false}, {"4a2", false}, {"", false}};
    for (const auto& c : cases) {
        s.onGetNeckspeakerVersionResponseReceived("/dev/hidraw7", QorDeviceType::neckspeaker, c.mcu, "106",
                                                  "02030405", 5);
        const auto& m = st().corvaneModel;
        ASSERT_TRUE(m);
        EXPECT_EQ(m->isNewFirmwareAvailable, c.newer) << c.mcu;
        EXPECT_EQ(m->uuid, "/dev/hidraw7");
        EXPECT_EQ(m->model, Model::tkvrm20);
        EXPECT_EQ(m->communicationType, CommunicationType::usb);
        EXPECT_EQ(m->rxMcuVersion, c.mcu);
        EXPECT_EQ(m->rxIntelligoVersion, "02030405");
        EXPECT_EQ(m->name, "");
        EXPECT_EQ(st().transmitterConnectionState, C::disconnected);
        EXPECT_EQ(st().neckspeakerConnectionState, C::ready);
    }
    // A reply that came through a transmitter is not this neck speaker's.
    const auto before = st().corvaneModel;
    s.onGetNeckspeakerVersionResponseReceived("T", QorDeviceType::transmitter, "100", "1", "1", 0);
    EXPECT_EQ(st().corvaneModel, before);
}

TEST_F(FirmwareServiceTest, OrderFollowsVersionsForceFlagsAndThePageTheStartCameFrom) {
    auto& s = svc();
    const auto record = addRigTransmitter([](CorvaneModel& m) { m.txNxpVersion = "105"; });  // not a valid NXP
    pick(fwtx::vrm40File(false));
    s.onPressedNextOnPortal();
    // Only NXP is newer: from a picked file it is sent...
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    EXPECT_EQ(s.updater()->orders(), std::vector<TargetType>{TargetType::txnxp});
    pump(300);
    // ...from the download page it is left out, and with nothing newer the neck-speaker page follows.
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter, true));
    EXPECT_EQ(st().updateScreen, S::neckspeaker);

    // Equal versions everywhere: up to date.
    s.updateCorvaneModel(addRecord(FirmwareRig::kTxUuid, Model::tkvrm40, Region::common, C::ready,
                                   [&](CorvaneModel& m) { m.corvaneDevice = rig.session; }));
    const auto startsBefore = rig.device->count(0x60);
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    EXPECT_EQ(st().updateScreen, S::upToDate);
    EXPECT_EQ(rig.device->count(0x60), startsBefore);

    // The server's force flag sends that target whatever the versions.
    forced.active = true;
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    EXPECT_EQ(s.updater()->orders(), std::vector<TargetType>{TargetType::txdsp});
    pump(300);
    forced.active = false;

    // A TK-VRM20X file has no HDMI or Bluetooth slot; its forced order is DSP, SkyWorks, NXP.
    const auto x = addRecord("X-1", Model::tkvrm20x, Region::lumenfall, C::ready,
                             [&](CorvaneModel& m) { m.corvaneDevice = rig.session; });
    pick(fwfix::vrm20xSampleIntact());  // forced: NXP and Intelligo images
    s.updateCorvaneModel(x);
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    EXPECT_EQ(s.updater()->orders(), std::vector<TargetType>{TargetType::txnxp});
    (void)record;
}

TEST_F(FirmwareServiceTest, StartRefusalsChangeNothing) {
    auto& s = svc();
    // A file whose header checksum fails, or one of whose images' own checksum does, reads, but no update
    // starts from it.
    const auto record = addRigTransmitter();
    for (int damaged : {63, 64 + 31}) {  // the container's checksum byte, the first image's
        SCOPED_TRACE(damaged);
        QByteArray bad = fwtx::vrm40File(true);
        bad[damaged] = char(bad[damaged] + 1);
        pick(bad);
        EXPECT_FALSE(st().firmwareFileIsValid);  // refused at the pick (the top page says it is damaged)
        EXPECT_FALSE(s.firmwareFile());
        s.updateCorvaneModel(record);
        published.clear();
        EXPECT_FALSE(s.onPressedUpdateStart(QorDeviceType::transmitter));
        EXPECT_TRUE(published.empty());
        EXPECT_EQ(rig.device->count(0x60), 0);
    }
    // Without a live device object nothing starts either.
    pick(fwtx::vrm40File(true));
    s.updateCorvaneModel(addRecord("T-none", Model::tkvrm40));
    published.clear();
    EXPECT_FALSE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(closeGuard().isPreventClose());
}

TEST_F(FirmwareServiceTest, DownloadTakesOnlyAGoodFile) {
    QByteArray body;
    QString error;
    FirmwareUpdateService::Dependencies deps{corvaneManager(), registry, receiverRepository(), forced};
    deps.download = [&](const QUrl&, QObject*, FirmwareFile::DownloadCallback done) {
        if (body.isEmpty()) done(std::nullopt, error);
        else done(FirmwareFile::parse(body), QString());
    };
    FirmwareUpdateService s(deps);
    std::vector<bool> results;
    auto record = [&](bool ok) { results.push_back(ok); };
    error = QStringLiteral("Download Fail");
    s.onDownloadFile("https://fw.example.test/a.bin", record);
    for (int damaged : {63, 64 + 31}) {  // header checksum fails; the first image's own checksum fails
        body = fwtx::vrm40File(false);
        body[damaged] = char(body[damaged] + 1);
        s.onDownloadFile("https://fw.example.test/a.bin", record);
        EXPECT_FALSE(s.firmwareFile());
        EXPECT_FALSE(s.value().firmwareFileIsValid);
    }
    body = fwtx::vrm40File(false);
    s.onDownloadFile("https://fw.example.test/a.bin", record);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(s.value().firmwareFileIsValid);
    EXPECT_TRUE(s.value().includeTransmitter);
    EXPECT_TRUE(s.value().includeNeckspeaker);
}

TEST_F(FirmwareServiceTest, FailedRunsEndOnTheErrorPageWithNavigationLocked) {
    auto& s = svc();
    const auto record = addRigTransmitter();
    pick(fwtx::vrm40File(true));
    s.updateCorvaneModel(record);
    rig.fw->script.statusResult = 0;
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    pump(100);
    EXPECT_EQ(st().updateScreen, S::error);
    EXPECT_TRUE(st().navigationLocked);
    EXPECT_TRUE(closeGuard().isPreventClose());
    EXPECT_EQ(rig.fw->images().size(), 1u);
    s.setScreen(S::top);
    EXPECT_TRUE(st().navigationLocked);

    // A run that fails at once (its device closes as it starts) still ends on the error page, after the
    // updating page (the lock is already set).
    published.clear();
    rig.fw->script.statusResult = 1;
    ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
    rig.session->close();
    clock->runPending();
    EXPECT_EQ(screens(), (std::vector<S>{S::updating, S::error}));
}

TEST_F(FirmwareServiceTest, DeviceEventsMoveTheConnectPages) {
    auto& s = svc();
    pick(fwtx::vrm40File(false));
    // Connections count only on the connect pages.
    s.onConnected(QorDeviceType::transmitter, "T");
    EXPECT_EQ(st().transmitterConnectionState, C::disconnected);
    s.setScreen(S::transmitter);
    published.clear();
    s.onConnected(QorDeviceType::transmitter, "T");
    EXPECT_EQ(st().transmitterConnectionState, C::connected);
    EXPECT_EQ(published.back().updateScreen, S::transmitter);
    s.onConnected(QorDeviceType::neckspeaker, "N");
    EXPECT_EQ(st().neckspeakerConnectionState, C::connected);

    // A TK-VRM40 version reply: a matching record is taken and ready; an unknown or other one is not.
    const auto t = addRecord("SN-A", Model::tkvrm40, Region::common, C::connected);
    s.onGetTransmitterVersionVRM40ResponseReceived("sn-a", "205", "110", "102", "0001A2B4", "103", "00:11");
    EXPECT_EQ(st().corvaneModel, t);  // looked up without regard to case
    EXPECT_EQ(st().transmitterConnectionState, C::ready);
    s.onGetTransmitterVersionVRM40ResponseReceived("SN-unknown", "", "", "", "", "", "");
    EXPECT_EQ(st().transmitterConnectionState, C::disconnected);
    EXPECT_EQ(st().corvaneModel, t);
    const auto x = addRecord("X-9", Model::tkvrm20x);
    s.onGetTransmitterVersionVRM40ResponseReceived("X-9", "", "", "", "", "", "");
    EXPECT_EQ(st().transmitterConnectionState, C::disconnected);

    // Disconnection: only the exact uuid of the target record counts.
    s.updateCorvaneModel(t);
    s.onDisconnected(QorDeviceType::transmitter, "sn-a");
    EXPECT_EQ(st().transmitterConnectionState, C::connected);
    // Not updating: another transmitter of the file's model (edition not compared) is picked...
    const auto other = addRecord("SN-B", Model::tkvrm40, Region::lumenfall, C::ready);
    registry.registerModel(std::make_shared<CorvaneModel>([&] {
                               CorvaneModel m = *t;
                               m.transmitterConnectionState = C::disconnected;
                               return m;
                           }()),
                           true);
    s.onDisconnected(QorDeviceType::transmitter, "SN-A");
    EXPECT_EQ(st().corvaneModel, other);
    EXPECT_EQ(st().transmitterConnectionState, C::ready);
    EXPECT_EQ(st().updateScreen, S::transmitter);
    // ...or none: disconnected.
    registry.registerModel(std::make_shared<CorvaneModel>([&] {
                               CorvaneModel m = *other;
                               m.transmitterConnectionState = C::disconnected;
                               return m;
                           }()),
                           true);
    s.onDisconnected(QorDeviceType::transmitter, "SN-B");
    EXPECT_EQ(st().transmitterConnectionState, C::disconnected);
    (void)x;
}

TEST_F(FirmwareServiceTest, DisconnectionWithoutAFileFindsNoTarget) {
    auto& s = svc();
    addRecord("SN-A", Model::tkvrm40);
    s.updateCorvaneModel(addRecord("SN-A", Model::tkvrm40));
    s.onDisconnected(QorDeviceType::transmitter, "SN-A");
    EXPECT_EQ(st().transmitterConnectionState, C::disconnected);
    // The neck speaker's: its state, and the error page while its update runs.
    s.onGetNeckspeakerVersionResponseReceived("/dev/ns", QorDeviceType::neckspeaker, "461", "1", "1", 0);
    s.setScreen(S::updating);
    s.onDisconnected(QorDeviceType::neckspeaker, "/dev/ns");
    EXPECT_EQ(st().neckspeakerConnectionState, C::disconnected);
    EXPECT_EQ(st().updateScreen, S::error);
}

// The transmitter unplugged in the middle of a transfer, found gone by discovery.
TEST_F(FirmwareServiceTest, UnplugMidTransferShowsTheErrorPageAndKeepsTheCloseHeldBack) {
    auto& s = svc();
    UsbHidCallbacks::setOnConnectCallback([](QorDeviceType t, const QString& uuid) {
        corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
    });
    UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType t, const QString& uuid) {
        corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
    });
    FakeHidBackend backend;
    auto tx = VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, "/dev/hidraw-u", "SN-U");
    backend.addDevice(tx);
    {
        UsbHidDeviceMonitor monitor(backend, backend.poller(), receivers, SessionTargets{corvaneManager(), corvaneListManager()});
        monitor.start();
        pump(100);
        ASSERT_EQ(monitor.repository.entries().size(), 1u);
        const auto session = monitor.repository.entries()[0].corvaneDevice;
        pick(fwtx::vrm40File(true));
        s.updateCorvaneModel(addRecord("SN-U", Model::tkvrm40, Region::common, C::ready,
                                       [&](CorvaneModel& m) { m.corvaneDevice = session; }));
        tx->firmware.script.requestLength = 50;
        tx->firmware.script.unplugAfterBlocks = 5;
        ASSERT_TRUE(s.onPressedUpdateStart(QorDeviceType::transmitter));
        pump(1500);
        EXPECT_EQ(tx->firmware.blockCount(), 5);
        // The next block's write fails and ends the run on the error page; discovery's disconnection finds it
        // there and leaves it.
        EXPECT_EQ(st().updateScreen, S::error);
        EXPECT_TRUE(closeGuard().isPreventClose());
        ASSERT_TRUE(s.updater());
        EXPECT_TRUE(s.updater()->running());
        EXPECT_TRUE(session->isClosed());
        pump(100);
    }
    UsbHidCallbacks::onConnected = nullptr;
    UsbHidCallbacks::onDisconnected = nullptr;
}

TEST(FirmwareUpdateServiceListener, JoinsTheDeviceManagersListenersUntilDestroyed) {
    CorvaneManager manager;
    const ForcedTarget nothing;  // inactive: nothing published
    {
        FirmwareUpdateService service({manager, corvaneListManager(), receiverRepository(), nothing});
        ASSERT_EQ(manager.listeners().size(), 1u);
        EXPECT_EQ(manager.listeners()[0], static_cast<CorvaneProtocolListener*>(&service));
        EXPECT_EQ(service.value(), FirmwareUpdateState{});
    }
    EXPECT_TRUE(manager.listeners().empty());
}
