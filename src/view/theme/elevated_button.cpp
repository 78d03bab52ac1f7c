#include "view/theme/elevated_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

ElevatedButton::ElevatedButton(ButtonStyle style, QWidget* parent) : QPushButton(parent), _style(std::move(style)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ElevatedButton::setButtonStyle(const ButtonStyle& style) {
    if (style == _style) return;
    _style = style;
    update();
}

void ElevatedButton::setTextStyle(const TextStyle& style) {
    // A style names no family: an equal style after a theme change still takes the new theme's face.
    if (style == _textStyle && testAttribute(Qt::WA_SetFont) && font() == style.font()) return;
    _textStyle = style;
    setFont(style.font());
    updateGeometry();
    update();
}

void ElevatedButton::setFaceImage(const QPixmap& image, bool cover) {
    if (image.cacheKey() == _face.cacheKey() && cover == _faceCover) return;
    if (image.isNull() && _face.isNull() && cover == _faceCover) return;
    _face = image;
    _faceCover = cover;
    update();
}

QSize ElevatedButton::sizeHint() const {
    const QFontMetrics fm(font());
    QSize s(fm.horizontalAdvance(text()), fm.height());
    if (!icon().isNull()) s = s.expandedTo(iconSize());
    s += QSize(_style.padding.left() + _style.padding.right(), _style.padding.top() + _style.padding.bottom());
    return s.expandedTo(_style.minimumSize);
}

void ElevatedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    QRectF r = QRectF(rect()).adjusted(_style.borderWidth / 2, _style.borderWidth / 2, -_style.borderWidth / 2,
                                       -_style.borderWidth / 2);
    QPainterPath shape;
    if (_style.circle) shape.addEllipse(r);
    else shape.addRoundedRect(r, _style.cornerRadius, _style.cornerRadius);

    QColor bg = enabled ? _style.background : _style.disabledBackground.value_or(_style.background);
    if (enabled && isDown()) bg = bg.lighter(130);
    p.fillPath(shape, bg);
    if (!_face.isNull()) {
        p.save();
        p.setClipPath(shape);
        if (_faceCover) {
            const QSize scaled = _face.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            p.drawPixmap(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), _face);
        } else {
            p.drawPixmap(rect(), _face);
        }
        p.restore();
    }
    if (_style.borderWidth > 0) {
        p.setPen(QPen(_style.borderColor, _style.borderWidth));
        p.drawPath(shape);
    }

    QColor fg = _textStyle ? _textStyle->color : _style.foreground.value_or(palette().color(QPalette::ButtonText));
    if (_style.foreground && enabled) fg = *_style.foreground;
    if (!enabled && _style.disabledForeground) fg = *_style.disabledForeground;
    const QRect content = rect().marginsRemoved(_style.padding);
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const QRect ir(content.center() - QPoint(is.width() / 2, is.height() / 2), is);
        icon().paint(&p, ir, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    }
    if (!text().isEmpty()) {
        p.setPen(fg);
        p.setFont(font());
        const QString t = _textStyle ? _textStyle->elided(text(), content.width()) : text();
        p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, t);
    }
}
