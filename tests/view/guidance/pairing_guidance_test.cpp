// The pairing of a second neck speaker on the desktop, against the virtual neck speaker on USB and the
// virtual transmitter, on received frames and the fake clock.
#include "model/corvane_device.h"
#include "model/firmware/version_files.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "model/protocol/protocol_constants.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "support/fake_hid_backend.h"
#include "support/virtual_profiles.h"
#include "view/guidance/guidance_fixture.h"
#include "view/guidance/guidance_links.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"
#include "view/shell/services_with.h"
#include "services/device_objects.h"

namespace {
// The neck speaker on USB as the firmware update state would report it.
class FakeNeckSpeakerSource : public UsbNeckSpeakerSource {
public:
    // The watchers receive no data, only a signal, and read this value back through current().
    UsbNeckSpeaker value;
    StateHolder<int> changes{[] { return 0; }};
    UsbNeckSpeaker current() override { return value; }
    void watch(QObject* owner, std::function<void()> onChange) override {
        changes.watch(owner, [onChange](const int&) { onChange(); });
    }
    // The value is stored before the counter moves, so a watcher that calls current() from its
    // callback already sees the new state. The counter takes a new number on every call, which
    // makes setting the same state and record twice a change as well.
    void set(QorConnectionState state, CorvaneModelPtr model) {
        value = {state, std::move(model)};
        changes.set(changes.value() + 1);
    }
};

// A function-local static outlives every fixture. That matters because SetUp hands out its address
// and TearDown does not take it back. Whatever one test stores here is still present in the next.
InMemoryEncryptedStore& secure() {
    static InMemoryEncryptedStore s;
    return s;
}
}  // namespace

// Puts the guidance pages on top of a fake USB source and a virtual neck speaker. A test usually
// opens the page, attaches the speaker, passes the returned record to the source and then settles.
// Attaching alone tells the page nothing; it is the source's set that does.
class PairingGuidance : public GuidanceTest {
protected:
    // The store and the source are installed before the base SetUp, since that is where the
    // application and its first pages are built.
    void SetUp() override {
        setEncryptedStore(&secure());
        setUsbNeckSpeakerSourceForTesting(&source);
        GuidanceTest::SetUp();
    }
    // The base goes first because it destroys the application, and with it the pages that may
    // still watch the source. The installed pointer is cleared while the source is still alive,
    // and then the record and the session are dropped while the HID backend they use still exists.
    void TearDown() override {
        GuidanceTest::TearDown();
        setUsbNeckSpeakerSourceForTesting(nullptr);
        source.value = {};
        session.reset();
    }

    // A neck speaker on USB with a live device object, as the firmware update service records it.
    CorvaneModelPtr attachNeckSpeaker(bool newFirmware = false) {
        // The device must be added under its path before that path can be opened. The fixture
        // keeps the virtual speaker to read what was sent to it, and shares the device object with
        // the returned record. A second call replaces both members, so a test that attaches
        // repeatedly removes the old device first.
        neck = std::static_pointer_cast<VirtualUsbNeckspeaker>(hid.addDevice(VirtualUsbNeckspeaker::create("/dev/neck")));
        session = createCorvaneDeviceFromHid(hid.openDevice("/dev/neck"), false, SessionTargets{corvaneManager(), corvaneListManager()});
        auto m = std::make_shared<CorvaneModel>();
        m->uuid = "/dev/neck";
        m->corvaneDevice = session;
        m->isNewFirmwareAvailable = newFirmware;
        return m;
    }
    // Returns only the payloads of the 0x5E requests, oldest first as the virtual speaker lists
    // them. In these tests {3} follows the start button and {0} the back arrow. Needs
    // attachNeckSpeaker to have run, because neck is null before that.
    std::vector<std::vector<uint8_t>> pairingRequests() const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : neck->requestsWithCode(0x5E)) out.push_back(r.payload);
        return out;
    }
    // Goes through the top page instead of pushing the route directly, so the guidance flag is set
    // as it is in use. The top page is replaced on the way, which leaves the returned page at
    // depth 2 with only the home page beneath it.
    PairingGuidanceNeckSpeakerWindowsScreen* openNeckSpeakerPage() {
        nav()->pushNamed("/home/pairing_guidance/top");
        settle();
        tap(frameOf(top())->button());  // "Try it (Set it up)"
        settle();
        return page<PairingGuidanceNeckSpeakerWindowsScreen>();
    }

    FakeHidBackend hid;  // outlives every record holding a session over it
    FakeNeckSpeakerSource source;
    std::shared_ptr<VirtualUsbNeckspeaker> neck;
    std::shared_ptr<CorvaneDevice> session;
};

