// The connection check after an authentication and the connection events around it, driven through the
// view-model's listener callbacks on the fake clock.
#include "view_model/view_model_fixture.h"

namespace {
const QString kA = QStringLiteral("UUID-A");
const QString kB = QStringLiteral("UUID-B");

// The record the initial information would bring: presets, mode and link flags.
CorvaneModelPtr initialInformation(const CorvaneModelPtr& stored, bool first, bool second) {
    // Works on a copy of the stored record, so the transmitter state and other fields carry over
    // and only the link flags below differ.
    auto m = std::make_shared<CorvaneModel>(*stored);
    m->firstNeckspeakerConnected = first;
    m->secondNeckspeakerConnected = second;
    // The overall flag is kept as the OR of the two speakers, so (true, false) counts as linked.
    m->neckspeakerConnected = first || second;
    m->isFirstNeckspeakerMain = true;
    return m;
}
}  // namespace

class ConnectionCheckTest : public ViewModelFixture {
protected:
    // A known device, selected, reconnecting: onConnected then the authentication reply.
    void connectSelected(const QString& uuid = kA) {
        // This call alone already creates the check for a selected device; the authentication
        // reply must follow it, as in a real connection.
        vm->events().onConnected(QorDeviceType::transmitter, uuid);
        vm->events().onAuthenticationResponseReceived(uuid);
    }
    void presetsRead(const QString& uuid = kA) {
        // Sends presets 0, 1 and 2 in order. The reply for preset 2 is the one that counts as the
        // presets having been read, so a shorter loop would leave the device short of ready.
        for (int p = 0; p < 3; ++p) vm->events().onGetPresetParameterResponseReceived(uuid, p, std::vector<int>(24, 12), 0);
    }
    // The record and the selected uuid are stored before the view model is made, so that it starts
    // with kA as its selected device.
    void knownSelected() {
        addRecord(kA);
        deviceSettings.setSelectedDeviceUuid(kA);
        makeViewModel();
        holders.navigation.set(NavigationSection::settings);  // bars are shown outside the control page
    }
};

TEST_F(ConnectionCheckTest, FirstDeviceEverIsRegisteredSelectedAndSaved) {
    makeViewModel();
    // Both flags are raised first so that the checks below can tell that the connection lowered
    // them.
    holders.loading.update(true);
    holders.forceDisplayCheckingForReady.update(true);
    vm->events().onConnected(QorDeviceType::transmitter, kA);

    // Stops the test here if nothing was registered, because the next lines dereference the
    // record.
    ASSERT_EQ(registry.list().size(), 1u);
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::connected);
    EXPECT_EQ(vm->state()->uuid, kA);
    EXPECT_EQ(deviceSettings.getSelectedDeviceUuid(), kA);
    EXPECT_TRUE(secure.values.contains(CorvaneListManager::listKey)) << "the list is saved";
    EXPECT_FALSE(holders.loading.value());
    EXPECT_FALSE(holders.forceDisplayCheckingForReady.value());
    EXPECT_EQ(vm->connectionCheck().checks().count(kA), 1u);
    EXPECT_TRUE(host.shown.empty()) << "the selected device on the control page gets no connecting bar";

    // The same on another page shows the connecting bar (empty name: no name and separator).
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    holders.navigation.set(NavigationSection::settings);
    host.clear();
    vm->events().onConnected(QorDeviceType::transmitter, kA);
    EXPECT_EQ(host.texts(), QStringList{"connecting..."});
}

// The same call with the transmitter type would register a device, as the first test shows; here
// the list stays empty.
TEST_F(ConnectionCheckTest, NeckspeakerTypeIsIgnored) {
    makeViewModel();
    vm->events().onConnected(QorDeviceType::neckspeaker, kA);
    vm->events().onDisconnected(QorDeviceType::neckspeaker, kA);
    EXPECT_TRUE(registry.list().empty());
}

