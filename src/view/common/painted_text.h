#pragma once
// A widget that paints its own texts says what it paints and where: each run's text as drawn (shortened when
// it did not fit), its font, the rectangle it is drawn in and the drawing flags. The widget paints from the
// same list, so a measurement of the list is a measurement of the screen.
#include <QFont>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

struct PaintedTextRun {
    QString text;
    QFont font;
    QRectF box;  // in the widget's coordinates
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // A name the screen shortens on purpose where it has not the room (a device or sound-mode name).
    bool shortensOnPurpose = false;

    void draw(QPainter& p) const {
        p.setFont(font);
        p.drawText(box, flags, text);
    }
};

class PaintedText {
public:
    virtual ~PaintedText() = default;
    virtual QList<PaintedTextRun> paintedTexts() const = 0;
};
