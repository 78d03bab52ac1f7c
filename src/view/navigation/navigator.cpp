/*
 * Keeps a stack of routes, builds the widget of each one as a child of the navigator and slides or
 * fades it in and out. A push puts the route on the stack, builds and shows it, then tells the
 * observers; a pop takes it off first, tells the observers, hands over the result and only then
 * animates and deletes the widget. Routes that are off the stack but still on screen wait in
 * _leaving, so that resizes and language changes reach them too. Animation progress is read from
 * the scheduler's clock, and updateVisibility hides whatever a resting page covers.
 */
#include "view/navigation/navigator.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/corvane_error.h"
#include "platform/logger.h"
#include "view/navigation/keyboard_focus.h"

namespace {

// Shared by all navigators and read when a transition starts; one already running goes on to its
// end.
bool transitionsEnabled = true;
// The QPointer clears itself when the root navigator is destroyed, so the next one constructed can
// take its place.
QPointer<Navigator>& rootNavigator() {
    static QPointer<Navigator> n;
    return n;
}

// The standard ease curve: cubic Bézier with control points (0.25, 0.1) and (0.25, 1.0).
double ease(double t) {
    // The ends are returned exactly because the search below only approaches them.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double x1 = 0.25, y1 = 0.1, x2 = 0.25, y2 = 1.0;
    // One coordinate of the curve; the end points are 0 and 1, so the first term drops out and the
    // last is plain s cubed.
    auto bez = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {  // bisection on x(s) = t; x is monotonic for these control points
        s = (lo + hi) / 2;
        if (bez(x1, x2, s) < t) lo = s;
        else hi = s;
    }
    // For t = 0.5 the search settles near s = 0.70, where y is about 0.80: at half time the
    // movement is already four fifths done.
    return bez(y1, y2, s);
}

// Holds a dialog centred on a dark layer; a press on the layer outside the dialog may dismiss it.
class OverlayBarrier : public QWidget {
public:
    OverlayBarrier(QColor color, QWidget* parent) : QWidget(parent), _color(color) {
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void setContent(QWidget* content) {
        _content = content;
        content->setParent(this);
        // A LayoutRequest reaches the content when its layout changes, so the filter can centre it
        // again at its new size.
        content->installEventFilter(this);
        place();
    }
    std::function<void()> onBarrierPressed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), _color);
    }
    void resizeEvent(QResizeEvent*) override { place(); }
    void mousePressEvent(QMouseEvent* e) override {
        // A press that the dialog's widgets ignore travels up to this parent, so presses inside
        // the dialog's rectangle have to be dropped here.
        if (_content && _content->geometry().contains(e->position().toPoint())) return;
        if (onBarrierPressed) onBarrierPressed();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == _content && e->type() == QEvent::LayoutRequest) place();
        return false;
    }

private:
    void place() {
        if (!_content) return;
        QSize s = _content->sizeHint();
        if (!s.isValid()) s = _content->size();
        // The hint is cut to the barrier, then raised to the content's minimum, itself cut to the
        // barrier. On an 800x600 barrier, a 900x300 hint with a 400x350 minimum gives 800x350,
        // placed at (0, 125).
        s = s.boundedTo(size()).expandedTo(_content->minimumSize().boundedTo(size()));
        _content->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
    QColor _color;
    QPointer<QWidget> _content;
};

// Returned without a parent; build() places it like any other page. A plain child widget paints no
// background of its own, hence the auto fill with the palette colour.
QWidget* errorPage(const QString& message) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, QColor(0xFF191919));
    page->setPalette(pal);
    auto* label = new QLabel(message, page);
    label->setObjectName(QStringLiteral("routeError"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #FFB00020; font-size: 14px;"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    return page;
}

}  // namespace

Route::Route(QString name, Builder builder, Kind kind)
    : _name(std::move(name)), _builder(std::move(builder)), _kind(kind) {
    // This is only the default for overlays: transition is a public field, so it can still be set
    // before the push.
    if (kind == Kind::overlay) transition = RouteTransition::none;
}

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
    if (!rootNavigator()) rootNavigator() = this;
    KeyboardFocus::ensureInstalled();
}

// Stops the timers and marks the routes inactive for whoever still holds a RoutePtr. The widgets
// go with the navigator as its children, and the result callbacks are not called.
Navigator::~Navigator() {
    for (auto& a : _animations) a.cancel();
    for (auto& r : _stack) r->_active = false;
}

void Navigator::setTransitionsEnabled(bool enabled) { transitionsEnabled = enabled; }

Navigator* Navigator::root() { return rootNavigator(); }

// Registering a name again replaces its earlier factory.
void Navigator::addNamedRoute(const QString& name, std::function<RoutePtr()> factory) {
    _named.insert(name, std::move(factory));
}

