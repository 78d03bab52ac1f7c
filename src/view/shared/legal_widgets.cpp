/*
 * Builds the widgets that the text-heavy pages share. The title stores its text but no font size:
 * each paint works the size out again from the widget's current box, so a resize or a new text
 * leaves no stale value behind. The two helper functions return Qt widgets that belong to the
 * given parent, or to the caller without one.
 */
#include "view/shared/legal_widgets.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include "l10n/app_localizations.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/util/size_extension.h"

namespace {
constexpr int twoLines = 2;
int textFlags() { return Qt::AlignCenter | Qt::TextWordWrap; }
}  // namespace

ScreenTitle::ScreenTitle(QString text, QWidget* parent) : QWidget(parent), _text(std::move(text)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The callable gives the first text and is moved into the member only afterwards. A title made
// from a plain string leaves that member empty, which is how changeEvent knows to keep its text.
ScreenTitle::ScreenTitle(LocalizedText text, QWidget* parent)
    : ScreenTitle(text(AppLocalizations::of()), parent) {
    _localized = std::move(text);
}

void ScreenTitle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && _localized) setText(_localized(AppLocalizations::of()));
    QWidget::changeEvent(event);
}

void ScreenTitle::setText(const QString& text) {
    _text = text;
    update();
}

double ScreenTitle::fittedSize() const {
    const TextStyle style = MyTextStyles::displayScreenTitle();
    double size = style.fontSize;
    // Before a layout has run the widget may have no size; 1 by 1 keeps the box valid.
    const QRectF box(0, 0, std::max(1, width()), std::max(1, height()));
    while (size > minimumSize) {
        const QFontMetricsF m(style.withSize(size).font());
        const QRectF need = m.boundingRect(box, textFlags(), _text);
        // Three lines give about 3 and fail the test; the 0.01 absorbs rounding when exactly two
        // lines fit.
        const double lines = need.height() / m.lineSpacing();
        if (need.height() <= box.height() && need.width() <= box.width() && lines <= twoLines + 0.01) break;
        size -= 1;
    }
    // A fractional start can step past the limit: 8.5 becomes 7.5, which is lifted back to 8.
    return std::max(size, minimumSize);
}

QList<PaintedTextRun> ScreenTitle::paintedTexts() const {
    const TextStyle style = MyTextStyles::displayScreenTitle();
    return {{_text, style.withSize(fittedSize()).font(), rect(), textFlags(), false, style.color}};
}

void ScreenTitle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}

CentredColumn::CentredColumn(QWidget* child, std::function<double()> maxWidth, QWidget* parent)
    : QWidget(parent), _child(child) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(child, 1);
    row->addStretch(0);
    SizeExtension::onRescale(this, [child, maxWidth = std::move(maxWidth)] {
        // Kept at 1 or more, so a very small scaled width cannot squeeze the child away.
        child->setMaximumWidth(std::max(1, int(std::lround(maxWidth()))));
    });
}

QScrollArea* plainScrollArea(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so with the horizontal bar off its text can wrap
    // instead of running out of reach.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(area);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->setAttribute(Qt::WA_TranslucentBackground);
    area->setWidget(content);
    ScrollAreaLook::apply(area);
    return area;
}

QLabel* plainTextLabel(const QString& text, const TextStyle& style, bool wrap, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Without this Qt guesses the format, and text that looks like markup would be interpreted
    // instead of shown.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    style.applyTo(l);
    l->setText(text);
    return l;
}
