/*
 * Draws a slider and turns drags and keys into reported values. A mouse position becomes a value
 * in valueAtWidgetPos(), goes through handleChanged() to the gesture state, which may shorten or
 * silence it, and then to the callback. The input handlers do not store the reported value: the
 * thumb moves when the owner calls setValue(). Geometry is worked out along a horizontal box, and
 * a vertical slider turns it by 90 degrees when painting and converts positions to match.
 */
#include "view/common/my_slider.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/scheduler.h"
#include "state/theme/look.h"
#include "view/navigation/keyboard_focus.h"
#include "view/common/slider_shapes.h"

// Judges a gesture by its first change. A jump beyond the threshold is cut to one step and the
// rest of the gesture is silenced: from 40 with step 5, a press far up at 90 reports 45 and later
// moves report nothing. A first change within the threshold accepts the gesture, and its further
// values pass through unrounded.
std::optional<double> MySliderState::onChanged(double v, double current) {
    if (_firstChange) {
        _firstChange = false;
        double reported = v;
        if (v - current > _stepThreshold) {
            _accept = false;
            reported = current + _step;
        } else if (current - v > _stepThreshold) {
            _accept = false;
            reported = current - _step;
        } else {
            _accept = true;
        }
        return std::round(reported);  // halves away from zero
    }
    if (_accept) return v;
    return std::nullopt;
}

// A gesture cut to one step reports no end value either, so its owner hears of it through the
// change callback alone.
std::optional<double> MySliderState::onChangeEnd(double v) const {
    if (_accept) return v;
    return std::nullopt;
}

namespace {
// Assistive technology reads a slider with its value, range and step.
class MySliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit MySliderAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Slider) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast is needed: the value interface is the second base, so its address differs from
        // that of this object.
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return slider()->shownValue(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->step(); }

private:
    MySlider* slider() const { return static_cast<MySlider*>(widget()); }
};

// Qt passes the class name as key; null leaves the object to other factories. The widget check
// comes before the cast.
QAccessibleInterface* sliderAccessible(const QString& key, QObject* o) {
    if (key == QLatin1String("MySlider") && o && o->isWidgetType()) return new MySliderAccessible(static_cast<QWidget*>(o));
    return nullptr;
}
}  // namespace

MySlider::MySlider(double value, Callback onChanged, Callback onChangeEnd, double min, double max, int step,
                   bool useDivisions, QWidget* parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)), _onChangeEnd(std::move(onChangeEnd)),
      _min(min), _max(max), _step(step), _useDivisions(useDivisions), _state(step) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(interactive() ? Qt::TabFocus : Qt::NoFocus);
    KeyboardFocus::ensureInstalled();
    // A static initialiser runs once per process, so the factory is installed with the first
    // slider and not again for each one.
    static const bool named = (QAccessible::installFactory(&sliderAccessible), true);
    (void)named;
}

void MySlider::setValue(double value) {
    if (value == _value) return;
    // Taken before the value changes, since the thumb's old place has to be repainted as well as
    // the new one.
    const double before = thumbCenter().x();
    _value = value;
    updateAlong(before, thumbCenter().x());
}

void MySlider::setUnderlay(std::function<QColor()> colour) {
    _underlay = std::move(colour);
    syncUnderlay();
    update();
}

// The opaque attribute tells Qt to paint nothing behind the slider, which is right only while the
// underlay has alpha 255. The colour is asked for afresh each time, as the function may answer
// differently later.
bool MySlider::syncUnderlay() {
    const bool opaque = _underlay && _underlay().alpha() == 255;
    if (opaque != testAttribute(Qt::WA_OpaquePaintEvent)) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    return opaque;
}

void MySlider::updateAlong(double from, double to) {
    // Only the stretch between the two thumb places changes, widened by what is drawn around a thumb (half
    // its width, the drag overlay, the rounded ends of a short track segment).
    const SliderThemeData theme = themeData();
    const double margin = sideMargin() + 24 + theme.trackHeight.value_or(0) + 2;
    // Rounded outwards, so that a partly covered pixel at either end is repainted.
    const int lo = int(std::floor(std::min(from, to) - margin));
    const int hi = int(std::ceil(std::max(from, to) + margin));
    syncUnderlay();
    // Lengths on a vertical slider count from the bottom: at height 200, a stretch from 20 to 80
    // is the strip of 60 starting at y 120.
    if (_orientation == Qt::Horizontal) update(QRect(lo, 0, hi - lo, height()));
    else update(QRect(0, height() - hi, width(), hi - lo));
}

void MySlider::setOnChanged(Callback onChanged) {
    _onChanged = std::move(onChanged);
    // Losing the callback in mid-drag ends the drag, so the moves and the release that follow are
    // ignored.
    if (!_onChanged) _dragging = false;
    setFocusPolicy(interactive() ? Qt::TabFocus : Qt::NoFocus);
    update();
}

SliderThemeData MySlider::themeData() const {
    // A theme set by the owner wins; otherwise one is built at each call, so the next paint picks
    // up a new primary colour.
    if (_theme) return *_theme;
    return appSliderThemeData(look().myColorPrimary(), _centreTrack);
}

