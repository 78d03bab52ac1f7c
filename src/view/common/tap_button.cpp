#include "view/common/tap_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "state/theme/look.h"

TapButton::TapButton(QWidget* parent) : QAbstractButton(parent) {
    // A button's own size policy and click focus would change the layouts and the look: the widget's are kept.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    setFocusPolicy(Qt::TabFocus);
}

void TapButton::paintEvent(QPaintEvent*) {
    if (!showsFocusMark()) return;
    QPainter p(this);
    paintFocusMark(p);
}

void TapButton::paintFocusMark(QPainter& painter) const {
    if (!showsFocusMark()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look().myColorPrimary(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    painter.restore();
}

void TapButton::focusInEvent(QFocusEvent* e) {
    _keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(e);
    update();
}

void TapButton::focusOutEvent(QFocusEvent* e) {
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

void TapButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void TapButton::mousePressEvent(QMouseEvent* e) {
    QAbstractButton::mousePressEvent(e);
    e->accept();
}

void TapButton::mouseReleaseEvent(QMouseEvent* e) {
    QAbstractButton::mouseReleaseEvent(e);
    e->accept();
}
