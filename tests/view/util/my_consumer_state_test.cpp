/*
 * Puts a device dialog on a navigator and swaps the records it follows, to see when it sends the
 * user back to the "/home" route. A change to a record that is not ready only queues the leave, so
 * a test must run the fake clock before the route stack moves. The record held when the dialog
 * opens does not count as such a change.
 */
#include <QLabel>

#include "view/shell/shell_fixture.h"
#include "view/util/my_consumer_state.h"

namespace {

// Sets the two fields that together make a device ready: with either one short, as in (false,
// ready) or (true, connected), a change to the record leads home.
CorvaneModelPtr record(bool neckspeaker, QorConnectionState tx) {
    auto m = std::make_shared<CorvaneModel>();
    m->neckspeakerConnected = neckspeaker;
    m->transmitterConnectionState = tx;
    return m;
}

class DeviceDialog : public QLabel, public MyConsumerState {
public:
    DeviceDialog(const ControlContext& control, StateHolder<CorvaneModelPtr>& source)
        : QLabel("eq"), MyConsumerState(control, this) {
        onConnectionStateUpdated(source);
    }
};

class MyConsumerStateTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        nav.addNamedRoute("/home", [] { return std::make_shared<Route>("/home", [](Route&) { return new QWidget; }); });
        nav.pushNamed("/home");
        nav.resize(400, 300);
    }
    // Declared before the navigator, so it is destroyed after it and stays valid as its observer.
    struct PopCounter : RouteObserver {
        int pops = 0;
        void didPop(Route&, Route*) override { ++pops; }
    } counter;
    Navigator nav;
    StateHolder<CorvaneModelPtr> device{[] { return record(true, QorConnectionState::ready); }};
};

TEST_F(MyConsumerStateTest, LeavesToHomeOnceAfterTheFrameWhenTheDeviceStopsBeingReady) {
    // The stack is now home, this route and the dialog, so depth 3 falls to 1 with two pops.
    nav.push(std::make_shared<Route>(QString(), [](Route&) { return new QWidget; }));
    DeviceDialog* dialog = nullptr;
    nav.showDialog([&] { return dialog = new DeviceDialog({services().vm, services().state}, device); });
    nav.addObserver(&counter);

    device.set(record(false, QorConnectionState::ready));  // neck speaker gone
    EXPECT_EQ(nav.depth(), 3);                            // not during the change itself
    clock->runPending();
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_EQ(nav.currentRoute()->name(), "/home");
    EXPECT_EQ(counter.pops, 2);

    // The device coming and going again pops nothing more.
    nav.push(std::make_shared<Route>(QString(), [](Route&) { return new QWidget; }));
    device.set(record(true, QorConnectionState::ready));
    device.set(record(true, QorConnectionState::disconnected));
    clock->runPending();
    EXPECT_EQ(nav.depth(), 2);
}

TEST_F(MyConsumerStateTest, ReadyChangesAndTheStartingStateDoNotLeave) {
    device.set(record(false, QorConnectionState::disconnected));  // not ready before the page opens
    nav.showDialog([&] { return new DeviceDialog({services().vm, services().state}, device); });
    clock->runPending();
    EXPECT_EQ(nav.depth(), 2);  // stays until the record next changes
    device.set(record(true, QorConnectionState::ready));
    clock->runPending();
    EXPECT_EQ(nav.depth(), 2);
    device.set(record(true, QorConnectionState::connected));  // transmitter no longer ready
    clock->runPending();
    EXPECT_EQ(nav.depth(), 1);
}

}  // namespace