// The link alone picks the bar, while the state depends on both inputs: presets read gives ready,
// a link without presets stays connected, and neither gives disconnected.
TEST_F(ConnectionCheckTest, OutcomeRows) {
    struct Case {
        const char* what;
        bool linked;
        bool preset2;
        QorConnectionState state;
        const char* bar;  // "" none
    } cases[] = {
        {"linked, presets read", true, true, QorConnectionState::ready, "UUID-A-name : connected"},
        {"linked, presets not read", true, false, QorConnectionState::connected, "UUID-A-name : connected"},
        {"not linked, presets read", false, true, QorConnectionState::ready,
         "UUID-A-name : Could not find the wireless neck speaker."},
        {"not linked, presets not read", false, false, QorConnectionState::disconnected,
         "UUID-A-name : Could not find the wireless neck speaker."},
    };
    knownSelected();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectSelected();
        if (c.linked) vm->events().onGetInitialInformationResponseReceived(initialInformation(record(kA), true, false));
        else vm->events().onGetInitialInformationResponseReceived(initialInformation(record(kA), false, false));
        if (c.preset2) presetsRead();
        // Drops the connecting bar, so that the comparison below sees only what the end of the
        // check shows.
        host.clear();
        // Counted just before the clock moves, so writes made while connecting cannot satisfy the
        // check for a save at the end.
        const int savesBefore = secure.writeCount;
        advance(3000);
        EXPECT_EQ(record(kA)->transmitterConnectionState, c.state);
        EXPECT_EQ(record(kA)->neckspeakerConnected, c.linked);
        EXPECT_EQ(host.texts(), QStringList{c.bar});
        EXPECT_EQ(vm->connectionCheck().isNeckspeakerNotFoundBarShown, !c.linked);
        EXPECT_EQ(vm->connectionCheck().checks().count(kA), 0u);
        EXPECT_GT(secure.writeCount, savesBefore) << "saved at the end of the check";
        // Returns the record to disconnected, so each row starts a new connection and a new check.
        vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    }
}

TEST_F(ConnectionCheckTest, LinkedOnControlPageHidesNotFoundBar) {
    knownSelected();
    holders.navigation.set(NavigationSection::control);
    connectSelected();
    // No initial information was delivered, so the check ends with neither a link nor presets and
    // the record becomes disconnected.
    advance(3000);  // no neck speaker: not-found bar
    ASSERT_TRUE(vm->connectionCheck().isNeckspeakerNotFoundBarShown);
    host.clear();
    // A link notification alone does not hide it.
    vm->events().onNotifyReceiverConnectReceived(kA, true, false, true);
    EXPECT_EQ(host.hides, 0);
    EXPECT_TRUE(vm->connectionCheck().isNeckspeakerNotFoundBarShown);
    // The late reply for preset 2 sets ready directly and hides the bar.
    presetsRead();
    // The check is already over, so no timer is involved: the notification put the link in the
    // record, and this reply lifts it from disconnected to ready at once.
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::ready);
    EXPECT_EQ(host.hides, 1);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(vm->connectionCheck().isNeckspeakerNotFoundBarShown);
}

TEST_F(ConnectionCheckTest, LinkNotificationBeforePresetTwoIsKept) {
    knownSelected();
    connectSelected();
    vm->events().onGetInitialInformationResponseReceived(initialInformation(record(kA), false, false));
    // The flags are first linked, second linked and first is main. They contradict the initial
    // information, which said no link, and the check must hold them until it ends.
    vm->events().onNotifyReceiverConnectReceived(kA, true, true, false);  // arrives during the check
    EXPECT_FALSE(record(kA)->neckspeakerConnected) << "the record is left to the check";
    presetsRead();
    advance(3000);
    const auto r = record(kA);
    // The values of the notification win over the earlier initial information, including the
    // second speaker as main.
    EXPECT_TRUE(r->firstNeckspeakerConnected && r->secondNeckspeakerConnected);
    EXPECT_FALSE(r->isFirstNeckspeakerMain);
    EXPECT_EQ(r->transmitterConnectionState, QorConnectionState::ready);
}

TEST_F(ConnectionCheckTest, SlowPresetsKeepLinkOfInitialInformation) {
    knownSelected();
    connectSelected();
    // The only source of the link in this test; the check has to fall back on it when its time
    // runs out.
    vm->events().onGetInitialInformationResponseReceived(initialInformation(record(kA), true, false));
    advance(3000);  // presets not read, no link notification
    EXPECT_TRUE(record(kA)->neckspeakerConnected) << "a linked neck speaker is not reported missing";
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::connected);
    EXPECT_FALSE(vm->connectionCheck().isNeckspeakerNotFoundBarShown);
}

