#include "view/util/size_extension.h"

#include <algorithm>
#include <cmath>

#include "platform/scheduler.h"

bool isPhoneScreen = false;

namespace {
QSizeF currentWindow(1024, 768);
QSizeF currentDesign(1024, 768);

// Phone layout when the logical width is below 1024; a width that is not a number counts as wide.
bool phoneLayoutFor(const QSizeF& window) {
    const double w = window.width();
    if (std::isnan(w)) return false;
    return w < 1024;
}
}  // namespace

SizeScaling& sizeScaling() {
    static SizeScaling s;
    return s;
}

double SizeExtension::scaled(double length) {
    const double d = currentDesign.width();
    if (!(d > 0)) return length;
    return length * currentWindow.width() / d;
}

double SizeExtension::wMax(double length) {
    const double s = scaled(length);
    const double m = std::min(s, 1.5 * length);
    return std::max(length, m);
}

QSizeF SizeExtension::windowSize() { return currentWindow; }
QSizeF SizeExtension::designSize() { return currentDesign; }

QSizeF SizeExtension::designSizeFor(const QSizeF& window) {
    if (!phoneLayoutFor(window)) return {1024, 768};
    return BuildContextExtension::isTablet(window) ? QSizeF(700, 1000) : QSizeF(414, 896);
}

void SizeExtension::setWindowSize(const QSizeF& window) {
    BuildContextExtension::isPhoneScreenMain(window);
    const QSizeF design = designSizeFor(window);
    const bool changed = window != currentWindow || design != currentDesign;
    currentWindow = window;
    currentDesign = design;
    if (changed) Q_EMIT sizeScaling().changed();
}

void SizeExtension::onRescale(QObject* owner, std::function<void()> restyle) {
    if (!restyle) return;
    Scheduler::runGuarded(restyle, "restyle");
    QObject::connect(&sizeScaling(), &SizeScaling::changed, owner,
                     [restyle] { Scheduler::runGuarded(restyle, "restyle"); });
}

bool BuildContextExtension::isPhoneScreenMain(const QSizeF& window) {
    isPhoneScreen = phoneLayoutFor(window);
    return isPhoneScreen;
}

bool BuildContextExtension::isTablet(const QSizeF& window) {
    const double w = window.width(), h = window.height();
    if (w > h) return h >= 600;
    return w >= 600;
}