void Navigator::addObserver(RouteObserver* observer) { _observers.push_back(observer); }

void Navigator::removeObserver(RouteObserver* observer) { std::erase(_observers, observer); }

template <class F>
void Navigator::notify(F f) {
    // Iterating over a copy lets an observer add or remove observers from its callback. One
    // removed during the round is still called in that round, so it must stay alive until the
    // round ends.
    auto observers = _observers;
    for (auto* o : observers) Scheduler::runGuarded([&] { f(*o); }, "route observer");
}

RoutePtr Navigator::routeFor(const QString& name) const {
    if (auto it = _named.find(name); it != _named.end()) return it.value()();
    if (_generator) return _generator(name);
    return nullptr;
}

// Bottom route first. The pointers are borrowed and hold only as long as something keeps the
// routes alive.
std::vector<Route*> Navigator::routes() const {
    std::vector<Route*> out;
    for (auto& r : _stack) out.push_back(r.get());
    return out;
}

Navigator* Navigator::of(const QWidget* w) {
    // The walk starts at w itself, so a navigator finds itself; a null w goes straight to the
    // root, which may be null as well.
    for (const QObject* o = w; o; o = o->parent())
        if (auto* n = qobject_cast<const Navigator*>(o)) return const_cast<Navigator*>(n);
    return root();
}

Route* Navigator::routeOf(const QWidget* w) {
    // child trails one step behind o, so when o reaches the navigator, child is the direct child
    // through which w hangs in it. Only _stack is searched: a widget in a page that is already
    // popped gets nullptr.
    const QWidget* child = w;
    for (const QObject* o = w; o; o = o->parent()) {
        if (auto* n = qobject_cast<const Navigator*>(o)) {
            for (auto& r : n->_stack)
                if (r->_container && (r->_container == child || r->_container->isAncestorOf(child))) return r.get();
            return nullptr;
        }
        child = qobject_cast<const QWidget*>(o);
    }
    return nullptr;
}

// A missing builder, a null widget and a standard exception all end in an error page, so the route
// has a container afterwards. The container is set only once the builder has returned, so
// routeOf() finds nothing during a page's constructor; pages ask later, for example in showEvent.
void Navigator::build(Route& route) {
    QWidget* built = nullptr;
    try {
        if (!route._builder) throw CorvaneError("Route has no page");
        built = route._builder(route);
        if (!built) throw CorvaneError("Route built no page");
    } catch (const std::exception& e) {
        logger().error(QStringLiteral("Route failed to build: %1").arg(QString::fromUtf8(e.what())));
        built = errorPage(QString::fromUtf8(e.what()));
    }
    route._page = built;
    if (route.isOverlay()) {
        auto* barrier = new OverlayBarrier(route.barrierColor, this);
        barrier->setContent(built);
        Route* r = &route;
        // The test for the top route makes a press do nothing when another route lies above this
        // one or it has already been popped.
        barrier->onBarrierPressed = [this, r] {
            if (r->barrierDismissible && currentRoute() == r) pop();
        };
        route._container = barrier;
    } else {
        built->setParent(this);
        route._container = built;
    }
}

void Navigator::install(const RoutePtr& route, bool overAnother) {
    route->_active = true;
    build(*route);
    // Geometry comes before show(), so the page does not appear first at its unlaid size.
    layoutRoute(*route, 0);
    route->_container->show();
    route->_container->raise();
    // Pages still sliding or fading out stay above the new one until they are gone.
    for (auto& l : _leaving)
        if (l->_container) l->_container->raise();
    // The route takes the focus (no mark), so the next Tab starts inside it.
    if (route->_page) route->_page->setFocus();
    animateIn(route, overAnother);
}

// offset counts in navigator widths: 0 is in place, 1 is just past the right edge, and 0.25 of an
// 800 pixel width puts x at 200.
void Navigator::layoutRoute(Route& route, double offset) const {
    if (!route._container) return;
    route._container->setGeometry(QRect(QPoint(int(std::lround(offset * width())), 0), size()));
}

void Navigator::languageChanged() {
    // A handler may push, pop or delete pages, which would upset a loop over the lists themselves;
    // the QPointers show which containers are still there.
    std::vector<QPointer<QWidget>> containers;
    for (const auto* list : {&_stack, &_leaving})
        for (const auto& r : *list)
            if (r->_container) containers.emplace_back(r->_container);
    for (const auto& c : containers) {
        if (!c) continue;
        QEvent e(QEvent::LanguageChange);
        QCoreApplication::sendEvent(c, &e);
    }
}

void Navigator::resizeEvent(QResizeEvent*) {
    // A resize ends nothing; routes keep their relative offsets and take the new size.
    for (auto& r : _stack)
        if (r->_container) r->_container->resize(size());
    for (auto& r : _leaving)
        if (r->_container) r->_container->resize(size());
}

