// Battery latch, bus-reset episode bookkeeping and the listener fan-out.
#include <gtest/gtest.h>

#include <QStringList>

#include "model/managers/battery_manager.h"
#include "model/managers/ble_manager.h"
#include "model/managers/my_bluetooth_clasic_service.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_bus_reset_state.h"
#include "platform/scheduler.h"

TEST(BatteryManager, LatchTimelines) {
    ScopedFakeScheduler sched;
    int latched = 0;
    BatteryManager b;
    b.onBatteryLevelFixed = [&] { ++latched; };

    // Unknown, then low: latched at once, no callback.
    b.setBatteryLevel(3);
    EXPECT_EQ(b.batteryLevel(), 5);
    EXPECT_TRUE(b.fixed());
    EXPECT_EQ(latched, 0);
    // Latched: a normal level does not lift it; init does.
    b.setBatteryLevel(90);
    EXPECT_EQ(b.batteryLevel(), 5);
    b.init();
    EXPECT_EQ(b.batteryLevel(), -1);
    EXPECT_FALSE(b.fixed());

    // 80, then 4: kept at 80 for 30 s, then latched with the callback.
    b.setBatteryLevel(80);
    b.setBatteryLevel(4);
    EXPECT_EQ(b.batteryLevel(), 80);
    sched->advance(Millis(10000));
    b.setBatteryLevel(2);  // the running timer is not restarted
    sched->advance(Millis(20000));
    EXPECT_EQ(b.batteryLevel(), 5);
    EXPECT_TRUE(b.fixed());
    EXPECT_EQ(latched, 1);

    // A normal level within the 30 s cancels the check; 5 counts as low, 6 as normal.
    b.init();
    b.setBatteryLevel(6);
    EXPECT_EQ(b.batteryLevel(), 6);
    b.setBatteryLevel(5);
    EXPECT_TRUE(b.timerRunning());
    sched->advance(Millis(29000));
    b.setBatteryLevel(60);
    EXPECT_FALSE(b.timerRunning());
    sched->advance(Millis(60000));
    EXPECT_EQ(b.batteryLevel(), 60);
    EXPECT_EQ(latched, 1);

    // init cancels a running check.
    b.setBatteryLevel(1);
    b.init();
    sched->advance(Millis(60000));
    EXPECT_EQ(latched, 1);
    EXPECT_EQ(b.batteryLevel(), -1);
}

TEST(BatteryManager, DestroyedManagerLeavesNoTimer) {
    ScopedFakeScheduler sched;
    int latched = 0;
    {
        BatteryManager b;
        b.onBatteryLevelFixed = [&] { ++latched; };
        b.setBatteryLevel(50);
        b.setBatteryLevel(1);
    }
    sched->advance(Millis(60000));
    EXPECT_EQ(latched, 0);
}

TEST(UsbBusResetState, EpisodeAndGenerationRules) {
    UsbBusResetState s;
    const auto first = s.setReset(QStringLiteral("A"));
    EXPECT_TRUE(s.active());
    EXPECT_EQ(s.generation(), 1);
    EXPECT_EQ(s.uuid(), QStringLiteral("A"));
    // Notifications at 0, 5 and 10 s of one episode: the first check (gen 1) may not end it, the second may.
    const auto second = s.setReset(QStringLiteral("A"));
    const auto third = s.setReset(QStringLiteral("A"));
    EXPECT_EQ(second.episode, first.episode);
    EXPECT_FALSE(s.checkMayEnd(first));
    EXPECT_TRUE(s.checkMayEnd(second));
    EXPECT_TRUE(s.checkMayEnd(third));
    // clearReset keeps the generation; a closed episode is never ended by a check.
    s.clearReset();
    EXPECT_FALSE(s.active());
    EXPECT_EQ(s.generation(), 3);
    EXPECT_FALSE(s.checkMayEnd(third));
    // A new episode after the device's return: the checks of the old one, however recent, never end it.
    const auto next = s.setReset(QStringLiteral("A"));
    EXPECT_EQ(s.generation(), 4);
    EXPECT_NE(next.episode, third.episode);
    EXPECT_FALSE(s.checkMayEnd(third));
    EXPECT_TRUE(s.checkMayEnd(next));
    // After reset the count starts at 1 again; a stale check of an earlier episode still cannot end the new one.
    s.reset();
    EXPECT_EQ(s.generation(), 0);
    const auto fresh = s.setReset(QStringLiteral("A"));
    EXPECT_EQ(fresh.generation, 1);
    EXPECT_FALSE(s.checkMayEnd(UsbBusResetState::Capture{next.episode, 1}));
    EXPECT_TRUE(s.checkMayEnd(fresh));
}