// Checks the product rows in both languages, then follows the guidance flag through a replacement
// and a pop.
TEST_F(PairingGuidance, TopRowsByLanguageAndTheFlagSetByTheTopPage) {
    nav()->pushNamed("/home/pairing_guidance/top");
    settle();
    EXPECT_TRUE(globalState().pairingGuidanceOpen);
    // Reads the locale on each call, so the same helper gives the English rows now and the
    // Japanese ones after the switch.
    auto names = [] {
        QStringList out;
        for (const auto& r : PairingGuidanceTopScreen::productRows(services().state.locale.value()))
            out << r.name + "|" + r.label;
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"TK-VRM40|<Released in 2025>", "TK-VRM20X|<Released in 2025>",
                                    "TK-VRM20(※)| <Released in 2023>"}));
    // English: no row does anything.
    for (auto* row : top()->findChildren<ElevatedButton*>("productRow")) tap(row);
    EXPECT_TRUE(browserOpener().openedUrls().isEmpty());

    localeProvider().set("ja");
    settle();
    EXPECT_EQ(names(), (QStringList{"TK-VRM20X-LM|<2025年発売>", "TK-VRM40|<2025年発売>", "TK-VRM20X|<2025年発売>",
                                    "TK-VRM20(※)|<2023年発売>"}));
    // Looked up again after the language change, because buttons found earlier may belong to the
    // old build of the page.
    const auto rows = top()->findChildren<ElevatedButton*>("productRow");
    ASSERT_EQ(rows.size(), 4);
    for (auto* row : rows) tap(row);
    QStringList paths;
    // Only the paths are compared, in tap order, which ties each row to its own address.
    for (const auto& u : browserOpener().openedUrls()) paths << u.path();
    EXPECT_EQ(paths, (QStringList{"/corvane/products/TK-VRM20X-LM/feature.html", "/corvane/products/TK-VRM40.html",
                                  "/corvane/products/TK-VRM20X.html", "/corvane/products/TK-VRM20.html"}));
    EXPECT_EQ(browserOpener().openedUrls().first().scheme(), "https");

    // The button replaces the top page; the flag stays. Any pop clears it.
    tap(frameOf(top())->button());
    settle();
    EXPECT_EQ(topName(), "PairingGuidanceFirstScreen");
    EXPECT_TRUE(globalState().pairingGuidanceOpen);
    // No settle follows the pop: the flag has to be cleared by the pop itself, not by a later
    // event.
    nav()->pop();
    EXPECT_FALSE(globalState().pairingGuidanceOpen);
}

// The same file address is tried at two levels. _launchURL throws for it, while pressRow lets
// nothing escape, and neither leaves an entry in the browser's record.
TEST_F(PairingGuidance, AnAddressThatCannotBeOpenedIsLoggedInsideThePress) {
    EXPECT_THROW(_launchURL("file:///etc/passwd"), CorvaneError);
    EXPECT_NO_THROW(PairingGuidanceTopScreen::pressRow({"x", "y", "file:///etc/passwd"}));
    EXPECT_TRUE(browserOpener().openedUrls().isEmpty());
}

