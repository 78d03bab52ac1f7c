#include "view/common/tap_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include "state/theme/look.h"

namespace {
// Focus that leaves for a popup or another window and comes back keeps the way it came (a menu opened by
// Space returns to a marked button).
bool returns(Qt::FocusReason r) { return r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason; }

// The mark: a 2-px rounded outline in the primary colour along the button's edge, above its children.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* button) : QWidget(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(look().myColorPrimary(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
};
}  // namespace

TapButton::TapButton(QWidget* parent) : QAbstractButton(parent) {
    // A button's own size policy and click focus would change the layouts and the look: the widget's are kept.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    setFocusPolicy(Qt::TabFocus);
}

void TapButton::paintEvent(QPaintEvent*) {}

void TapButton::showFocusMark() {
    if (!showsFocusMark()) {
        if (_mark) _mark->hide();
        return;
    }
    if (!_mark) _mark = new FocusMark(this);
    _mark->setGeometry(rect());
    _mark->raise();
    _mark->show();
    _mark->update();
}

void TapButton::focusInEvent(QFocusEvent* e) {
    if (!returns(e->reason()))
        _keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(e);
    // Tab from outside a scrolling list into it scrolls as Tab inside it does: the marked button is in view.
    if (_keyboardFocus)
        for (QWidget* a = parentWidget(); a; a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a)) area->ensureWidgetVisible(this);
    showFocusMark();
}

void TapButton::focusOutEvent(QFocusEvent* e) {
    if (!returns(e->reason())) _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    showFocusMark();
}

void TapButton::resizeEvent(QResizeEvent* e) {
    QAbstractButton::resizeEvent(e);
    if (_mark) _mark->setGeometry(rect());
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
