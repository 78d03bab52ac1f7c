// The mascot's timeline on the fake clock with an animation of a known 3,000 ms: opacity samples, the 3-s
// pause, appearance and animation switches, the hidden-state message and the tap.
#include <algorithm>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "gen/assets.gen.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "services/message_bar_host.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "view/common/my_tooltip.h"
#include "view/pombit/pombit_animation_widget.h"
#include "view/pombit/pombit_images.h"
#include "view/pombit/pombit_timer_manager.h"
#include "view/pombit/random_image_selector.h"
#include "view/util/size_extension.h"

namespace {

// 90 frames at 30 fps: 3,000 ms.
const char* kAnimation =
    R"({"v":"5.7.4","fr":30,"ip":0,"op":90,"w":40,"h":80,"nm":"t","ddd":0,"assets":[],"layers":[{"ddd":0,)"
    R"("ind":1,"ty":4,"nm":"box","sr":1,"ao":0,"bm":0,"ip":0,"op":90,"st":0,"ks":{"o":{"a":0,"k":100},)"
    R"("r":{"a":0,"k":0},"p":{"a":0,"k":[20,40,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},)"
    R"("shapes":[{"ty":"gr","it":[{"ty":"rc","d":1,"p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[40,80]},)"
    R"("r":{"a":0,"k":0}},{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"r":1},)"
    R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},)"
    R"("o":{"a":0,"k":100}}]}]}]})";

// Writes each call down as a string in call order, so one comparison checks the order, the
// duration and the text together.
struct RecordingHost : MessageBarHost {
    std::vector<QString> events;
    void showMessageBar(const MessageBar& bar) override {
        // The text goes in last: a percent mark inside it is then never taken for a placeholder of
        // a later arg.
        events.push_back(QStringLiteral("show %1 %2").arg(bar.durationS).arg(bar.text));
    }
    void hideCurrentMessageBar() override { events.push_back(QStringLiteral("hide")); }
    QString languageCode() const override { return QStringLiteral("en"); }
};

// The member order matters, because members are destroyed in reverse: the window goes first and
// takes the mascot with it, while the host, the holders, the store and the clock it works with
// still exist.
struct Mascot {
    ScopedFakeScheduler clock;
    InMemoryPreferencesStore store;
    GlobalStateManager state{&store};
    StateHolders holders{state, [] { return QStringLiteral("en_US"); }};
    QTemporaryDir dir;
    RecordingHost host;
    QWidget window;
    // Owned by the window, which becomes its parent when the layout adds it.
    PombitAnimationWidget* w = nullptr;
    // One entry for each compositionLoaded signal: whether the play was already running at that
    // moment. This tells a start at load from a start on the next turn.
    std::vector<bool> animatingAtLoad;
    // The clock time that at() counts from. It stays 0 until loadAndStart(), so a test that skips
    // that call counts from the clock's zero.
    Millis start{0};

