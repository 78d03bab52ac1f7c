#pragma once
// The stack of pages and dialogs of the window. Pages fill the navigator; dialogs are overlay routes in the
// same stack (a dark barrier with the dialog centred on it) that report their result through a callback when
// they are popped, so nothing ever runs a nested event loop. Named lookup covers only the routes registered
// with a name (the fixed routes); generated routes carry no name.
#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "platform/scheduler.h"

class Route;
using RoutePtr = std::shared_ptr<Route>;
using RouteResultCallback = std::function<void(const QVariant&)>;

enum class RouteTransition { none, slideFromRight, fade };

class Route {
public:
    enum class Kind { page, overlay };
    // Builds the route's widget; may throw, the navigator then shows an error page with the message.
    using Builder = std::function<QWidget*(Route&)>;

    Route(QString name, Builder builder, Kind kind = Kind::page);

    // The route name as given when the route was made; empty for generated routes.
    const QString& name() const { return _name; }
    bool isOverlay() const { return _kind == Kind::overlay; }
    QWidget* page() const { return _page; }
    // What the navigator lays out: the page itself, or the barrier that holds the dialog.
    QWidget* container() const { return _container; }
    bool isActive() const { return _active; }

    RouteTransition transition = RouteTransition::slideFromRight;
    Millis transitionDuration{300};
    // Overlay routes only.
    bool barrierDismissible = false;
    QColor barrierColor = QColor(0, 0, 0, 0x8A);

private:
    friend class Navigator;
    QString _name;
    Builder _builder;
    Kind _kind;
    QPointer<QWidget> _page;      // the built page or the dialog content
    QPointer<QWidget> _container; // what the navigator lays out (the page, or the barrier holding the dialog)
    RouteResultCallback _onResult;
    bool _active = false;
    // The control that had the focus when the route was pushed, and whether the keyboard had put it there:
    // it takes the focus back when the route is popped.
    QPointer<QWidget> _opener;
    bool _openerByKeyboard = false;
};

class RouteObserver {
public:
    virtual ~RouteObserver() = default;
    virtual void didPush(Route& /*route*/, Route* /*previous*/) {}
    virtual void didPop(Route& /*route*/, Route* /*previous*/) {}
    virtual void didReplace(Route* /*newRoute*/, Route* /*oldRoute*/) {}
    virtual void didRemove(Route& /*route*/, Route* /*previous*/) {}
};

class Navigator : public QWidget {
    Q_OBJECT
public:
    // Returns a route for a name not registered as fixed; nullptr leaves the push undone.
    using RouteGenerator = std::function<RoutePtr(const QString& name)>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // Fixed routes, found by name.
    void addNamedRoute(const QString& name, std::function<RoutePtr()> factory);
    void setRouteGenerator(RouteGenerator generator) { _generator = std::move(generator); }
    // Not owned; must outlive the navigator or be removed.
    void addObserver(RouteObserver* observer);
    void removeObserver(RouteObserver* observer);

    // Makes a route for a name: a fixed route, else the generator's; nullptr when neither knows it.
    RoutePtr routeFor(const QString& name) const;

    void pushNamed(const QString& name, RouteResultCallback onResult = {});
    void push(RoutePtr route, RouteResultCallback onResult = {});
    // Replaces the top route; the replaced route's callback gets result. Observers see didReplace, not didPop.
    void pushReplacementNamed(const QString& name, const QVariant& result = {});
    void pushReplacement(RoutePtr route, const QVariant& result = {});
    // Pops the top route with its result; false when only one route is left (the root page stays).
    bool pop(const QVariant& result = {});
    // Pops until the top route's name is name (or only one route is left).
    void popUntil(const QString& name);
    bool canPop() const { return _stack.size() > 1; }

    // A dialog as an overlay route over the current page. Its content pops itself with
    // Navigator::of(this)->pop(result); a dismissal (barrier tap) reports an invalid QVariant.
    RoutePtr showDialog(std::function<QWidget*()> builder, RouteResultCallback onResult = {},
                        bool barrierDismissible = false);

    Route* currentRoute() const { return _stack.empty() ? nullptr : _stack.back().get(); }
    int depth() const { return int(_stack.size()); }
    std::vector<Route*> routes() const;

    // The navigator that holds w (nearest ancestor), else the application's root navigator.
    static Navigator* of(const QWidget* w);
    // The active route whose page or dialog contains w; nullptr when none.
    static Route* routeOf(const QWidget* w);
    // The application's root navigator (the first one made and still alive).
    static Navigator* root();

    // Tells every page and dialog on the stack, the covered ones and those still leaving, that the language
    // changed (QEvent::LanguageChange to the page and all its children), so titles made once retitle.
    void languageChanged();

    // Page transitions run on the scheduler's clock; tests may switch them off.
    static void setTransitionsEnabled(bool enabled);

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(Route& route);
    void install(const RoutePtr& route, bool overAnother);
    void layoutRoute(Route& route, double offset) const;
    void updateVisibility();
    void animateIn(const RoutePtr& route, bool overAnother);
    void animateOut(const RoutePtr& route);
    void dispose(const RoutePtr& route);
    void finish(const RoutePtr& route, const QVariant& result);
    void noteOpener(Route& route) const;
    template <class F>
    void notify(F f);

    QHash<QString, std::function<RoutePtr()>> _named;
    RouteGenerator _generator;
    std::vector<RoutePtr> _stack;
    std::vector<RouteObserver*> _observers;
    std::vector<RoutePtr> _leaving;  // popped routes still animating out
    std::vector<TimerHandle> _animations;
};