TEST_F(ConnectionCheckTest, QuickReconnectWaitsForItsOwnTimer) {
    knownSelected();
    connectSelected();
    // The first connection began at 0 and would end at 3000. Reconnecting at 1000 moves the end to
    // 4000.
    advance(1000);
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    connectSelected();  // new check, new timer at 4000
    vm->events().onGetInitialInformationResponseReceived(initialInformation(record(kA), true, false));
    // The clock reaches 3000, when a timer not tied to its own connection would finish the new
    // check before its presets arrived.
    advance(2000);  // the first connection's timer ends at 3000
    EXPECT_EQ(vm->connectionCheck().checks().count(kA), 1u) << "the new check is not applied early";
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::connected);
    presetsRead();
    // Reaches 4000, where the second check ends with both the link and the presets in place.
    advance(1000);
    EXPECT_EQ(vm->connectionCheck().checks().count(kA), 0u);
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::ready);
}

TEST_F(ConnectionCheckTest, SecondOnConnectedReplacesCheck) {
    knownSelected();
    vm->events().onConnected(QorDeviceType::transmitter, kA);
    // Leaves a mark in the first check, so the flag being false afterwards proves that the entry
    // was replaced and not reused.
    vm->events().onNotifyReceiverConnectReceived(kA, true, false, true);
    vm->events().onConnected(QorDeviceType::transmitter, kA);
    ASSERT_EQ(vm->connectionCheck().checks().count(kA), 1u);
    EXPECT_FALSE(vm->connectionCheck().checks().at(kA).firstNeckspeakerConnected) << "a fresh check";
}

TEST_F(ConnectionCheckTest, NotSelectedDeviceGetsNoCheck) {
    knownSelected();
    // Added after the view model has started with kA, so kB is known but not selected.
    addRecord(kB);
    host.clear();
    vm->events().onConnected(QorDeviceType::transmitter, kB);
    EXPECT_EQ(host.texts(), QStringList{"UUID-B-name : connecting..."});
    vm->events().onAuthenticationResponseReceived(kB);
    EXPECT_EQ(vm->connectionCheck().checks().count(kB), 0u);
    vm->events().onNotifyReceiverConnectReceived(kB, true, false, true);
    EXPECT_TRUE(record(kB)->neckspeakerConnected) << "link goes to the record at once";
    host.clear();
    // With no check to wait for, the last preset reply makes the device ready and shows its bar
    // without the clock moving.
    presetsRead(kB);
    EXPECT_EQ(record(kB)->transmitterConnectionState, QorConnectionState::ready);
    EXPECT_EQ(host.texts(), QStringList{"UUID-B-name : connected"});
    // Taken after the preset replies, so the single extra write that follows is the delayed save
    // of their changes.
    const int saves = secure.writeCount;
    advance(3000);
    // No save of a check of its own; its changes reach the stored list once, shortly after the last of them.
    EXPECT_EQ(secure.writeCount, saves + 1) << "one coalesced save of its changes";
    advance(60000);
    EXPECT_EQ(secure.writeCount, saves + 1) << "and nothing more";
    EXPECT_EQ(vm->state()->uuid, kA) << "the selection stays";
    EXPECT_EQ(vm->state()->transmitterConnectionState, QorConnectionState::disconnected);
}

TEST_F(ConnectionCheckTest, SelectionChangeDuringCheck) {
    knownSelected();
    addRecord(kB);
    connectSelected();
    vm->events().onGetInitialInformationResponseReceived(initialInformation(record(kA), true, false));
    // The check belongs to kA, not to whichever device is selected, so it must still finish for kA
    // after this switch.
    vm->selectCorvane(kB);
    // The control page silences bars for the selected device only. With kB selected, kA gets its
    // connected bar even here.
    holders.navigation.set(NavigationSection::control);
    host.clear();
    advance(3000);
    EXPECT_EQ(record(kA)->neckspeakerConnected, true);
    EXPECT_EQ(host.texts(), QStringList{"UUID-A-name : connected"}) << "no longer the selected device";
}

