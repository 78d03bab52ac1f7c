/*
 * Runs a stored callback on each click and paints an optional plain fill; clicks and direct calls
 * both go through tap().
 */
#include "view/common/tap_area.h"

#include <QPainter>

#include "platform/scheduler.h"

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : TapButton(parent), _onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { tap(); });
}

void TapArea::setFill(const QColor& fill) {
    if (fill == _fill) return;
    _fill = fill;
    update();
}

void TapArea::tap() {
    // An area without a callback still takes clicks but does nothing.
    if (!_onTap) return;
    auto cb = _onTap;  // the callback may rebuild the owner of this area
    Scheduler::runGuarded(cb, "tap");
}

void TapArea::paintEvent(QPaintEvent*) {
    // Without a valid fill nothing is painted.
    if (!_fill.isValid()) return;
    QPainter p(this);
    p.fillRect(rect(), _fill);
}