void MySlider::setCentreTrack(bool centre) {
    _centreTrack = centre;
    update();
}

void MySlider::setThemeData(const SliderThemeData& theme) {
    _theme = theme;
    updateGeometry();
    update();
}

void MySlider::setOrientation(Qt::Orientation o) {
    _orientation = o;
    setSizePolicy(o == Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  o == Qt::Horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateGeometry();
    update();
}

double MySlider::shownValueFor(double value, double min, double max) {
    // Written as a negated test because comparisons with NaN are false. In a range of 0 to 100 a
    // value of 150 is shown as 50.
    if (!(value >= min && value <= max)) return std::round((min + max) / 2);  // NaN too
    return value;
}

// No result means the slider moves freely, which also happens when the step is larger than the
// range. From 0 to 100 with step 25 there are 4 divisions.
std::optional<int> MySlider::divisionsFor(double min, double max, int step, bool useDivisions) {
    if (!useDivisions || step <= 0) return std::nullopt;
    const int d = static_cast<int>((max - min) / step);  // fraction dropped
    if (d <= 0) return std::nullopt;
    return d;
}

double MySlider::valueAtFraction(double f, double min, double max, std::optional<int> divisions) {
    f = std::clamp(f, 0.0, 1.0);
    // Snaps to the nearest division: with 4 of them 0.6 becomes 2.4, then 2, then 0.5, which is 50
    // in a range of 0 to 100.
    if (divisions) f = std::round(f * *divisions) / *divisions;
    return min + f * (max - min);
}

QSizeF MySlider::logicalSize() const {
    return _orientation == Qt::Horizontal ? QSizeF(width(), height()) : QSizeF(height(), width());
}

double MySlider::sideMargin() const {
    // The track spans the whole slider box; the box is inset by half a thumb so the thumb is not cut off at
    // the ends.
    const SliderThemeData theme = themeData();
    const double thumbWidth = theme.thumbShape ? theme.thumbShape->preferredSize().width() : 0;
    return thumbWidth / 2;
}

// For a slider 200 long with a thumb 20 wide the box runs from 10 to 190. The width stops at 0
// when the slider is shorter than its thumb.
QRectF MySlider::sliderBox() const {
    const QSizeF s = logicalSize();
    const double m = sideMargin();
    return QRectF(m, 0, std::max(0.0, s.width() - 2 * m), s.height());
}

QPointF MySlider::thumbCenter() const {
    const QRectF box = sliderBox();
    const double span = _max - _min;
    // An empty range puts the thumb at the start instead of dividing by zero.
    const double f = span > 0 ? (shownValue() - _min) / span : 0;
    return QPointF(box.left() + std::clamp(f, 0.0, 1.0) * box.width(), box.center().y());
}

// Gives widget coordinates, unlike thumbCenter(), which stays in the unrotated box. A value
// outside the range lands at the nearer end, not in the middle.
QPoint MySlider::positionOf(double value) const {
    const QRectF box = sliderBox();
    const double span = _max - _min;
    const double f = span > 0 ? std::clamp((value - _min) / span, 0.0, 1.0) : 0;
    const QPointF logical(box.left() + f * box.width(), box.center().y());
    if (_orientation == Qt::Horizontal) return logical.toPoint();
    return QPointF(logical.y(), height() - logical.x()).toPoint();
}

// The inverse of positionOf(), with snapping. A position beyond the box is clamped in
// valueAtFraction(), so a drag past the end holds the end value.
double MySlider::valueAtWidgetPos(const QPointF& pos) const {
    const double along = _orientation == Qt::Horizontal ? pos.x() : height() - pos.y();
    const QRectF box = sliderBox();
    const double f = box.width() > 0 ? (along - box.left()) / box.width() : 0;
    return valueAtFraction(f, _min, _max, divisions());
}

QSize MySlider::sizeHint() const {
    const SliderThemeData theme = themeData();
    const double thumbHeight = theme.thumbShape ? theme.thumbShape->preferredSize().height() : 0;
    const int thick = static_cast<int>(std::ceil(std::max(48.0, thumbHeight)));
    return _orientation == Qt::Horizontal ? QSize(200, thick) : QSize(thick, 200);
}

void MySlider::handleChanged(double v) {
    // Like the toolkit's slider: a change to the value already shown is not reported.
    if (v == shownValue()) return;
    // The first step is measured from the shown value: from an out-of-range value it would land outside the
    // range again instead of one step from the middle the user sees.
    const auto reported = _state.onChanged(v, shownValue());
    if (reported && _onChanged) {
        // A copy is run because the callback may replace _onChanged through setOnChanged() while
        // it is still running.
        auto cb = _onChanged;
        Scheduler::runGuarded([&] { cb(*reported); }, "slider change");
    }
}

double MySlider::pageStep() const {
    const double step = std::max(1, _step);
    // A tenth of the range in whole steps, and at least one step: 0 to 100 with step 3 gives 10 /
    // 3, rounded to 3 steps, so 9.
    return std::max(step, std::round((_max - _min) / 10 / step) * step);
}

std::optional<double> MySlider::valueForKey(int key) const {
    const double shown = shownValue();
    // Right-to-left layout swaps Left and Right on a horizontal slider only; Up and Down keep
    // their sense.
    const bool rtl = layoutDirection() == Qt::RightToLeft && _orientation == Qt::Horizontal;
    double to = shown;
    switch (key) {
    case Qt::Key_Right: to = rtl ? shown - _step : shown + _step; break;
    case Qt::Key_Left: to = rtl ? shown + _step : shown - _step; break;
    case Qt::Key_Up: to = shown + _step; break;
    case Qt::Key_Down: to = shown - _step; break;
    case Qt::Key_PageUp: to = shown + pageStep(); break;
    case Qt::Key_PageDown: to = shown - pageStep(); break;
    case Qt::Key_Home: to = _min; break;
    case Qt::Key_End: to = _max; break;
    default: return std::nullopt;
    }
    // A step past the end is cut short: from 98 with step 5 and a maximum of 100 the result is
    // 100.
    return std::clamp(to, _min, _max);
}

void MySlider::keyPressEvent(QKeyEvent* e) {
    const auto to = interactive() && e->modifiers() == Qt::NoModifier ? valueForKey(e->key()) : std::nullopt;
    if (!to) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // The key is accepted before this check, so pressing an arrow at the end of the range does not
    // pass on to a parent that might scroll.
    if (*to == shownValue()) return;
    // A gesture of one step: within the step threshold from the value shown (Home, End and a page are asked
    // for as such, so they are taken whole).
    _state.onChangeStart();
    // With both arguments equal the difference is 0, so the gesture is accepted and onChangeEnd()
    // below returns the value. The rounded result is dropped and the callback gets the value
    // itself.
    _state.onChanged(*to, *to);
    if (_onChanged) {
        auto cb = _onChanged;
        Scheduler::runGuarded([&] { cb(*to); }, "slider change");
    }
    const auto end = _state.onChangeEnd(*to);
    if (end && _onChangeEnd) {
        auto cb = _onChangeEnd;
        Scheduler::runGuarded([&] { cb(*end); }, "slider change end");
    }
}

void MySlider::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !interactive()) {
        e->ignore();
        return;
    }
    _dragging = true;
    // Has to come before handleChanged(), whose first call decides how the whole gesture is
    // treated.
    _state.onChangeStart();
    _dragValue = valueAtWidgetPos(e->position());
    update();
    handleChanged(_dragValue);
}

