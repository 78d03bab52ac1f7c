#include "view/shared/painted_icon.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

PaintedIcon::PaintedIcon(PaintedIconKind kind, double size, QColor color, QWidget* parent)
    : QWidget(parent), _kind(kind), _size(size), _color(color) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
}

void PaintedIcon::setColor(QColor color) {
    if (color == _color) return;
    _color = color;
    update();
}

void PaintedIcon::setIconSize(double size) {
    _size = size;
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    update();
}

QSize PaintedIcon::sizeHint() const { return QSize(int(std::ceil(_size)), int(std::ceil(_size))); }

void PaintedIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.translate((width() - _size) / 2, (height() - _size) / 2);
    paint(p, _kind, _size, _color);
}

QPixmap PaintedIcon::pixmap(PaintedIconKind kind, double size, QColor color, qreal dpr) {
    const int side = int(std::ceil(size * dpr));
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    paint(p, kind, size, color);
    return pm;
}

namespace {
// One link of a chain: a pill outline between x0 and x1 (fractions of the side), around the middle line.
void pill(QPainter& p, double s, double x0, double x1) {
    const double h = s * 0.36;
    p.drawRoundedRect(QRectF(s * x0, s * 0.5 - h / 2, s * (x1 - x0), h), h / 2, h / 2);
}
}  // namespace

void PaintedIcon::paint(QPainter& p, PaintedIconKind kind, double s, QColor color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case PaintedIconKind::power: {
        const QRectF ring(s * 0.2, s * 0.22, s * 0.6, s * 0.6);
        // An open ring with a bar through its gap at the top.
        p.drawArc(ring, 120 * 16, 300 * 16);
        p.drawLine(QPointF(s * 0.5, s * 0.12), QPointF(s * 0.5, s * 0.5));
        break;
    }
    case PaintedIconKind::link:
        pill(p, s, 0.06, 0.5);
        pill(p, s, 0.5, 0.94);
        p.drawLine(QPointF(s * 0.34, s * 0.5), QPointF(s * 0.66, s * 0.5));
        break;
    case PaintedIconKind::linkOff:
        pill(p, s, 0.04, 0.42);
        pill(p, s, 0.58, 0.96);
        p.drawLine(QPointF(s * 0.2, s * 0.12), QPointF(s * 0.8, s * 0.88));
        break;
    case PaintedIconKind::addCircle:
        p.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        p.drawLine(QPointF(s * 0.5, s * 0.3), QPointF(s * 0.5, s * 0.7));
        p.drawLine(QPointF(s * 0.3, s * 0.5), QPointF(s * 0.7, s * 0.5));
        break;
    case PaintedIconKind::hospitalCross: {
        // A rounded square with a cross cut out of it.
        QPainterPath square;
        square.addRoundedRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), s * 0.1, s * 0.1);
        // The arms overlap in the middle: winding fill keeps the middle part of the cross, so it is cut too.
        QPainterPath cross;
        cross.setFillRule(Qt::WindingFill);
        cross.addRect(QRectF(s * 0.42, s * 0.26, s * 0.16, s * 0.48));
        cross.addRect(QRectF(s * 0.26, s * 0.42, s * 0.48, s * 0.16));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(square.subtracted(cross.simplified()));
        break;
    }
    }
    p.restore();
}