    explicit Mascot(bool appearance = true, bool animation = true) {
        SizeExtension::setWindowSize(QSizeF(1024, 768));
        // Both switches are set before the widget exists, so it finds them as starting values and
        // not as a change made by the user.
        holders.pombitAppearance.update(appearance);
        holders.pombitAnimation.update(animation);
        const QString path = dir.filePath(QStringLiteral("anim.json"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kAnimation);
        // Closed before the widget gets the path, so that the whole animation is on disk when it
        // is read.
        f.close();
        window.resize(80, 700);
        auto* l = new QVBoxLayout(&window);
        w = new PombitAnimationWidget(holders, path);
        w->setMessageBarHost(&host);
        l->addWidget(w);
        // Connecting after construction misses nothing, as the file is read only once the clock
        // runs its pending work.
        QObject::connect(w, &PombitAnimationWidget::compositionLoaded,
                         [this] { animatingAtLoad.push_back(w->controller().isAnimating()); });
        window.show();
    }
    // The mascot at ms after the play started (one frame at that moment).
    void at(int ms) {
        // The clock takes a step, not a target, so the time already passed is subtracted: at(250)
        // followed by at(501) advances 251 ms. Calls within a test must therefore go forward in
        // time.
        clock->advance(start + Millis(ms) - clock->now());
        w->pumpFrame();
    }
    void loadAndStart() {
        // Runs both the load and the first play's start before the moment is taken as zero for
        // at().
        clock->runPending();
        start = clock->now();
    }
};

// The values follow a fade-in over the first 500 ms and a fade-out over the last 1,000 ms. A play
// of 1,200 ms is shorter than the two together, so they overlap: at 400 ms both give 0.8 (400/500
// and 800/1000), and at 600 ms the fade-out gives 600/1000 = 0.6.
TEST(PombitOpacity, FadeInAndOutOfEachPlay) {
    struct Case { double t; int d; double opacity; };
    for (const Case& c : std::vector<Case>{{0, 3000, 0}, {250, 3000, 0.5}, {500, 3000, 1}, {501, 3000, 1},
                                           {1999, 3000, 1}, {2000, 3000, 1}, {2500, 3000, 0.5}, {3000, 3000, 0},
                                           {400, 1200, 0.8}, {600, 1200, 0.6}, {1100, 1200, 0.1}}) {
        // The first argument is the progress from 0 to 1, not a time; the duration is needed as
        // well because the fades have fixed lengths in milliseconds.
        EXPECT_DOUBLE_EQ(PombitAnimationWidget::targetOpacity(c.t / c.d, c.d), c.opacity) << c.t << "/" << c.d;
    }
    // The play's length in whole milliseconds, fractions dropped (not rounded).
    struct Length { int frames; double fps; int ms; };
    // Frames times 1000 over the rate: 2 frames at 30 fps are 66.67 ms and count as 66. A rate of
    // 0 gives a length of 0.
    for (const Length& l : std::vector<Length>{{90, 30, 3000}, {2, 30, 66}, {100, 30, 3333}, {72, 24, 3000},
                                               {0, 30, 0}, {10, 0, 0}}) {
        EXPECT_EQ(PombitAnimationWidget::wholeMilliseconds(l.frames, l.fps), l.ms) << l.frames << "@" << l.fps;
    }
}

TEST(PombitTimeline, FirstPlayOnTheTurnAfterLoadThenFadesPausesAndPlaysAgain) {
    Mascot m;
    EXPECT_TRUE(m.w->visibleFlag());
    EXPECT_FALSE(m.w->animationLoaded());  // the file is read on a later turn
    m.loadAndStart();
    ASSERT_EQ(m.animatingAtLoad, (std::vector<bool>{false}));  // started on the next turn, not at load
    ASSERT_TRUE(m.w->controller().isAnimating());
    EXPECT_EQ(m.w->controller().duration, Millis(3000));
    // Visible and playing, yet fully transparent: the flag says whether the mascot takes part in
    // the layout, not how opaque it is.
    EXPECT_EQ(m.w->animationOpacity(), 0);
    EXPECT_TRUE(m.w->showsAnimationPlayer());

    struct Sample { int ms; double opacity; };
    for (const Sample& s : std::vector<Sample>{{250, 0.5}, {501, 1}, {1999, 1}, {2500, 0.5}}) {
        m.at(s.ms);
        EXPECT_DOUBLE_EQ(m.w->animationOpacity(), s.opacity) << s.ms;
        EXPECT_TRUE(m.w->visibleFlag());
    }
    m.at(3000);  // completed: out of the layout for 3 s
    EXPECT_FALSE(m.w->visibleFlag());
    EXPECT_FALSE(m.w->controller().isAnimating());
    EXPECT_EQ(m.w->controller().value(), 0);
    // An empty size hint gives the mascot's space back during the pause.
    EXPECT_EQ(m.w->sizeHint(), QSize(0, 0));
    // The pause runs from the end of the play: 3000 + 3000 = 6000, so 5999 is its last
    // millisecond.
    m.at(5999);
    EXPECT_FALSE(m.w->visibleFlag());
    m.at(6000);
    EXPECT_TRUE(m.w->visibleFlag());
    EXPECT_TRUE(m.w->controller().isAnimating());
    EXPECT_EQ(m.w->animationOpacity(), 0);
}

TEST(PombitTimeline, PlayerPaintsTheAnimation) {
    Mascot m;
    m.loadAndStart();
    // Between the end of the fade-in (500) and the start of the fade-out (2000), so the red box is
    // drawn at full opacity and passes the thresholds below.
    m.at(1000);
    QApplication::processEvents();
    const QImage img = m.w->grab().toImage();
    bool painted = false;
    for (int y = 0; y < img.height() && !painted; y += 4)
        for (int x = 0; x < img.width() && !painted; ++x) painted = qRed(img.pixel(x, y)) > 200 && qAlpha(img.pixel(x, y)) > 200;
    EXPECT_TRUE(painted);
}

TEST(PombitTimeline, AppearanceChangedBeforeTheFirstLoadStartsAtLoad) {
    Mascot m;
    m.holders.pombitAppearance.update(false);
    m.holders.pombitAppearance.update(true);
    // The switch is back at its first value, but the fact that it was changed is kept, and the
    // play then starts at load and not a turn later.
    EXPECT_TRUE(m.w->userChanged());
    m.clock->runPending();
    EXPECT_EQ(m.animatingAtLoad, (std::vector<bool>{true}));
    // Shown again in the same turn: it does not fade away.
    m.clock->advance(Millis(900));
    EXPECT_EQ(m.w->fadeOpacity(), 1);
    EXPECT_TRUE(m.w->visibleFlag());
}

TEST(PombitTimeline, AppearanceOffFadesOutOver800Ms) {
    Mascot m;
    m.loadAndStart();
    m.at(1000);
    m.holders.pombitAppearance.update(false);
    m.clock->runPending();  // the fade starts on the next turn
    // Half of the fade that began at 1000: 1 - 400/800 = 0.5.
    m.at(1400);
    EXPECT_NEAR(m.w->fadeOpacity(), 0.5, 1e-9);
    EXPECT_TRUE(m.w->visibleFlag());
    m.at(1800);
    EXPECT_FALSE(m.w->visibleFlag());
    EXPECT_FALSE(m.w->controller().isAnimating());
    EXPECT_EQ(m.w->fadeOpacity(), 1);  // the next appearance starts opaque
    // Well past a 3-s pause: no later play brings the mascot back while its appearance is off.
    m.at(9000);
    EXPECT_FALSE(m.w->visibleFlag());
    // Shown again: at once, and it plays.
    m.holders.pombitAppearance.update(true);
    // Checked without running the clock, so showing must take effect within the update itself.
    EXPECT_TRUE(m.w->visibleFlag());
    EXPECT_TRUE(m.w->controller().isAnimating());
}

TEST(PombitTimeline, AppearanceOffDuringThePauseKeepsItAway) {
    Mascot m;
    m.loadAndStart();
    m.at(3000);
    ASSERT_FALSE(m.w->visibleFlag());
    m.at(4000);
    // Switched off in the middle of the pause, which would end at 6000; both later samples lie
    // beyond that moment.
    m.holders.pombitAppearance.update(false);
    m.at(7000);
    m.at(20000);
    EXPECT_FALSE(m.w->visibleFlag());
    EXPECT_FALSE(m.w->controller().isAnimating());
}

TEST(PombitTimeline, AnimationOffShowsTheStillImageAndHidingIsImmediate) {
    Mascot m;
    m.loadAndStart();
    m.at(1200);
    m.holders.pombitAnimation.update(false);
    // The switch acts at once in mid-play: the player stops and rewinds, and the still image takes
    // its place with no gap in visibility.
    EXPECT_TRUE(m.w->visibleFlag());
    EXPECT_FALSE(m.w->controller().isAnimating());
    EXPECT_EQ(m.w->controller().value(), 0);
    EXPECT_FALSE(m.w->showsAnimationPlayer());
    ASSERT_TRUE(m.w->currentStaticImage());
    EXPECT_EQ(m.w->currentStaticImage()->path(), QStringLiteral("images/804_001_pombit.png"));
    EXPECT_TRUE(m.host.events.empty());  // shown: no message

    m.holders.pombitAppearance.update(false);  // no fade for the still image
    EXPECT_FALSE(m.w->visibleFlag());
    m.at(5000);
    EXPECT_FALSE(m.w->visibleFlag());
}

TEST(PombitTimeline, SwitchingTheAnimationWhileHiddenShowsTheMessage) {
    Mascot m(/*appearance=*/false);
    m.clock->runPending();
    EXPECT_FALSE(m.w->visibleFlag());
    const QString text = QStringLiteral("show 5 To display Pombit, please turn on 'Show Pombit'.");
    // Each switch first hides the current bar and then shows the new one, so two switches leave
    // four events, with the second message at index 3.
    m.holders.pombitAnimation.update(false);
    EXPECT_EQ(m.host.events, (std::vector<QString>{QStringLiteral("hide"), text}));
    EXPECT_FALSE(m.w->visibleFlag());
    m.holders.pombitAnimation.update(true);
    EXPECT_EQ(m.host.events.size(), 4u);
    EXPECT_EQ(m.host.events[3], text);
    m.at(10000);
    EXPECT_FALSE(m.w->visibleFlag());
}

TEST(PombitTap, OpensTheAboutPaneAndHighlightsItsSwitchesFor3s) {
    Mascot m;
    m.loadAndStart();
    const QString lastLine = QStringLiteral("Click Pombit to switch to the settings screen.");
    EXPECT_TRUE(m.w->hintMessage().endsWith(lastLine));
    EXPECT_EQ(m.w->tooltip()->message(), m.w->hintMessage());
    EXPECT_EQ(m.w->tooltip()->wait(), Millis(1000));
    QTest::mouseClick(m.w->tapArea(), Qt::LeftButton);
    EXPECT_EQ(m.holders.navigation.value(), NavigationSection::settings);
    EXPECT_EQ(m.holders.settingSubDisplay.value(), SettingSubDisplay::aboutApp);
    EXPECT_TRUE(m.holders.pombitMenuHighlight.value());
    // Once the tap has opened the settings, the hint drops its invitation to click, and the
    // tooltip must follow it.
    EXPECT_FALSE(m.w->hintMessage().contains(QStringLiteral("Click Pombit")));
    EXPECT_EQ(m.w->tooltip()->message(), m.w->hintMessage());
    // The highlight lasts 3,000 ms from the tap: still on at 2,999, off one millisecond later.
    m.clock->advance(Millis(2999));
    EXPECT_TRUE(m.holders.pombitMenuHighlight.value());
    m.clock->advance(Millis(1));
    EXPECT_FALSE(m.holders.pombitMenuHighlight.value());
    m.holders.pombitAnimation.update(false);
    EXPECT_TRUE(m.w->hintMessage().startsWith(QStringLiteral("Animation is OFF.")));
}

TEST(PombitTimerManager, OneSlotAndTheContextGuard) {
    ScopedFakeScheduler clock;
    int first = 0, second = 0;
    auto context = std::make_unique<QObject>();
    PombitTimerManager timers(context.get());
    timers.scheduleNextAnimation([&] { ++first; });
    // There is a single slot, so the later request drops the earlier one even though its callback
    // is a different one.
    timers.scheduleInitialAnimation([&] { ++second; });  // replaces the 3-s timer
    clock->advance(Millis(5000));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    timers.scheduleNextAnimation([&] { ++first; });
    clock->advance(Millis(2999));
    EXPECT_EQ(first, 0);
    clock->advance(Millis(1));
    EXPECT_EQ(first, 1);
    timers.scheduleNextAnimation([&] { ++first; });
    // The timer is still pending when its context is destroyed; the callback must not run, as it
    // could reach into a mascot that no longer exists.
    context.reset();  // the mascot went away
    clock->advance(Millis(3000));
    EXPECT_EQ(first, 1);
}

TEST(RandomImageSelector, AvoidsTheLastImageWhileThereAreOthers) {
    // The same image comes back after a single draw each time: with nothing else to choose from, a
    // repeat is accepted and not drawn again.
    RandomImageSelector one;
    EXPECT_EQ(one.selectRandomImage()->path(), PombitImages::staticImages().front().path());
    EXPECT_EQ(one.lastDrawCount(), 1);
    EXPECT_EQ(one.selectRandomImage()->path(), PombitImages::staticImages().front().path());
    EXPECT_EQ(one.lastDrawCount(), 1);
    RandomImageSelector two({Assets::images.a804001Pombit, Assets::images.a014008VolumeIcon1});
    auto last = two.selectRandomImage();
    for (int i = 0; i < 50; ++i) {
        auto next = two.selectRandomImage();
        // Draws are random and may hit the last image several times running, so a count of 10 is
        // left out of the check and a repeat is tolerated there.
        if (two.lastDrawCount() < 10) {
            EXPECT_FALSE(*next == *last);
        }
        last = next;
    }
    // An empty list yields no image at all, so callers have to test the result before using it.
    RandomImageSelector none(std::vector<AssetGenImage>{});
    EXPECT_EQ(none.selectRandomImage(), std::nullopt);
}

}  // namespace