TEST(UsbBusResetState, OneEpisodePerTransmitterAndManager) {
    CorvaneManager a, b;
    a.busReset(QStringLiteral("A")).setReset(QStringLiteral("A"));
    EXPECT_TRUE(a.busReset(QStringLiteral("A")).active());
    EXPECT_FALSE(a.busReset(QStringLiteral("B")).active());
    EXPECT_FALSE(b.busResets().anyActive());
    EXPECT_TRUE(a.busResets().anyActive());
    a.busReset(QStringLiteral("B")).setReset(QStringLiteral("B"));
    a.busReset(QStringLiteral("B")).clearReset();
    EXPECT_TRUE(a.busReset(QStringLiteral("A")).active()) << "B's return leaves A's episode open";
    a.busResets().reset();
    EXPECT_FALSE(a.busResets().anyActive());
}

namespace {
struct Named : CorvaneProtocolListener {
    Named(QString n, QStringList& log) : name(std::move(n)), log(log) {}
    void onNotifyVolumeReceived(const QString& uuid, int value) override {
        log << QStringLiteral("%1:%2:%3").arg(name, uuid).arg(value);
        if (onCall) onCall();
    }
    QString name;
    QStringList& log;
    std::function<void()> onCall;
};
}  // namespace

TEST(CorvaneManager, FanOutOrderDuplicatesRemovalAndFailures) {
    CorvaneManager m;
    QStringList log;
    Named a(QStringLiteral("a"), log), b(QStringLiteral("b"), log), c(QStringLiteral("c"), log);
    auto volume = [&](int v) {
        m.fanOut([&](CorvaneProtocolListener& l) { l.onNotifyVolumeReceived(QStringLiteral("u"), v); });
    };
    // No listeners: dropped silently.
    EXPECT_NO_THROW(volume(0));
    m.addListener(&a);
    m.addListener(&b);
    m.addListener(&a);
    volume(1);
    EXPECT_EQ(log, (QStringList{"a:u:1", "b:u:1", "a:u:1"}));
    // removeListener drops the first occurrence; an unknown one changes nothing.
    log.clear();
    m.removeListener(&a);
    m.removeListener(&c);
    volume(2);
    EXPECT_EQ(log, (QStringList{"b:u:2", "a:u:2"}));

    // A failing callback ends this event's fan-out and reaches the producer; the next event is normal.
    m.addListener(&c);
    log.clear();
    b.onCall = [] { throw CorvaneError("listener failed"); };
    EXPECT_THROW(volume(3), CorvaneError);
    EXPECT_EQ(log, QStringList{"b:u:3"});
    b.onCall = nullptr;
    log.clear();
    volume(4);
    EXPECT_EQ(log, (QStringList{"b:u:4", "a:u:4", "c:u:4"}));

    // Only a change of the list's length inside a callback stops the fan-out after that callback: a removal
    // and an addition in one callback keep the length, and the walk goes on over the current list.
    log.clear();
    b.onCall = [&] {
        m.removeListener(&c);
        m.addListener(&c);
    };
    EXPECT_NO_THROW(volume(5));
    EXPECT_EQ(log, (QStringList{"b:u:5", "a:u:5", "c:u:5"}));
    b.onCall = nullptr;
    log.clear();
    a.onCall = [&] { m.addListener(&b); };
    EXPECT_THROW(volume(6), CorvaneStateError);
    EXPECT_EQ(log, (QStringList{"b:u:6", "a:u:6"}));
    EXPECT_EQ(m.listeners().size(), 4u);
    // The last listener's change fails the event too.
    a.onCall = nullptr;
    log.clear();
    m.removeListener(&b);
    m.removeListener(&b);
    c.onCall = [&] { m.removeListener(&a); };
    EXPECT_THROW(volume(7), CorvaneStateError);
    EXPECT_EQ(log, (QStringList{"a:u:7", "c:u:7"}));
}

TEST(CorvaneManager, EventWatchersHearEveryFanOutFailedOnesTooUntilTheirOwnerGoes) {
    CorvaneManager m;
    CorvaneProtocolListener listener;
    m.addListener(&listener);
    auto owner = std::make_unique<QObject>();
    int heard = 0;
    m.watchEvents(owner.get(), [&] { ++heard; });
    m.fanOut([](CorvaneProtocolListener&) {});
    EXPECT_THROW(m.fanOut([](CorvaneProtocolListener&) { throw CorvaneStateError("bad frame"); }), CorvaneStateError);
    EXPECT_EQ(heard, 2);
    owner.reset();
    m.fanOut([](CorvaneProtocolListener&) {});
    EXPECT_EQ(heard, 2);
}

TEST(PhonePlatformHelpers, CompanionPairingFailsWithoutANativeSideAndBluetoothCountsAsConnected) {
    EXPECT_TRUE(MyBluetoothClasicService::isConnected());

    BleManager m;
    EXPECT_TRUE(m.subscriptions().empty());
    std::vector<bool> answers;
    m.startCompanionDevicePairingAndroidOnly([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});

    QString invoked;
    QVariantMap arguments{{QStringLiteral("x"), 1}};
    m.setNativeChannel([&](const QString& method, const QVariantMap& args) {
        invoked = method;
        arguments = args;
    });
    m.startCompanionDevicePairingAndroidOnly([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(invoked, QStringLiteral("start_companion_device_pairing"));
    EXPECT_TRUE(arguments.isEmpty());
}
