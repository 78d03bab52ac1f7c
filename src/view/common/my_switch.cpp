/*
 * Draws a two-state control and slides its knob between the ends. A click leaves the stored value
 * alone and hands the opposite one to the callback; the knob moves only once setValue is called.
 * From then on the ticker asks for repaints while knobPosition works out the place from the
 * scheduler's clock, so no per-frame position is kept.
 */
#include "view/common/my_switch.h"

#include <QPainter>
#include <QPainterPath>

#include "state/theme/look.h"
#include "view/util/size_extension.h"

MySwitch::MySwitch(bool value, Callback onToggle, QWidget* parent)
    : TapButton(parent), _value(value), _onToggle(std::move(onToggle)), _from(value ? 1 : 0), _to(_from) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    SizeExtension::onRescale(this, [this] { restyle(); });
    // The repaint is requested before the end test, so the frame that finds the knob at its target
    // is painted too.
    _ticker = new FrameTicker(this, [this] {
        update();
        if (knobPosition() != _to) return true;
        _sliding = false;
        return false;
    });
    setCheckedState(_value);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!_onToggle) return;
        // The copy keeps the function alive while it runs, even if the handler installs another
        // through setOnToggle.
        auto cb = _onToggle;
        const bool next = !_value;
        Scheduler::runGuarded([&] { cb(next); }, "switch toggle");
    });
}

double MySwitch::width() { return SizeExtension::wMax(44); }
double MySwitch::height() { return SizeExtension::wMax(24); }
double MySwitch::knobDiameter() { return SizeExtension::wMax(12); }

void MySwitch::restyle() {
    setFixedSize(sizeHint());
    update();
}

QSize MySwitch::sizeHint() const {
    return QSizeF(width(), height()).toSize();
}

void MySwitch::setValue(bool value) {
    if (value == _value) return;
    _value = value;
    setCheckedState(value);
    // Read before _to and _start change, so a slide reversed halfway starts from where the knob
    // is, not from an end.
    _from = knobPosition();
    _to = value ? 1 : 0;
    _start = scheduler().now();
    _sliding = true;
    _ticker->start();
    update();
}

double MySwitch::knobPosition() const {
    if (!_sliding) return _to;
    // Constant speed: a full slide takes slideDuration; a partial one proportionally less.
    const double distance = std::abs(_to - _from);
    // Two opposite changes at the same clock reading give equal ends; the division below would
    // then be by zero.
    if (distance <= 0) return _to;
    const double elapsed = double((scheduler().now() - _start).count());
    // Reversed at 0.25, the way back to 0 has distance 0.25 and takes 200 * 0.25 = 50 ms.
    const double t = elapsed / (slideDuration.count() * distance);
    if (t >= 1) return _to;
    return _from + (_to - _from) * t;
}

QRectF MySwitch::knobRect() const {
    const double d = knobDiameter();
    // QWidget:: is needed because the static width() hides the real one. At 44 wide with a knob of
    // 12 the travel is 24, so x runs from 4 to 28.
    const double travel = QWidget::width() - 2 * padding - d;
    const double x = padding + knobPosition() * travel;
    return QRectF(x, (QWidget::height() - d) / 2, d, d);
}

QColor MySwitch::trackColor() const { return _value ? look().myColorPrimary() : look().myColorCardBackground(); }
QColor MySwitch::knobColor() const { return _value ? look().myColorActiveToggle() : QColor(Qt::white); }
QColor MySwitch::borderColor() const { return _value ? QColor() : QColor::fromRgba(0xE6FFFFFF); }

void MySwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-px border inside the widget. At 24 high it leaves 23, so
    // the radius is held to 11.5 and the ends are half circles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(cornerRadius, r.height() / 2);
    const QColor border = borderColor();
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(trackColor());
    p.drawRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(knobColor());
    p.drawEllipse(knobRect());
}
