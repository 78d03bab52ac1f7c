#include "view/util/size_extension.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QWidget>

#include "platform/scheduler.h"
#include "state/theme/look_owner.h"
#include "view/util/bind_on_show.h"

namespace {
QSizeF currentWindow(1024, 768);

// Phone layout when the logical width is below 1024; a width that is not a number counts as wide.
bool phoneLayoutFor(const QSizeF& window) {
    const double w = window.width();
    if (std::isnan(w)) return false;
    return w < 1024;
}

// The layout decided from the window, in use while no pin holds one.
ScreenLayout& windowLayout() {
    static ScreenLayout l = ScreenLayout::forWindow(currentWindow);
    return l;
}

std::vector<const LayoutPin*>& pins() {
    static std::vector<const LayoutPin*> p;
    return p;
}

// The newest live pin's layout, else the window's.
const ScreenLayout& layoutInUse() {
    const auto& p = pins();
    return p.empty() ? windowLayout() : p.back()->layout();
}

// Writes the layout in use into the look; true when that changed it.
bool publishLayout() {
    const ScreenLayout& l = layoutInUse();
    const Look& now = look();
    if (now.isPhoneScreen() == l.isPhone() && now.designSize() == l.designSize()) return false;
    publishLook(now.withLayout(l.isPhone(), l.designSize()));
    return true;
}

// Tells the screens when the layout in use changed.
template <class F>
void changingLayout(F f) {
    f();
    if (publishLayout()) Q_EMIT sizeScaling().changed();
}
}  // namespace

ScreenLayout ScreenLayout::forWindow(const QSizeF& window) {
    if (!phoneLayoutFor(window)) return {false, {1024, 768}};
    return {true, BuildContextExtension::isTablet(window) ? QSizeF(700, 1000) : QSizeF(414, 896)};
}

LayoutPin::LayoutPin(const ScreenLayout& layout) : _layout(layout) {
    changingLayout([this] { pins().push_back(this); });
}

LayoutPin::~LayoutPin() {
    changingLayout([this] {
        auto& p = pins();
        p.erase(std::remove(p.begin(), p.end(), this), p.end());
    });
}

SizeScaling& sizeScaling() {
    static SizeScaling s;
    return s;
}

double SizeExtension::scaled(double length) {
    const double d = designSize().width();
    if (!(d > 0)) return length;
    return length * currentWindow.width() / d;
}

double SizeExtension::wMax(double length) {
    const double s = scaled(length);
    const double m = std::min(s, 1.5 * length);
    return std::max(length, m);
}

QSizeF SizeExtension::windowSize() { return currentWindow; }
QSizeF SizeExtension::designSize() { return look().designSize(); }

QSizeF SizeExtension::designSizeFor(const QSizeF& window) { return ScreenLayout::forWindow(window).designSize(); }

void SizeExtension::setWindowSize(const QSizeF& window) {
    const bool resized = window != currentWindow;
    currentWindow = window;
    windowLayout() = ScreenLayout::forWindow(window);
    const bool relaid = publishLayout();
    if (resized || relaid) Q_EMIT sizeScaling().changed();
}

void SizeExtension::onRescale(QObject* owner, std::function<void()> restyle) {
    if (!restyle) return;
    Scheduler::runGuarded(restyle, "restyle");
    QObject::connect(&sizeScaling(), &SizeScaling::changed, owner,
                     [restyle] { Scheduler::runGuarded(restyle, "restyle"); });
}

void SizeExtension::onRescaleRebuild(QWidget* page, std::function<void()> rebuild) {
    if (!page || !rebuild) return;
    // On the next turn: one rebuild for a burst of resize steps, and never inside the teardown of the page's
    // window (a layout pin let go there tells of a change too).
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&sizeScaling(), &SizeScaling::changed, page,
                     [page, pending, later = bindOnShow(page, std::move(rebuild))] {
                         if (*pending) return;
                         *pending = true;
                         scheduler().nextTurn(page, [pending, later] {
                             *pending = false;
                             later();
                         });
                     });
}

void SizeExtension::restyleAll() { Q_EMIT sizeScaling().changed(); }

bool BuildContextExtension::isPhoneScreenMain(const QSizeF& window) { return phoneLayoutFor(window); }

bool BuildContextExtension::isTablet(const QSizeF& window) {
    const double w = window.width(), h = window.height();
    if (w > h) return h >= 600;
    return w >= 600;
}