// Walks from the top down and hides everything below the first page that lies at x = 0 without an
// effect. Overlays and pages in motion cover nothing: with home, a page and a dialog on the stack,
// dialog and page show and home is hidden.
void Navigator::updateVisibility() {
    bool covered = false;
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
        Route& r = **it;
        if (!r._container) continue;
        r._container->setVisible(!covered);
        if (!r.isOverlay() && r._container->x() == 0 && r._container->graphicsEffect() == nullptr) covered = true;
    }
}

void Navigator::animateIn(const RoutePtr& route, bool overAnother) {
    const bool animate = transitionsEnabled && route->transition != RouteTransition::none &&
                         route->transitionDuration.count() > 0 && overAnother;
    if (!animate) {
        updateVisibility();
        return;
    }
    QPointer<QWidget> c = route->_container;
    QGraphicsOpacityEffect* fx = nullptr;
    if (route->transition == RouteTransition::fade) {
        fx = new QGraphicsOpacityEffect(c);
        fx->setOpacity(0);
        c->setGraphicsEffect(fx);
    } else {
        layoutRoute(*route, 1);
    }
    // Runs after the page has been moved aside or given its effect; before that it would count as
    // covering and the page below would vanish at once.
    updateVisibility();
    const Millis start = scheduler().now();
    const Millis duration = route->transitionDuration;
    // A weak pointer, so the timer does not keep a removed route alive. Once the route is popped,
    // the tick below stops and leaves the container to animateOut.
    std::weak_ptr<Route> weak = route;
    // The callback must cancel its own timer, but the handle exists only after periodic() returns,
    // so both sides share a holder that is filled in afterwards.
    auto handle = std::make_shared<TimerHandle>();
    *handle = scheduler().periodic(Millis(16), this, [this, weak, start, duration, handle, c] {
        auto r = weak.lock();
        if (!r || !c || !r->_active) {
            handle->cancel();
            return;
        }
        // Time decides, not the number of ticks, so late ticks do not stretch the movement. 150 ms
        // into a 300 ms slide p is 0.5, e about 0.80, and a page 800 wide stands near x = 158.
        const double p = std::clamp(double((scheduler().now() - start).count()) / double(duration.count()), 0.0, 1.0);
        const double e = ease(p);
        if (r->transition == RouteTransition::fade) {
            if (auto* fx = qobject_cast<QGraphicsOpacityEffect*>(c->graphicsEffect())) fx->setOpacity(e);
        } else {
            layoutRoute(*r, 1 - e);
        }
        if (p >= 1) {
            handle->cancel();
            // The effect has to go and x has to be exactly 0 before updateVisibility(), or the
            // page would not count as covering the ones below.
            if (r->transition == RouteTransition::fade) c->setGraphicsEffect(nullptr);
            layoutRoute(*r, 0);
            updateVisibility();
        }
    });
    _animations.push_back(*handle);
    // Drops handles of finished timers, so the list does not grow with each transition.
    std::erase_if(_animations, [](const TimerHandle& h) { return !h.isActive(); });
}

void Navigator::animateOut(const RoutePtr& route) {
    const bool animate = transitionsEnabled && route->transition != RouteTransition::none &&
                         route->transitionDuration.count() > 0 && route->_container && isVisible();
    // The route is off the stack by now, so this brings back the page below before the leaving one
    // moves away.
    updateVisibility();
    if (!animate) {
        dispose(route);
        return;
    }
    _leaving.push_back(route);
    route->_container->show();
    route->_container->raise();
    const Millis start = scheduler().now();
    const Millis duration = route->transitionDuration;
    // Starts from where the page stands, so one popped in the middle of its slide turns back
    // without a jump. The lower bound of 1 avoids dividing by zero.
    const double from = double(route->_container->x()) / std::max(1, width());
    auto handle = std::make_shared<TimerHandle>();
    *handle = scheduler().periodic(Millis(16), this, [this, route, start, duration, from, handle] {
        const double p = std::clamp(double((scheduler().now() - start).count()) / double(duration.count()), 0.0, 1.0);
        const double e = ease(p);
        if (route->_container) {
            if (route->transition == RouteTransition::fade) {
                auto* fx = qobject_cast<QGraphicsOpacityEffect*>(route->_container->graphicsEffect());
                if (!fx) {
                    fx = new QGraphicsOpacityEffect(route->_container);
                    route->_container->setGraphicsEffect(fx);
                }
                fx->setOpacity(1 - e);
            } else {
                layoutRoute(*route, from + (1 - from) * e);
            }
        }
        if (p >= 1) {
            handle->cancel();
            std::erase(_leaving, route);
            dispose(route);
        }
    });
    _animations.push_back(*handle);
    std::erase_if(_animations, [](const TimerHandle& h) { return !h.isActive(); });
}