void MySlider::mouseMoveEvent(QMouseEvent* e) {
    if (!_dragging) return;
    _dragValue = valueAtWidgetPos(e->position());
    handleChanged(_dragValue);
}

void MySlider::mouseReleaseEvent(QMouseEvent* e) {
    if (!_dragging || e->button() != Qt::LeftButton) return;
    _dragging = false;
    update();
    // Ends with the value of the last press or move; the release position itself is not read.
    const auto reported = _state.onChangeEnd(_dragValue);
    if (reported && _onChangeEnd) {
        auto cb = _onChangeEnd;
        Scheduler::runGuarded([&] { cb(*reported); }, "slider change end");
    }
}

void MySlider::paintEvent(QPaintEvent*) {
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !syncUnderlay()) {
        // The underlay turned see-through since the last look: what lies under the slider is painted first.
        if (parentWidget()) parentWidget()->update(geometry());
        // Nothing is drawn this time: with the attribute now cleared, the parent's update repaints
        // the background and then this slider.
        return;
    }
    QPainter p(this);
    // Qt has painted nothing behind an opaque widget, so the whole rectangle must be filled before
    // anything else.
    if (testAttribute(Qt::WA_OpaquePaintEvent)) p.fillRect(rect(), _underlay());
    p.setRenderHint(QPainter::Antialiasing);
    if (_orientation == Qt::Vertical) {
        // After these two calls a logical point (x, y) falls on (y, height - x), so the minimum
        // lies at the bottom, as positionOf() assumes.
        p.translate(0, height());
        p.rotate(-90);
    }
    const SliderThemeData theme = themeData();
    const double enable = interactive() ? 1.0 : 0.0;
    const QPointF thumb = thumbCenter();
    if (theme.trackShape) {
        SliderTrackInput in;
        in.box = sliderBox();
        in.offset = in.box.topLeft();
        in.thumbCenter = thumb;
        in.enable = enable;
        in.rightToLeft = layoutDirection() == Qt::RightToLeft;
        theme.trackShape->paint(p, in, theme);
    }
    if (_dragging && interactive() && theme.overlayColor.alpha() > 0) {
        // Limited to half the slider's thickness, so the circle is not cut off at its sides; drawn
        // before the thumb, it lies beneath it.
        const double r = std::min(24.0, logicalSize().height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.overlayColor);
        p.drawEllipse(thumb, r, r);
    }
    if (theme.thumbShape) theme.thumbShape->paint(p, thumb, enable, theme);
}
