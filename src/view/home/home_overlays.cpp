/*
 * Covers the home page with a dimmed layer that swallows input, and draws a spinner or a progress
 * bar on it. The base class handles stacking, focus and input; the two derived layers decide when
 * to call setShown() and paint over the dim ground. One is switched by its owner, the other
 * follows state holders by itself.
 */
#include "view/home/home_overlays.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPainter>

#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/navigation/keyboard_focus.h"

BlockingOverlay::BlockingOverlay(QWidget* parent) : QWidget(parent) {
    // Needed for setFocus() in setShown() to work, as a plain QWidget accepts no focus.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    KeyboardFocus::setKeepsKeys(this);
    hide();
}

void BlockingOverlay::setShown(bool shown) {
    if (!shown) {
        hide();
        return;
    }
    // Geometry is copied only here; while the layer stays shown, the owner must resize it along
    // with the parent.
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    // The controls beneath lose the keyboard.
    QWidget* focused = QApplication::focusWidget();
    if (focused && parentWidget() && parentWidget()->isAncestorOf(focused) && focused != this) focused->clearFocus();
    setFocus(Qt::OtherFocusReason);
}

// Input is accepted before QWidget can dispatch it to the handlers. Accepting ShortcutOverride
// makes Qt deliver the key as an ordinary press instead of firing a shortcut, and that press is
// swallowed here too.
bool BlockingOverlay::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        e->accept();
        return true;
    default:
        return QWidget::event(e);
    }
}

void BlockingOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(dimColor));
}

UsbBusResetOverlay::UsbBusResetOverlay(bool underUsbBusReset, QWidget* parent) : BlockingOverlay(parent) {
    setObjectName(QStringLiteral("UsbBusResetOverlay"));
    setUnderUsbBusReset(underUsbBusReset);
}

void UsbBusResetOverlay::setUnderUsbBusReset(bool on) {
    _on = on;
    setShown(on);
    // Made on the first call, which the constructor makes, so it exists before either start() or
    // stop() below.
    if (!_ticker) {
        _ticker = new FrameTicker(this, [this] {
            // Wraps at a full turn: 354 + 6 gives 0, so sixty ticks make one turn.
            _angle = std::fmod(_angle + 6.0, 360.0);
            update();
            return true;
        });
    }
    if (on) _ticker->start();
    else _ticker->stop();
}

void UsbBusResetOverlay::paintEvent(QPaintEvent* e) {
    BlockingOverlay::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = 36, w = 4;
    const QRectF r(width() / 2.0 - d / 2, height() / 2.0 - d / 2, d, d);
    p.setPen(QPen(look().myColorPrimary(), w, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counterclockwise. The negated start therefore
    // turns the three-quarter arc clockwise.
    p.drawArc(r, int(-_angle * 16), 270 * 16);
}

LoadingOverlay::LoadingOverlay(StateHolders& state, StateHolder<QColor>& primaryColor, QWidget* parent)
    : BlockingOverlay(parent), _state(state), _primaryColor(primaryColor) {
    setObjectName(QStringLiteral("LoadingOverlay"));
    _state.loading.watch(this, [this](const bool&) { refresh(); });
    _state.loadingProgress.watch(this, [this](const double&) { update(); });
    _primaryColor.watch(this, [this](const QColor&) { update(); });
    // Applies the loading value that the holder already has.
    refresh();
}

void LoadingOverlay::refresh() { setShown(_state.loading.value()); }

bool LoadingOverlay::barShown() const {
    const double v = _state.loadingProgress.value();
    return !std::isnan(v) && v >= 0;
}

QRectF LoadingOverlay::barRect() const {
    if (!barShown()) return {};
    // Rounded to a whole pixel so the bar's edges stay sharp: a height of 600 gives 298.5, drawn
    // at 299.
    return QRectF(0, std::round(height() / 2.0 - 1.5), width(), 3);
}

QRectF LoadingOverlay::filledRect() const {
    if (!barShown()) return {};
    // Progress is a percentage: 25 on a bar 800 wide fills 200, and 150 is held at the full width.
    const double f = std::clamp(_state.loadingProgress.value() / 100.0, 0.0, 1.0);
    QRectF r = barRect();
    r.setWidth(r.width() * f);
    return r;
}

void LoadingOverlay::paintEvent(QPaintEvent* e) {
    BlockingOverlay::paintEvent(e);
    if (!barShown()) return;
    QPainter p(this);
    p.fillRect(barRect(), QColor(255, 255, 255, 128));
    p.fillRect(filledRect(), _primaryColor.value());
}