// Deletion is deferred because a pop often comes from a button inside this very page, whose click
// handler is still running. Deleting the container takes the page or dialog with it.
void Navigator::dispose(const RoutePtr& route) {
    if (route->_container) {
        route->_container->hide();
        route->_container->deleteLater();
    }
}

void Navigator::finish(const RoutePtr& route, const QVariant& result) {
    route->_active = false;
    // The callback is taken out of the route before it runs, so it is called at most once even if
    // it navigates again.
    if (auto cb = std::exchange(route->_onResult, nullptr))
        Scheduler::runGuarded([&] { cb(result); }, "route result");
}

void Navigator::noteOpener(Route& route) const {
    QWidget* f = QApplication::focusWidget();
    // Focus in another window is not noted; the opener then stays null and pop() falls back to the
    // page below.
    if (!f || f->window() != window()) return;
    route._opener = f;
    route._openerByKeyboard = KeyboardFocus::showsMark(f);
}

void Navigator::pushNamed(const QString& name, RouteResultCallback onResult) {
    auto route = routeFor(name);
    if (!route) {
        logger().warning(QStringLiteral("No route for %1").arg(name));
        return;
    }
    push(std::move(route), std::move(onResult));
}

// noteOpener() must run before install() moves the focus, and previous must be read before the
// route joins the stack. Observers come after install(), so they find the page already built.
void Navigator::push(RoutePtr route, RouteResultCallback onResult) {
    if (!route) return;
    route->_onResult = std::move(onResult);
    noteOpener(*route);
    Route* previous = currentRoute();
    _stack.push_back(route);
    install(route, previous != nullptr);
    notify([&](RouteObserver& o) { o.didPush(*route, previous); });
    Q_EMIT routesChanged();
}

void Navigator::pushReplacementNamed(const QString& name, const QVariant& result) {
    auto route = routeFor(name);
    if (!route) {
        logger().warning(QStringLiteral("No route for %1").arg(name));
        return;
    }
    pushReplacement(std::move(route), result);
}

void Navigator::pushReplacement(RoutePtr route, const QVariant& result) {
    if (!route) return;
    if (_stack.empty()) {
        push(std::move(route));
        return;
    }
    RoutePtr old = _stack.back();
    // The replacement inherits the opener, so popping it later returns the focus to the control
    // that opened the replaced page.
    route->_opener = old->_opener;
    route->_openerByKeyboard = old->_openerByKeyboard;
    _stack.back() = route;
    install(route, true);
    notify([&](RouteObserver& o) { o.didReplace(route.get(), old.get()); });
    finish(old, result);
    // The new page slides over the old one, which goes once the new one is in place.
    if (old->_container) {
        const bool animated = transitionsEnabled && route->transition != RouteTransition::none &&
                              route->transitionDuration.count() > 0;
        if (animated) {
            // The old route is no longer on the stack, so updateVisibility() leaves it showing
            // beneath the incoming page until the timer removes it.
            old->_container->stackUnder(route->_container);
            _leaving.push_back(old);
            scheduler().singleShot(route->transitionDuration, this, [this, old] {
                std::erase(_leaving, old);
                dispose(old);
            });
        } else {
            dispose(old);
        }
    }
    updateVisibility();
    Q_EMIT routesChanged();
}

bool Navigator::pop(const QVariant& result) {
    if (_stack.size() <= 1) return false;
    RoutePtr route = _stack.back();
    _stack.pop_back();
    Route* previous = currentRoute();
    notify([&](RouteObserver& o) { o.didPop(*route, previous); });
    finish(route, result);
    animateOut(route);
    // This depends on animateOut() having run: it makes the page below visible again, and an
    // opener on a hidden page would fail the isVisible() test.
    if (route->_opener && route->_opener->isVisible()) KeyboardFocus::focus(route->_opener, route->_openerByKeyboard);
    else if (auto* top = currentRoute(); top && top->_page) top->_page->setFocus();
    Q_EMIT routesChanged();
    return true;
}

// Each step is a full pop: observers are told and the route's callback receives an invalid
// QVariant.
void Navigator::popUntil(const QString& name) {
    while (_stack.size() > 1 && _stack.back()->name() != name) pop();
}

RoutePtr Navigator::showDialog(std::function<QWidget*()> builder, RouteResultCallback onResult,
                               bool barrierDismissible) {
    // The route has an empty name, and an empty builder yields nullptr, which build() turns into
    // an error page inside the barrier.
    auto route = std::make_shared<Route>(
        QString(), [b = std::move(builder)](Route&) { return b ? b() : nullptr; }, Route::Kind::overlay);
    route->barrierDismissible = barrierDismissible;
    push(route, std::move(onResult));
    return route;
}
