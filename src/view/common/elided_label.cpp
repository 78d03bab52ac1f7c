#include "view/common/elided_label.h"

#include <algorithm>

#include <QEvent>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Marks a text shortened on purpose.
    setProperty("clipsText", true);
}

void ElidedLabel::setFullText(const QString& text) {
    if (text == _full && !_full.isEmpty()) return;
    _full = text;
    refit();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
    const QSize s = QLabel::sizeHint();
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(_full) + m.left() + m.right() + 2 * margin(), s.height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    refit();
}

void ElidedLabel::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange) refit();
}

void ElidedLabel::refit() {
    const QString shown = fontMetrics().elidedText(_full, Qt::ElideRight, std::max(0, contentsRect().width()));
    if (shown != text()) QLabel::setText(shown);
}