// Walks the whole path: not attached, ready, started, unplugged, next page. Next becomes active
// only after both the start and the unplug; neither is enough alone.
TEST_F(PairingGuidance, NeckSpeakerPageFollowsReadyAndStarted) {
    auto* p = openNeckSpeakerPage();
    ASSERT_NE(p, nullptr);
    const auto& t = AppLocalizations::of();
    // The frame's body and button are fetched anew on each call, so the checks do not hold on to
    // widgets that a rebuild may have replaced.
    auto shown = [&] { return texts(p->frame()->body()); };
    auto nextLooksEnabled = [&] { return p->frame()->button()->looksEnabled(); };

    // Not attached: step 1 only, nothing done, Next disabled, no scrolling.
    EXPECT_FALSE(shown().contains("2. "));
    EXPECT_FALSE(nextLooksEnabled());
    EXPECT_FALSE(p->scrollController()->isAnimating());

    // Attached and ready: step 2 with the start button at once, earlier texts done, scrolling to 500.
    const auto record = attachNeckSpeaker();
    source.set(QorConnectionState::ready, record);
    settle();
    EXPECT_TRUE(shown().contains(t.pairingNeckStartText()));
    ASSERT_NE(p->startButton(), nullptr);
    EXPECT_TRUE(p->startButton()->isEnabled());
    EXPECT_FALSE(shown().contains("3. "));
    // The first label in the body is the introduction. Its colour shows that text above the
    // current step has switched to the done style.
    auto* intro = p->frame()->body()->findChildren<QLabel*>().first();
    EXPECT_EQ(intro->palette().color(QPalette::WindowText), MyTextStyles::wirelessPairingGuidanceDone().color);
    EXPECT_FALSE(nextLooksEnabled());

    // Start pairing: 0x5E with 3 to the neck speaker on USB; step 3; Next waits for the unplug.
    tap(p->startButton());
    settle();
    EXPECT_EQ(pairingRequests(), (std::vector<std::vector<uint8_t>>{{3}}));
    EXPECT_TRUE(p->pairingStarted());
    EXPECT_FALSE(p->startButton()->isEnabled());
    EXPECT_TRUE(shown().contains(t.pairingNeckUsbStep3()));
    EXPECT_FALSE(nextLooksEnabled());
    // Next still receives the tap while it looks disabled, so this proves that the tap does not
    // navigate.
    tap(p->frame()->button());
    settle();
    EXPECT_EQ(topName(), "PairingGuidanceFirstScreen");

    // Unplugged: Next leads to the transmitter page.
    source.set(QorConnectionState::disconnected, record);
    settle();
    EXPECT_TRUE(nextLooksEnabled());
    EXPECT_TRUE(shown().contains(t.pairingNeckUsbStep3()));  // started keeps the steps
    tap(p->frame()->button());
    settle();
    EXPECT_EQ(topName(), "PairingGuidanceTransmitter");
    // Still 2, so the transmitter page has replaced the neck speaker page instead of being stacked
    // on it.
    EXPECT_EQ(nav()->depth(), 2);
}

// Samples the animation halfway and just past its end: 500 ms, then 500 + 520 = 1020 ms.
TEST_F(PairingGuidance, ScrollsTheBodyTo500InOneSecondWhenReady) {
    // A height of 500 makes the body longer than its view; otherwise the extent would be 0 and
    // there would be nothing to scroll. Both the size used for scaling and the real window are
    // set, so that they agree.
    SizeExtension::setWindowSize({1024, 500});
    app->resize(1024, 500);
    auto* p = openNeckSpeakerPage();
    source.set(QorConnectionState::ready, attachNeckSpeaker());
    settle();
    auto* c = p->scrollController();
    ASSERT_GT(c->maxScrollExtent(), 0);
    clock->advance(Millis(500));
    EXPECT_GT(c->offset(), 0);
    EXPECT_LT(c->offset(), std::min(500.0, c->maxScrollExtent()));
    clock->advance(Millis(520));
    // The target is capped by the extent: with an extent of 320 the scroll ends at 320, with 900
    // it ends at 500.
    EXPECT_EQ(c->offset(), std::min(500.0, c->maxScrollExtent()));
}

