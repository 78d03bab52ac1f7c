#include "view/common/wrapping_label.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace {
constexpr QChar kBreak(0x200B);
constexpr int kFlags = Qt::TextWordWrap | Qt::TextExpandTabs;
}  // namespace

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void WrappingLabel::setFullText(const QString& text) {
    if (text == _full && !text.isEmpty()) return;
    _full = text;
    refit();
    updateGeometry();
}

QString WrappingLabel::breakingWords(const QString& text, const QFont& font, double lineWidth) {
    const QFontMetricsF fm(font);
    QString out;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype to = lines.toNextBoundary(); to != -1 && from < text.size(); from = to, to = lines.toNextBoundary()) {
        const QString unit = text.mid(from, to - from);
        if (fm.horizontalAdvance(unit.trimmed()) <= lineWidth) {
            out += unit;
            continue;
        }
        // Too wide for any line: it may break after each of its characters.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, unit);
        qsizetype g = 0;
        for (qsizetype next = graphemes.toNextBoundary(); next != -1 && g < unit.size(); g = next, next = graphemes.toNextBoundary()) {
            if (g > 0 && !unit.at(g).isSpace() && !unit.at(g - 1).isSpace()) out += kBreak;
            out += unit.mid(g, next - g);
        }
    }
    return out;
}

double WrappingLabel::lineWidthFor(int width) const {
    const QMargins m = contentsMargins();
    return std::max(1, width - m.left() - m.right() - 2 * margin());
}

QSize WrappingLabel::minimumSizeHint() const {
    // Any width a character fits in: a word too wide breaks.
    const QMargins m = contentsMargins();
    const int widest = QFontMetrics(font()).maxWidth();
    return {widest + m.left() + m.right() + 2 * margin(), QLabel::minimumSizeHint().height()};
}

int WrappingLabel::heightForWidth(int width) const {
    const QString shown = breakingWords(_full, font(), lineWidthFor(width));
    if (shown == text()) return QLabel::heightForWidth(width);
    // The height the label will take once it shows the text broken for that width.
    const QMargins m = contentsMargins();
    const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, int(lineWidthFor(width)), 1 << 20),
                                                      int(alignment()) | kFlags, shown);
    return r.height() + 2 * margin() + m.top() + m.bottom();
}

void WrappingLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    refit();
}

void WrappingLabel::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange) refit();
}

void WrappingLabel::refit() {
    // Until its layout gives it a width the label asks for its room as a QLabel with the whole text would.
    const QString shown =
        testAttribute(Qt::WA_Resized) ? breakingWords(_full, font(), lineWidthFor(width())) : _full;
    if (shown != text()) QLabel::setText(shown);
}
