/*
 * Exercises the navigator's page stack: pushes by fixed and by generated name, pops that carry a
 * result, replacements, dialogs and the slide transition. Each test starts with /home as the root
 * page of a shown 800 by 600 navigator. Pages are plain widgets told apart by their object names,
 * because generated routes have no route name. A recording observer writes pushes, pops and
 * replacements down as text in order, while results come back through the callback handed over at
 * the push.
 */
#include <QLabel>
#include <QTest>

#include "platform/corvane_error.h"
#include "view/navigation/navigator.h"
#include "view/shell/shell_fixture.h"

namespace {

// The builder captures both names by value because it runs after this function has returned.
// Without a page name the widget takes the route's name; generated routes pass an empty route name
// and a page name, so their pages can still be recognised.
RoutePtr pageRoute(const QString& name, const QString& pageName = {}) {
    auto r = std::make_shared<Route>(name, [pageName, name](Route&) {
        auto* w = new QWidget;
        w->setObjectName(pageName.isEmpty() ? name : pageName);
        return w;
    });
    return r;
}

struct RecordingObserver : RouteObserver {
    QStringList events;
    void didPush(Route& r, Route*) override { events << "push " + r.page()->objectName(); }
    void didPop(Route& r, Route*) override { events << "pop " + r.page()->objectName(); }
    // Reads both pages, so the old page must still exist when a replacement is reported.
    void didReplace(Route* n, Route* o) override {
        events << "replace " + o->page()->objectName() + " -> " + n->page()->objectName();
    }
};

class NavigatorTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        nav.resize(800, 600);
        nav.addNamedRoute("/home", [] { return pageRoute("/home"); });
        nav.addNamedRoute("/other", [] { return pageRoute("/other"); });
        // Serves the names that were not registered above. A null route means that the name is
        // unknown here too.
        nav.setRouteGenerator([](const QString& name) -> RoutePtr {
            if (name.startsWith("/gen/")) return pageRoute(QString(), name);
            return nullptr;
        });
        // Added before the first push, so the record of each test begins with "push /home".
        nav.addObserver(&observer);
        nav.pushNamed("/home");
        nav.show();
    }
    QString top() const { return nav.currentRoute() ? nav.currentRoute()->page()->objectName() : QString(); }

    Navigator nav;
    RecordingObserver observer;
};

TEST_F(NavigatorTest, PushAndPopReportTheResultToThePusher) {
    std::optional<QVariant> result;
    nav.pushNamed("/gen/a", [&](const QVariant& v) { result = v; });
    EXPECT_EQ(top(), "/gen/a");
    EXPECT_EQ(nav.depth(), 2);
    EXPECT_TRUE(nav.pop(QVariant(7)));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->toInt(), 7);
    EXPECT_EQ(top(), "/home");
    // The root page stays.
    EXPECT_FALSE(nav.pop());
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_EQ(observer.events, (QStringList{"push /home", "push /gen/a", "pop /gen/a"}));
}

TEST_F(NavigatorTest, GeneratedRoutesHaveNoNameAndOnlyFixedOnesAreFoundByName) {
    nav.pushNamed("/gen/a");
    EXPECT_TRUE(nav.currentRoute()->name().isEmpty());
    nav.pushNamed("/other");
    nav.pushNamed("/gen/b");
    nav.pushNamed("/gen/c");
    // Closes /gen/c and /gen/b and stops at /other. The generated routes below it cannot be
    // targets, since their names are empty.
    nav.popUntil("/other");
    EXPECT_EQ(top(), "/other");
    nav.popUntil("/home");
    EXPECT_EQ(top(), "/home");
    // An unknown name at the end leaves the root.
    nav.pushNamed("/gen/d");
    nav.popUntil("/nowhere");
    EXPECT_EQ(nav.depth(), 1);
}

TEST_F(NavigatorTest, ReplacementIsNotAPop) {
    std::optional<QVariant> replacedResult;
    nav.pushNamed("/gen/a", [&](const QVariant& v) { replacedResult = v; });
    nav.pushReplacementNamed("/gen/b", QVariant("done"));
    EXPECT_EQ(top(), "/gen/b");
    EXPECT_EQ(nav.depth(), 2);
    // The pusher of the replaced page still gets its result, so code waiting for an answer is not
    // left hanging. The observer, however, sees one replacement and no pop.
    ASSERT_TRUE(replacedResult.has_value());
    EXPECT_EQ(replacedResult->toString(), "done");
    EXPECT_EQ(observer.events.last(), "replace /gen/a -> /gen/b");
    EXPECT_FALSE(observer.events.join(",").contains("pop"));
}

