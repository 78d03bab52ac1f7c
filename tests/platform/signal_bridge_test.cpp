// SIGTERM, SIGINT and SIGHUP reach the event loop as the bridge's signal, each one once; a second bridge is
// refused, and the handlers it replaced come back when the bridge goes.
#include "platform/signal_bridge.h"

#include <atomic>
#include <csignal>
#include <map>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

std::atomic<int> g_oldHandlerCalls{0};
void oldHandler(int) { ++g_oldHandlerCalls; }

// Installs oldHandler for the three signals for the test's length.
class SignalBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int s : {SIGTERM, SIGINT, SIGHUP}) _saved[s] = std::signal(s, &oldHandler);
        g_oldHandlerCalls = 0;
    }
    void TearDown() override {
        for (auto& [s, h] : _saved) std::signal(s, h);
    }

private:
    std::map<int, void (*)(int)> _saved;
};

TEST_F(SignalBridgeTest, EachSignalArrivesOnTheLoopOnce) {
    SignalBridge bridge;
    ASSERT_TRUE(bridge.installed());
    QSignalSpy spy(&bridge, &SignalBridge::received);
    const std::vector<int> sent = {SIGTERM, SIGINT, SIGHUP, SIGTERM};
    for (int s : sent) ASSERT_EQ(std::raise(s), 0);
    EXPECT_EQ(spy.count(), 0);  // nothing from inside the handler
    ASSERT_TRUE(spy.wait(5000));
    while (spy.count() < int(sent.size()) && spy.wait(1000)) {
    }
    ASSERT_EQ(spy.count(), int(sent.size()));
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(spy.at(int(i)).at(0).toInt(), sent[i]) << i;
    EXPECT_EQ(g_oldHandlerCalls, 0);
}

TEST_F(SignalBridgeTest, TheReplacedHandlersComeBackAndASecondBridgeIsRefused) {
    {
        SignalBridge bridge;
        SignalBridge second;
        EXPECT_FALSE(second.installed());
        QSignalSpy spy(&bridge, &SignalBridge::received);
        std::raise(SIGHUP);
        ASSERT_TRUE(spy.wait(5000));
        EXPECT_EQ(spy.count(), 1);
    }
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    EXPECT_EQ(g_oldHandlerCalls, 2);
    // And a later bridge works again.
    SignalBridge later;
    ASSERT_TRUE(later.installed());
    QSignalSpy spy(&later, &SignalBridge::received);
    std::raise(SIGINT);
    EXPECT_TRUE(spy.wait(5000));
}

}  // namespace
