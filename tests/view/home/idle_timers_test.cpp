// A settled home page costs no frames: once the page of each kind has settled (no device, a common-edition
// device, a Lumenfall device whose mascot is at rest), no frame ticker is left on the clock; what still
// recurs is discovery's enumeration. And a mascot off screen holds its play.
#include <QLabel>

#include "state/providers.h"
#include "view/home/home_edition_panel.h"
#include "view/home/home_fixture.h"
#include "view/pombit/pombit_animation_widget.h"

namespace {

class IdleTimersTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        backend().offerReadiness = true;  // the sessions read on readiness, as in the application
    }
    // What waits on the clock once the page has settled: "period@context-class" for every periodic task,
    // and the one-shot tasks that fall due within a second (a re-armed chain of those is a ticker too).
    std::vector<std::string> tickers() {
        std::vector<std::string> out;
        for (const auto& p : clock->pending()) {
            const bool soon = p.period.count() == 0 && p.due - clock->now() < Millis(1000);
            if (p.period.count() == 0 && !soon) continue;
            const char* cls = p.context ? p.context->metaObject()->className() : "(none)";
            out.push_back(std::to_string(p.period.count()) + "@" + cls);
        }
        return out;
    }
    // Every periodic or soon-due task is discovery's (its timer's context is a plain QObject of the monitor).
    void expectOnlyDiscovery(const char* what) {
        const auto t = tickers();
        for (const auto& s : t) EXPECT_EQ(s, "0@QObject") << what;
        EXPECT_LE(t.size(), 1u) << what;
        EXPECT_TRUE(monitor->started()) << what;
    }
};

TEST_F(IdleTimersTest, SettledHomePagesLeaveOnlyDiscoveryOnTheClock) {
    openHome();
    monitor->start();
    run(3000);
    expectOnlyDiscovery("no device");

    connect(VirtualTransmitter::Profile::vrm20xCommon);
    run(3000);
    expectOnlyDiscovery("common edition");
}

TEST_F(IdleTimersTest, LumenfallMascotAtRestAndOffScreenCostsNoFrames) {
    stateHolders().pombitAnimation.update(false);  // the still image: nothing to play
    HomeTablet* home = openHome();
    monitor->start();
    connect(VirtualTransmitter::Profile::vrm20xLumenfall);
    run(3000);
    ASSERT_NE(home->editionPanel(), nullptr);
    auto* mascot = home->editionPanel()->findChild<PombitAnimationWidget*>();
    ASSERT_NE(mascot, nullptr);
    EXPECT_TRUE(mascot->isVisible());
    EXPECT_TRUE(mascot->visibleFlag());
    EXPECT_FALSE(mascot->ticking());
    expectOnlyDiscovery("Lumenfall, still image");

    // Playing, it ticks while on screen; with the window hidden the play holds.
    stateHolders().pombitAnimation.update(true);
    run(100);
    EXPECT_TRUE(mascot->ticking());
    EXPECT_TRUE(mascot->controller().isAnimating());
    app->hide();
    run(10);
    EXPECT_FALSE(mascot->isVisible());
    EXPECT_FALSE(mascot->ticking());
    EXPECT_TRUE(mascot->paused());
    const double held = mascot->controller().value();
    run(10000);
    EXPECT_EQ(mascot->controller().value(), held);
    expectOnlyDiscovery("Lumenfall, mascot off screen");
    // Back on screen, the play goes on from where it was held.
    app->show();
    run(16);
    EXPECT_TRUE(mascot->ticking());
    EXPECT_GE(mascot->controller().value(), held);
    EXPECT_LT(mascot->controller().value(), held + 0.1);
}

}  // namespace