// Both changes arrive before the page settles. Since pairing was never started, the unplug takes
// step 2 away again, whereas a started pairing keeps its steps.
TEST_F(PairingGuidance, UnpluggedWithoutStartKeepsNextDisabled) {
    auto* p = openNeckSpeakerPage();
    const auto record = attachNeckSpeaker();
    source.set(QorConnectionState::ready, record);
    source.set(QorConnectionState::disconnected, record);
    settle();
    EXPECT_FALSE(p->frame()->button()->looksEnabled());
    EXPECT_FALSE(texts(p->frame()->body()).contains("2. "));
}

// Each row differs from the sending case in one condition: new firmware needed, not connected, or
// no record. The arrow leaves the guidance in all of them, so only the request tells them apart.
TEST_F(PairingGuidance, BackArrowSendsZeroOnlyWhenReadyAndNoNewFirmwareIsNeeded) {
    struct Case {
        QorConnectionState state;
        bool record;
        bool newFirmware;
        bool sends;
    };
    const Case cases[] = {
        {QorConnectionState::ready, true, false, true},
        {QorConnectionState::ready, true, true, false},
        {QorConnectionState::disconnected, true, false, false},
        {QorConnectionState::ready, false, false, false},  // no record: not ready, nothing to send to
    };
    for (const auto& c : cases) {
        auto* p = openNeckSpeakerPage();
        const auto record = attachNeckSpeaker(c.newFirmware);
        source.set(c.state, c.record ? record : nullptr);
        settle();
        // Cleared after the page has settled, so that the requests counted below can only come
        // from the back arrow.
        neck->clearRecord();
        tap(p->frame()->appBar()->backButton());
        settle();
        EXPECT_EQ(pairingRequests(), c.sends ? std::vector<std::vector<uint8_t>>{{0}} : std::vector<std::vector<uint8_t>>{});
        EXPECT_EQ(nav()->depth(), 1);  // the guidance is left in every case
        EXPECT_FALSE(globalState().pairingGuidanceOpen);
        // Frees the path, because the next round adds a new virtual speaker under the same one.
        hid.removeDevice("/dev/neck");
        session.reset();
    }
}

// Ready with a record is not enough for the start button: when the record asks for new firmware,
// the page shows the update text instead, Next stays disabled and nothing is sent.
TEST_F(PairingGuidance, NeckSpeakerNeedingNewFirmwareGetsNoStartButton) {
    auto* p = openNeckSpeakerPage();
    source.set(QorConnectionState::ready, attachNeckSpeaker(true));
    settle();
    const auto& t = AppLocalizations::of();
    EXPECT_EQ(p->startButton(), nullptr);
    const QStringList shown = texts(p->frame()->body());
    EXPECT_TRUE(shown.contains(t.pairingNewFirmware(t.pairingTitle())));
    EXPECT_TRUE(shown.contains("→ Update the firmware."));
    EXPECT_FALSE(p->frame()->button()->looksEnabled());
    EXPECT_TRUE(pairingRequests().empty());
}

