/*
 * A press counts as a tap from the left mouse button, Space, Return or Enter, and each of these
 * goes through QAbstractButton's click handling, so owners need only listen for clicked().
 */
#include "view/common/tap_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "view/navigation/keyboard_focus.h"

TapButton::TapButton(QWidget* parent) : QAbstractButton(parent) {
    // A button's own size policy and click focus would change the layouts and the look: the widget's are kept.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // setSizePolicy() marks the policy as explicitly chosen; clearing that mark leaves it a
    // default.
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::ensureInstalled();
}

void TapButton::paintEvent(QPaintEvent*) {}

bool TapButton::showsFocusMark() const { return KeyboardFocus::showsMark(this); }

void TapButton::setCheckedState(bool checked) {
    // Must come first: Qt ignores setChecked() on a button that is not checkable.
    setCheckable(true);
    setChecked(checked);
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
