#include "view/common/elided_label.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetricsF>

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

// What the label keeps beside its text inside the contents rectangle: its margin on both sides and its indent
// on the side it is aligned to (QLabel's own rule: a negative indent is half an "x" on a framed label).
int ElidedLabel::horizontalInset() const {
    int indent = this->indent();
    if (indent < 0) indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const bool indented = alignment() & (Qt::AlignLeft | Qt::AlignRight);
    return 2 * margin() + (indented ? indent : 0);
}

QSize ElidedLabel::sizeHint() const {
    const QSize s = QLabel::sizeHint();
    const QMargins m = contentsMargins();
    const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(_full)));
    return {text + m.left() + m.right() + horizontalInset(), s.height()};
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
    // Measured in the fractional advances the text is drawn with. The toolkit's shortening measures the
    // ellipsis apart from the text before it and may end up to two pixels past the room: shortened again by
    // what it ran past until it fits.
    const QFontMetricsF fm(font());
    const double room = std::max(0, contentsRect().width() - horizontalInset());
    QString shown = fm.elidedText(_full, Qt::ElideRight, room);
    double asked = room;
    for (int i = 0; i < 8 && asked > 0; ++i) {
        const double over = fm.horizontalAdvance(shown) - room;
        if (over <= 0) break;
        asked -= std::max(over, 1.0);
        shown = fm.elidedText(_full, Qt::ElideRight, std::max(0.0, asked));
    }
    if (shown != text()) QLabel::setText(shown);
}