// Without a source installed the page follows the firmware update state of the service it is handed (not the
// process-wide one): ready with the record there gives the start button, which pairs that record's device.
TEST_F(PairingGuidance, WithoutAnInstalledSourceThePageFollowsTheHandedFirmwareService) {
    // Takes out the source that SetUp installed, so the page has to fall back on the service it is
    // given.
    setUsbNeckSpeakerSourceForTesting(nullptr);
    const VersionFiles nothingFetched;
    FirmwareUpdateService own({corvaneManager(), corvaneListManager(), receiverRepository(), nothingFetched});
    const PageServices s = services();
    const PageServices handed = servicesWith(s, {.firmware = &own});
    // Remembered so that the end of the test can show that the process-wide service did not move
    // while the local one did.
    const QorConnectionState processWide = s.firmware.value().neckspeakerConnectionState;
    {
        // The page lives in its own block, so it is gone before the fixture's source is installed
        // again and before the local service is destroyed.
        PairingGuidanceNeckSpeakerWindowsScreen page(handed.state, handed.firmware);
        EXPECT_EQ(page.startButton(), nullptr);
        // The record goes in before the state, so a speaker is already there to pair with when
        // ready arrives. The button is then expected at once, without a settle.
        own.updateCorvaneModel(attachNeckSpeaker());
        own.updateNeckspeakerConnectionState(QorConnectionState::ready);
        ASSERT_NE(page.startButton(), nullptr);
        // Called directly because this page is never shown and so is not tapped. The {3} arriving
        // at the virtual speaker proves that the record's own device was used.
        page.startPairing();
        EXPECT_EQ(pairingRequests(), (std::vector<std::vector<uint8_t>>{{3}}));
        EXPECT_EQ(s.firmware.value().neckspeakerConnectionState, processWide);
    }
    setUsbNeckSpeakerSourceForTesting(&source);
}

TEST_F(PairingGuidance, ManualTransmitterPageAndTransmitterChoice) {
    nav()->pushNamed("/home/pairing_guidance/select_transmitter");
    settle();
    // The choice page has no bottom button; tapping one of the transmitters is what leads on.
    EXPECT_EQ(frameOf(top())->button(), nullptr);
    ElevatedButton* vrm20 = nullptr;
    for (auto* b : top()->findChildren<ElevatedButton*>())
        if (b->accessibleName() == "TK-VRM20X-LM/VRM20X/VRM20") vrm20 = b;
    ASSERT_NE(vrm20, nullptr);
    tap(vrm20);
    settle();
    ASSERT_EQ(topName(), "PairingGuidanceTransmitterBle");
    auto* p = page<PairingGuidanceTransmitterBle>();
    // Behind the gate; at its end Next always reports success.
    if (!p->gate()->scrolledToEnd()) {
        // Runs only while the gate is closed. If the body fits the window, the gate is open from
        // the start and there is no hint to check. Otherwise the tap must give the hint, and the
        // jump to the end opens the gate.
        tap(p->frame()->button());
        EXPECT_EQ(p->frame()->snackbarHost()->currentText(), "There is more to come. Please scroll down.");
        p->gate()->controller()->jumpTo(p->gate()->controller()->maxScrollExtent());
        settle();
    }
    tap(p->frame()->button());
    settle();
    ASSERT_EQ(topName(), "PairingGuidancePairingResult");
    EXPECT_TRUE(page<PairingGuidancePairingResult>()->success());
}

// First checks the address table through the static function, without a page, then the link on the
// success page and its absence on the failure page.
TEST_F(PairingGuidance, ResultLinksByModelAndLanguage) {
    const std::tuple<Model, const char*, const char*> table[] = {
        {Model::tkvrm40, "/corvane/products/TK-VRM40/support.html", "/support/global/cs/audio/oi/tk_vrm40/index.html"},
        {Model::tkvrm20x, "/corvane/products/TK-VRM20X/support.html", "/support/global/cs/audio/oi/tk_vrm20x/index.html"},
        {Model::tkvrm20, "/corvane/products/TK-VRM20/support.html", "/support/global/cs/audio/oi/tk_vrm20/index.html"},
    };
    for (const auto& [model, ja, en] : table) {
        EXPECT_EQ(QUrl(PairingGuidancePairingResult::resetInstructionsAddress(model, "ja")).path(), ja);
        EXPECT_EQ(QUrl(PairingGuidancePairingResult::resetInstructionsAddress(model, "en")).path(), en);
    }
    nav()->pushNamed("/home/pairing_guidance/result_ok");
    settle();
    auto* link = top()->findChild<QWidget*>("resetInstructionsLink");
    ASSERT_NE(link, nullptr);
    tap(link);
    // The count is exactly one, so the tap opened the instructions once and nothing else did so
    // before it.
    ASSERT_EQ(browserOpener().openedUrls().size(), 1);
    // OK leaves the guidance.
    tap(frameOf(top())->button());
    settle();
    EXPECT_EQ(nav()->depth(), 1);

    nav()->pushNamed("/home/pairing_guidance/result_ng");
    settle();
    EXPECT_TRUE(texts(top()).contains("Pairing was not completed.\nPlease start over."));
    // The failure page offers no reset link at all, not even a disabled one.
    EXPECT_EQ(top()->findChild<QWidget*>("resetInstructionsLink"), nullptr);
}

