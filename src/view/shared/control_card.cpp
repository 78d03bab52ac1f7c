/*
 * Paints the rounded plate behind a card, reading the colour afresh at each paint, and calls
 * restyle() after a change of scale.
 */
#include "view/shared/control_card.h"

#include <QPainter>

#include "state/theme/look.h"
#include "view/util/size_extension.h"

ControlCard::ControlCard(QWidget* parent) : QWidget(parent) {
    // Called through a lambda at signal time, so the subclass's override runs.
    connect(&sizeScaling(), &SizeScaling::changed, this, [this] { restyle(); });
}

QColor ControlCard::plateColor() { return look().myColorCardBackground(); }

void ControlCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look().myColorCardBackground());
    p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}
