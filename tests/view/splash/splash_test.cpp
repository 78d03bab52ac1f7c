/*
 * Runs the splash as a page of a real navigator under the fake clock, so its end can be met to the
 * millisecond. When the animation is over the splash replaces itself: with home if the privacy
 * policy has a stored answer, with the licence page if not.
 */
#include "repositories/app_settings_repository.h"
#include "view/shell/route_table.h"
#include "view/shell/shell_fixture.h"
#include "view/splash/splash.h"

namespace {

class SplashTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        configureRoutes(nav, services());
        nav.resize(1024, 736);
    }
    void startWith(std::optional<QString> path) {
        // Without a path the splash picks its own animation; the failure test passes one that does
        // not exist.
        nav.push(std::make_shared<Route>("/", [path](Route&) { return new Splash(services().appSettings, path); }));
    }
    QString top() const { return nav.currentRoute()->page()->objectName(); }
    Navigator nav;
};

TEST_F(SplashTest, BothAnimationsLoadAndLastTheirOwnLength) {
    for (const auto& path : {Splash::landscapeAnimation(), Splash::portraitAnimation()}) {
        LottieAnimation a;
        ASSERT_TRUE(a.load(path)) << path.toStdString();
        EXPECT_GT(a.durationMs(), 1000);
        EXPECT_FALSE(a.renderFrame(a.frameCount() / 2, QSize(320, 180)).isNull());
    }
}

TEST_F(SplashTest, WithoutAStoredAnswerItLeadsToTheLicenceAfterTheAnimation) {
    startWith(std::nullopt);
    auto* splash = dynamic_cast<Splash*>(nav.currentRoute()->page());
    ASSERT_TRUE(splash && splash->animationLoaded());
    const int length = splash->durationMs();
    clock->advance(Millis(length - 1));
    EXPECT_EQ(top(), "Splash");
    clock->advance(Millis(1));
    EXPECT_EQ(top(), "EulaScreen");
    EXPECT_EQ(nav.currentRoute()->name(), "/eula");
    EXPECT_EQ(nav.depth(), 1);  // replaced: no way back to the splash
}

TEST_F(SplashTest, AnyStoredAnswerLeadsHome) {
    // A stored refusal counts too: it is the presence of an answer that matters.
    for (bool agreed : {false, true}) {
        AppSettingsRepository::instance().setPrivacyPolicyAgreement(agreed);
        startWith(std::nullopt);
        clock->advance(Millis(10000));
        EXPECT_EQ(nav.currentRoute()->name(), "/home") << agreed;
        nav.popUntil("/nothing");
        // A blank page takes over so that the next round's splash does not start on top of home.
        nav.pushReplacement(std::make_shared<Route>("/x", [](Route&) { return new QWidget; }));
    }
}

TEST_F(SplashTest, AnAnimationThatCannotBeLoadedEndsTheSplashAtOnce) {
    startWith(QStringLiteral(":/assets/missing.json"));
    EXPECT_EQ(top(), "Splash");  // not during its own push
    // Runs what is already due without moving the clock.
    clock->runPending();
    EXPECT_EQ(nav.currentRoute()->name(), "/eula");
}

}  // namespace