TEST_F(NavigatorTest, UnknownNameLeavesTheStackAsItWas) {
    nav.pushNamed("/unknown");
    // The generator returned null for this name, so nothing was pushed and the root page stays on
    // top.
    EXPECT_EQ(nav.depth(), 1);
}

TEST_F(NavigatorTest, APageThatFailsToBuildShowsItsMessage) {
    // The route is pushed although its builder throws: the navigator puts a page with the
    // exception's message in place of the missing one, so the user can still go back. The lambda
    // needs its return type because it returns nothing.
    nav.push(std::make_shared<Route>(QString(), [](Route&) -> QWidget* { throw CorvaneError("Invalid route: /x"); }));
    ASSERT_EQ(nav.depth(), 2);
    auto* label = nav.currentRoute()->page()->findChild<QLabel*>("routeError");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Invalid route: /x");
}

TEST_F(NavigatorTest, DialogIsAnOverlayRouteWithAResultAndNoNestedLoop) {
    std::vector<QVariant> results;
    // Becomes null by itself if the dialog's widget is destroyed, so the checks below cannot read
    // a stale pointer.
    QPointer<QWidget> content;
    nav.showDialog([&] { return content = new QLabel("dialog"); }, [&](const QVariant& v) { results.push_back(v); });
    // showDialog returned at once: the dialog is open over the page, which stays visible under the barrier.
    ASSERT_TRUE(content);
    EXPECT_TRUE(nav.currentRoute()->isOverlay());
    EXPECT_EQ(Navigator::routeOf(content), nav.currentRoute());
    EXPECT_TRUE(nav.routes().front()->page()->isVisible());
    EXPECT_TRUE(Navigator::of(content) == &nav);
    EXPECT_TRUE(Navigator::of(content)->pop(QVariant(2)));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].toInt(), 2);
    EXPECT_EQ(top(), "/home");
}

TEST_F(NavigatorTest, BarrierTapDismissesOnlyWhenAllowed) {
    int calls = 0;
    QVariant last(1);
    nav.showDialog([] { return new QLabel("kept"); }, [&](const QVariant& v) { ++calls; last = v; }, false);
    // The click goes to the widget around the dialog, in its top left corner, where it meets the
    // barrier and not the dialog's content.
    QTest::mouseClick(nav.currentRoute()->page()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(nav.depth(), 2);
    nav.pop();
    nav.showDialog([] { return new QLabel("dismissible"); }, [&](const QVariant& v) { ++calls; last = v; }, true);
    QTest::mouseClick(nav.currentRoute()->page()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(nav.depth(), 1);
    // One call from the pop of the first dialog and one from the tap on the second; the tap on the
    // first added none.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(last.isValid());  // a dismissal has no result
}

TEST_F(NavigatorTest, PopUntilClosesDialogsAndPages) {
    nav.pushNamed("/gen/a");
    int dialogResults = 0;
    nav.showDialog([] { return new QLabel("d"); }, [&](const QVariant&) { ++dialogResults; });
    nav.popUntil("/home");
    EXPECT_EQ(nav.depth(), 1);
    // The dialog's callback is told once even though popUntil closed the dialog and not the dialog
    // itself.
    EXPECT_EQ(dialogResults, 1);
}

TEST_F(NavigatorTest, SlideTransitionRunsOnTheClockAndKeepsTheCoveredPage) {
    Navigator::setTransitionsEnabled(true);
    auto route = pageRoute(QString(), "/gen/slide");
    route->transition = RouteTransition::slideFromRight;
    route->transitionDuration = Millis(300);
    nav.push(route);
    QWidget* page = route->page();
    QWidget* below = nav.routes().front()->page();
    EXPECT_EQ(page->x(), nav.width());  // starts one full width to the right
    EXPECT_TRUE(below->isVisible());
    // Half of the 300 ms. A linear slide would stand at 400 of the 800 pixels here, so a smaller x
    // shows the curve.
    clock->advance(Millis(150));
    EXPECT_GT(page->x(), 0);
    EXPECT_LT(page->x(), nav.width() / 2);  // the ease curve is past half way at half time
    // Brings the total to 310 ms, just past the end, so the page must stand exactly at 0.
    clock->advance(Millis(160));
    EXPECT_EQ(page->x(), 0);
    EXPECT_FALSE(below->isVisible());  // covered, but kept with its state
    EXPECT_TRUE(below != nullptr);

    QPointer<QWidget> leaving = page;
    nav.pop();
    // The page below has to be back as soon as the pop begins, because the leaving page uncovers
    // it while sliding out.
    EXPECT_TRUE(below->isVisible());
    clock->advance(Millis(320));
    // Deferred deletions are not carried out by ordinary event processing outside an event loop,
    // so they are asked for by type. Without this the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(leaving);  // gone once it has slid out
}

}  // namespace
