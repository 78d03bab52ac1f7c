/*
 * Draws a pulsing background behind a child widget. The pulse value is computed from a start
 * value, a start time and the scheduler's clock whenever it is asked for, so the ticker only
 * triggers repaints and a missed frame causes no drift.
 */
#include "view/common/animated_blink.h"

#include <cmath>

#include <QPainter>
#include <QVBoxLayout>

#include "state/theme/look.h"
#include "view/common/slider_theme_data.h"

AnimatedBlink::AnimatedBlink(QWidget* child, bool blinking, Millis period, QWidget* parent)
    : QWidget(parent), _child(child), _blinking(blinking), _period(period) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (_child) l->addWidget(_child);
    // Frames only while blinking on screen; the value itself follows the clock.
    _ticker = new FrameTicker(this, [this] {
        update();
        return _blinking && _running;
    });
    // Must follow the creation of _ticker, which startRepeating() starts or stops.
    startRepeating();
}

AnimatedBlink::~AnimatedBlink() = default;

// Odd cycles run backwards. With v0 0.25, 500 ms elapsed and a period of 500 ms, the total is
// 1.25: cycle 1, t 0.25, result 0.75. A period of zero or less returns v0 and avoids the division.
double AnimatedBlink::repeatValue(double v0, Millis elapsed, Millis period) {
    if (period.count() <= 0) return v0;
    const double total = v0 + double(elapsed.count()) / double(period.count());
    const double cycle = std::floor(total);
    const double t = total - cycle;
    const bool reverse = static_cast<long long>(cycle) % 2 == 1;
    return reverse ? 1 - t : t;
}

void AnimatedBlink::startRepeating() {
    // Read before the start time and _running change, since controllerValue() depends on both. A
    // restart goes forward even if the pulse was falling: from 0.75 it climbs to 1 first.
    _startValue = controllerValue();
    _startTime = scheduler().now();
    _running = true;
    if (_blinking) _ticker->start();
    else _ticker->stop();
}

void AnimatedBlink::stop() {
    _running = false;
    _ticker->stop();
    _stoppedValue = 0;
}

void AnimatedBlink::setBlinking(bool blinking) {
    _blinking = blinking;
    if (blinking) startRepeating();
    else stop();
    update();
}

double AnimatedBlink::controllerValue() const {
    if (!_running) return _stoppedValue;
    return repeatValue(_startValue, scheduler().now() - _startTime, _period);
}

QColor AnimatedBlink::backgroundColor() const {
    if (!_blinking) return QColor(Qt::transparent);
    QColor target = look().myColorPrimary();
    target.setAlpha(0x33);
    return lerpColor(QColor::fromRgba(0x00000000), target, controllerValue());
}

void AnimatedBlink::paintEvent(QPaintEvent*) {
    const QColor bg = backgroundColor();
    // Nothing is painted while the flag is clear or the pulse is at its transparent end.
    if (bg.alpha() == 0) return;
    QPainter p(this);
    p.fillRect(rect(), bg);
}
