/*
 * Builds the labels, spacers, column layouts and shrinking buttons of the firmware pages. The
 * label helpers register their styling through SizeExtension::onRescale with the widget itself as
 * context, while gap fixes its height once.
 */
#include "view/firmware/firmware_page_parts.h"

#include "view/common/my_app_bar.h"
#include "view/theme/elevated_button.h"

namespace firmware_page_parts {

QLabel* label(const QString& text, TextStyle (*style)(), bool wrap, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(wrap);
    SizeExtension::onRescale(l, [l, style] { style().applyTo(l); });
    return l;
}

// Starts with empty text; worded then supplies it through a second rescale handler, beside the one
// for the style.
QLabel* label(QString (AppLocalizations::*text)() const, TextStyle (*style)(), bool wrap) {
    return worded(label(QString(), style, wrap), text);
}

QWidget* gap(double h) {
    auto* w = new QWidget;
    w->setFixedHeight(px(h));
    return w;
}

QWidget* scaledGap(double design) {
    auto* w = new QWidget;
    SizeExtension::onRescale(w, [w, design] { w->setFixedHeight(px(SizeExtension::wMax(design))); });
    return w;
}

QVBoxLayout* column(QWidget* w) {
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    return c;
}

ElevatedButton* shrinkingButton(ElevatedButton* b, const TextStyle& style, ShrinkToFitLabel** out) {
    auto* text = new ShrinkToFitLabel(b->text(), style, 1, b);
    text->setObjectName(QStringLiteral("buttonText"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label and this name both take the button's text before it is emptied below; after that
    // it could no longer supply them.
    b->setAccessibleName(b->text());  // the face is the label now
    b->setText(QString());
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(6, 0, 6, 0);
    l->addWidget(text);
    if (out) *out = text;
    return b;
}
}  // namespace firmware_page_parts