// ---- the transmitter's wait, through discovery and the process-wide view-model

class TransmitterWait : public PairingGuidance {
protected:
    // Builds the chain from discovery to the page: the monitor finds the virtual transmitter, the
    // callbacks pass the connection to the manager's listeners, and the view-model can then select
    // it. The callbacks are set before the monitor starts, so the first connection is not missed.
    void SetUp() override {
        PairingGuidance::SetUp();
        corvaneManager().busResets().reset();
        UsbHidCallbacks::setOnConnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
        });
        UsbHidCallbacks::setOnDisconnectCallback([](QorDeviceType t, const QString& uuid) {
            corvaneManager().fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
        });
        // Works on its own backend, apart from the one the neck speaker tests use.
        monitor = std::make_unique<UsbHidDeviceMonitor>(backend, backend.poller(), receivers, SessionTargets{corvaneManager(), corvaneListManager()});
        tx = std::static_pointer_cast<VirtualTransmitter>(backend.addDevice(
            VirtualTransmitter::create(VirtualTransmitter::Profile::vrm40, "/dev/hidraw1", "PAIR-0001")));
        monitor->start();
        // Gives discovery 4.5 s on the fake clock, so the transmitter is known before it is
        // selected by its identifier.
        run(4500);
        qorControlViewModelProvider().selectCorvane("PAIR-0001");
        run(100);
    }
    // The device is removed while the monitor and the callbacks still work, and 1.5 s are run so
    // that its loss can be noticed and passed on. Only then are they taken down. The base comes
    // last, because run needs its clock.
    void TearDown() override {
        backend.removeDevice("/dev/hidraw1");
        run(1500);
        monitor.reset();
        UsbHidCallbacks::onConnected = nullptr;
        UsbHidCallbacks::onDisconnected = nullptr;
        PairingGuidance::TearDown();
    }
    // Moves the clock in 10 ms steps, so a time that is not a multiple of 10 is rounded up: 25
    // gives three steps, 30 ms.
    void run(int ms) {
        for (int t = 0; t < ms; t += 10) clock->advance(Millis(10));
    }
    // Returns without moving the clock after the tap, so the times in the tests count from the
    // press. The record is cleared just before the tap, leaving only requests that the press
    // caused. The pointer is good only while the page exists; the wait ends by replacing it.
    PairingGuidanceTransmitter* pressNext() {
        nav()->pushNamed("/home/pairing_guidance/transmitter");
        settle();
        auto* p = page<PairingGuidanceTransmitter>();
        EXPECT_TRUE(p->frame()->button()->looksEnabled());
        tx->clearRecord();
        tap(p->frame()->button());
        return p;
    }
    // The spinner is a route of its own above the page, so during the wait the current route is an
    // overlay.
    bool spinnerShown() const { return nav()->currentRoute()->isOverlay(); }

    // Declared before the monitor, as are the receivers, so both outlive it when the members are
    // destroyed in reverse order.
    FakeHidBackend backend;
    UsbHidReceiverRepository receivers;
    std::unique_ptr<UsbHidDeviceMonitor> monitor;
    std::shared_ptr<VirtualTransmitter> tx;
};

