#pragma once
// Icons the screens draw themselves (the icon font holds only a few glyphs): the power symbol, a chain link
// and a broken one, a plus in a circle and the hospital cross. Drawn at the given size in the given colour.
#include <QColor>
#include <QPixmap>
#include <QWidget>

enum class PaintedIconKind { power, link, linkOff, addCircle, hospitalCross };

class PaintedIcon : public QWidget {
    Q_OBJECT
public:
    PaintedIcon(PaintedIconKind kind, double size, QColor color, QWidget* parent = nullptr);

    PaintedIconKind kind() const { return _kind; }
    QColor color() const { return _color; }
    void setColor(QColor color);
    void setIconSize(double size);
    double iconSize() const { return _size; }
    QSize sizeHint() const override;

    // The icon into a square of side size at the painter's origin.
    static void paint(QPainter& p, PaintedIconKind kind, double size, QColor color);
    // The icon as a picture (menus); devicePixelRatio is taken into account by the caller.
    static QPixmap pixmap(PaintedIconKind kind, double size, QColor color, qreal dpr = 1.0);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PaintedIconKind _kind;
    double _size;
    QColor _color;
};
