/*
 * Paints a single font character centred in a fixed square widget. Size changes also refit the
 * widget, while colour changes only repaint it.
 */
#include "view/common/icon_glyph.h"

#include <cmath>

#include <QPainter>

IconGlyph::IconGlyph(char16_t codepoint, double size, QColor color, QWidget* parent)
    : QWidget(parent), _codepoint(codepoint), _size(size), _color(color) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

void IconGlyph::setIconSize(double size) {
    _size = size;
    setFixedSize(sizeHint());
    update();
}

void IconGlyph::setColor(QColor color) {
    _color = color;
    update();
}

QSize IconGlyph::sizeHint() const {
    // Rounded up so the box is not smaller than the fractional size: 24.3 gives a 25 pixel box
    // around a 24 pixel font.
    const int s = static_cast<int>(std::ceil(_size));
    return {s, s};
}

void IconGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(MaterialIcons::family());
    // The floor of 1 matters because QFont rejects a pixel size of zero or less.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(_size))));
    // Without merging, a missing glyph is not borrowed from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    p.setFont(f);
    p.setPen(_color);
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(_codepoint)));
}