namespace {
// The widest run of visible pixels in the lowest fifth of w's picture, and the picture's height.
int widestLowRow(QWidget* w) {
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int widest = 0;
    // Multiplied before dividing to stay in whole pixels: a picture 400 high is scanned from row
    // 320 to row 399.
    for (int y = img.height() * 4 / 5; y < img.height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128) {
                if (first < 0) first = x;
                last = x;
            }
        // The width spans the outermost visible pixels, gaps included: pixels 3 and 10 give 8. A
        // row with none keeps first at -1 and is passed over.
        if (first >= 0) widest = std::max(widest, last - first + 1);
    }
    return widest;
}
}  // namespace

// With the animation off the still picture stands whole in the mascot's box, the bird at its foot included,
// whether the animation was off at the start or switched off during a play, in a box lower than the picture.
TEST(PombitStill, WholeInItsBoxAtTheStartAndAfterSwitchingOff) {
    for (bool offAtStart : {true, false}) {
        SCOPED_TRACE(offAtStart);
        Mascot m(true, offAtStart ? false : true);
        // Overrides the 700 set by the constructor before anything is loaded, so that the box is
        // low from the first layout on.
        m.window.resize(80, 400);
        m.loadAndStart();
        if (!offAtStart) {
            m.at(1200);
            m.holders.pombitAnimation.update(false);
        }
        QApplication::processEvents();
        m.clock->runPending();
        ASSERT_TRUE(m.w->visibleFlag());
        ASSERT_FALSE(m.w->showsAnimationPlayer());
        QWidget* still = nullptr;
        // Found by its class name at run time, and only while visible, so that a hidden image is
        // not measured by mistake.
        for (auto* c : m.w->findChildren<QWidget*>())
            if (c->isVisible() && QString::fromLatin1(c->metaObject()->className()) == QLatin1String("AssetImageWidget"))
                still = c;
        ASSERT_NE(still, nullptr);
        ASSERT_LT(still->height(), 750) << "a box lower than the picture";
        // The bird: a row near the foot as wide as a good part of the drawn picture (the thread alone is a line).
        const double drawnWidth = still->height() * 110.0 / 1500.0;
        // For a box 300 high the picture is drawn 300 * 110 / 1500 = 22 wide, so the row must span
        // at least int(7.7) = 7 pixels. A picture cut off at the foot would leave only the thin
        // thread there and fail.
        EXPECT_GE(widestLowRow(still), int(drawnWidth * 0.35)) << "box " << still->width() << "x" << still->height();
    }
}
