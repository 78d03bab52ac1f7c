#pragma once
// A widget that paints its own texts says what it paints and where: each run's text as drawn (shortened when
// it did not fit), its font, the rectangle it is drawn in and the drawing flags. The widget paints from the
// same list, so a measurement of the list is a measurement of the screen.
#include <utility>

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

struct PaintedTextRun {
    PaintedTextRun(QString text, QFont font, QRectF box, int flags, bool shortensOnPurpose = false, QColor color = {})
        : text(std::move(text)), font(std::move(font)), box(box), flags(flags), shortensOnPurpose(shortensOnPurpose),
          color(color) {}

    QString text;
    QFont font;
    QRectF box;  // in the widget's coordinates
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // A name the screen shortens on purpose where it has not the room (a device or sound-mode name).
    bool shortensOnPurpose = false;
    QColor color;  // the painter's pen when not given

    void draw(QPainter& p) const {
        p.setFont(font);
        if (color.isValid()) p.setPen(color);
        p.drawText(box, flags, text);
    }
};

class PaintedText {
public:
    virtual ~PaintedText() = default;
    virtual QList<PaintedTextRun> paintedTexts() const = 0;
};