TEST_F(ConnectionCheckTest, BusResetConnectionGetsNoCheck) {
    // The flag must be in the record before the connection: authentication then makes the device
    // ready at once, with no three-second wait for links or presets.
    addRecord(kA, [](CorvaneModel& m) { m.underUsbBusReset = true; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    connectSelected();
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::ready);
    EXPECT_EQ(vm->connectionCheck().checks().count(kA), 0u);
    EXPECT_EQ(clock->pendingCount(), 0) << "no timer";
}

TEST_F(ConnectionCheckTest, DisconnectWithAndWithoutBusReset) {
    addRecord(kA, [](CorvaneModel& m) {
        // Starts fully linked and ready, so the cleared link and state below are the work of the
        // disconnect.
        m.neckspeakerConnected = m.firstNeckspeakerConnected = true;
        m.transmitterConnectionState = QorConnectionState::ready;
    });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();

    // On the control page the selected device gets no bar.
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_FALSE(record(kA)->neckspeakerConnected);
    EXPECT_TRUE(record(kA)->isFirstNeckspeakerMain);
    EXPECT_TRUE(host.shown.empty());

    // On the settings page it does.
    holders.navigation.set(NavigationSection::settings);
    // The record is already disconnected, yet a second event still shows the bar; only the page
    // has changed.
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    EXPECT_EQ(host.texts(), QStringList{"UUID-A-name : The connection with the transmitter has been lost."});

    // During a bus reset the record stays as it was; only a pending check is dropped.
    host.clear();
    // Registered records are replaced through a changed copy, which leaves the old one intact for
    // those still holding it.
    auto resetting = std::make_shared<CorvaneModel>(*record(kA));
    resetting->underUsbBusReset = true;
    resetting->transmitterConnectionState = QorConnectionState::ready;
    registry.registerModel(resetting, true);
    const auto before = record(kA);
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    // Compares pointers, not fields: the record must not even be replaced by an equal copy.
    EXPECT_EQ(record(kA).get(), before.get());
    EXPECT_TRUE(host.shown.empty());

    // An unknown uuid is ignored on disconnect, whereas onConnected would register it.
    vm->events().onDisconnected(QorDeviceType::transmitter, QStringLiteral("unknown"));
    EXPECT_EQ(registry.list().size(), 1u);
}

TEST_F(ConnectionCheckTest, DisconnectDropsCheck) {
    knownSelected();
    connectSelected();
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    EXPECT_EQ(vm->connectionCheck().checks().count(kA), 0u);
    host.clear();
    // Had the check survived, it would have ended here without a link and shown the not-found bar.
    advance(3000);
    EXPECT_TRUE(host.shown.empty()) << "the timer finds nothing";
}

TEST_F(ConnectionCheckTest, NoHomePageNoBarRecordUpdated) {
    knownSelected();
    // With no page to show bars, the check still ends and updates the record. The flag stays false
    // because it tells whether a bar is on screen, not whether the speaker is missing.
    vm->setHomeContext(nullptr);
    connectSelected();
    advance(3000);
    EXPECT_FALSE(vm->connectionCheck().isNeckspeakerNotFoundBarShown);
    EXPECT_EQ(record(kA)->transmitterConnectionState, QorConnectionState::disconnected);
}

TEST_F(ConnectionCheckTest, DestroyedHomePageCountsAsAbsent) {
    knownSelected();
    auto page = std::make_unique<RecordingHost>();
    vm->setHomeContext(page.get());
    // The page goes away without the view model being told, so the pointer it was given must read
    // as null from here on, or the end of the check would use a dead page.
    page.reset();
    EXPECT_EQ(vm->homeContext(), nullptr);
    connectSelected();
    advance(3000);
    EXPECT_FALSE(vm->connectionCheck().isNeckspeakerNotFoundBarShown);
}

TEST_F(ViewModelFixture, ConnectionStateWithNeckSpeakerByPage) {
    addRecord(kA, [](CorvaneModel& m) { m.neckspeakerConnected = true; });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();

    // Set by hand, with no bar shown before, to test the hiding alone.
    vm->connectionCheck().isNeckspeakerNotFoundBarShown = true;
    vm->connectionCheck().updateTransmitterConnectionState(QorConnectionState::ready, kA);  // control page
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(host.hides, 1);
    EXPECT_FALSE(vm->connectionCheck().isNeckspeakerNotFoundBarShown);

    // The same call on another page shows the connected bar, because the linked, selected device
    // is silent only on the control page.
    holders.navigation.set(NavigationSection::settings);
    vm->connectionCheck().updateTransmitterConnectionState(QorConnectionState::ready, kA);
    EXPECT_EQ(host.texts(), QStringList{"UUID-A-name : connected"});
}