TEST_F(TransmitterWait, ListensWhileShownAndSendsOneToTheSelectedTransmitter) {
    // The view-model and others may already be listening, so the test compares with this count
    // instead of a fixed number.
    const auto before = corvaneManager().listeners().size();
    auto* p = pressNext();
    EXPECT_EQ(corvaneManager().listeners().size(), before + 1);
    // The cast yields the address of the listener part of the page, which is what the manager's
    // list holds and can differ from the address of the page itself.
    EXPECT_EQ(corvaneManager().listeners().back(), static_cast<CorvaneProtocolListener*>(p));
    EXPECT_EQ(p->selectedUuid, "PAIR-0001");
    run(50);
    ASSERT_EQ(tx->requestsWithCode(0x5E).size(), 1u);
    EXPECT_EQ(tx->requestsWithCode(0x5E)[0].payload, std::vector<uint8_t>{1});
    EXPECT_TRUE(spinnerShown());
    run(31000);
    settle();
    // Event processing alone may leave a widget marked for later deletion alive. Sending these
    // events destroys the page now, so that its listener is gone before the count is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(topName(), "PairingGuidancePairingResult");
    EXPECT_EQ(corvaneManager().listeners().size(), before);  // the page has gone
}

TEST_F(TransmitterWait, ASecondNeckSpeakerAt3SecondsIsSeenAtTheSeventhTick) {
    pressNext();
    run(3000);
    tx->changeLink(0x03);
    run(200);
    // The view-model already counts two at 3.2 s, so what follows is the page waiting for its
    // tick, not a late report.
    EXPECT_EQ(qorControlViewModelProvider().state()->numConnectedNeckSpeakers, 2);
    // 3000 + 200 ms have passed, so 3790 more bring the wait to 6990, just short of the tick. The
    // 20 after that end at 7010, just past it.
    run(6990 - 3200);
    EXPECT_TRUE(spinnerShown());
    EXPECT_EQ(topName(), "pairingSpinnerDialog");
    run(20);
    EXPECT_EQ(topName(), "PairingGuidancePairingResult");
    EXPECT_TRUE(page<PairingGuidancePairingResult>()->success());
    // Home and the result only: both the spinner and the transmitter page are gone.
    EXPECT_EQ(nav()->depth(), 2);
    EXPECT_FALSE(globalState().pairingGuidanceOpen);  // closing the spinner is a pop
}

// The link changes 500 ms before the wait runs out at 31 s, and the run ends at 31.1 s. The last
// tick must therefore look at the count before it decides on failure.
TEST_F(TransmitterWait, OneReportedAtTheLastTickStillSucceeds) {
    pressNext();
    run(30500);
    EXPECT_TRUE(spinnerShown());
    tx->changeLink(0x03);
    run(600);
    EXPECT_EQ(topName(), "PairingGuidancePairingResult");
    EXPECT_TRUE(page<PairingGuidancePairingResult>()->success());
}

// Brackets the end of the wait: the spinner is still there at 30,990 ms and the failure page has
// come by 31,010.
TEST_F(TransmitterWait, NoSecondNeckSpeakerFailsAtTheLastTick) {
    pressNext();
    run(30990);
    EXPECT_TRUE(spinnerShown());
    run(20);
    EXPECT_EQ(topName(), "PairingGuidancePairingResult");
    EXPECT_FALSE(page<PairingGuidancePairingResult>()->success());
}

TEST_F(TransmitterWait, ATickAfterThePageHasGoneTouchesNoRoute) {
    auto* p = pressNext();
    run(2000);
    // The page goes while the wait runs (the spinner and the page are taken off together).
    nav()->popUntil("/home");
    settle();
    (void)p;
    // A second neck speaker is reported after the page has gone, so a wait that was still running
    // would have a success to show. The run goes to 42 s, past the 31 s limit, so neither outcome
    // may open a page over the home page.
    tx->changeLink(0x03);
    run(40000);
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(topName(), "HomeTablet");
}
