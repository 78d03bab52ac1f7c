/*
 * Edits one colour, held as hue, saturation and value, through a square area, a hue slider and a
 * hexadecimal field. A press chooses which area the drag belongs to, and pick turns each pointer
 * position into new components. Typed text goes through hexEdited and setColor instead. Both ways
 * refresh the field and the painting, and emit colorChanged only if the resulting RGB colour
 * differs.
 */
#include "view/diagnostic/color_picker.h"

#include <algorithm>

#include <QLinearGradient>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {
constexpr int gap = 12;
constexpr int hexHeight = 32;
}

ColorPicker::ColorPicker(QColor color, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ColorPicker"));
    // From top to bottom: 300 + 12 + 24 + 12 + 32 = 380 px high.
    setFixedSize(pickerWidth, pickerWidth + gap + hueHeight + gap + hexHeight);
    _hex = new QLineEdit(this);
    _hex->setObjectName(QStringLiteral("hexField"));
    _hex->setGeometry(0, pickerWidth + gap + hueHeight + gap, pickerWidth, hexHeight);
    // Short entries also match, so editingFinished can arrive with fewer than six digits;
    // hexEdited deals with those.
    _hex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), _hex));
    _hex->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent; border: none; "
                                       "border-bottom: 1px solid rgba(255,255,255,0.6); font-weight: bold; }"));
    connect(_hex, &QLineEdit::editingFinished, this, [this] { hexEdited(); });
    setColor(color);
}

QRect ColorPicker::areaRect() const { return {0, 0, pickerWidth, pickerWidth}; }
QRect ColorPicker::hueRect() const { return {0, pickerWidth + gap, pickerWidth, hueHeight}; }

QColor ColorPicker::color() const { return QColor::fromHsvF(float(_hue), float(_sat), float(_val)); }

void ColorPicker::setColor(const QColor& c) {
    const QColor hsv = c.toHsv();
    _sat = hsv.hsvSaturationF();
    _val = hsv.valueF();
    // A grey has no hue of its own: keep the slider where it is.
    if (hsv.hsvHueF() >= 0) _hue = hsv.hsvHueF();
    showHex();
    update();
}

// Drops the leading # and writes capitals, so #ff8000 appears as FF8000.
void ColorPicker::showHex() { _hex->setText(color().name(QColor::HexRgb).mid(1).toUpper()); }

// Accepts six digits with or without #. Anything shorter restores the current colour's text.
void ColorPicker::hexEdited() {
    QString text = _hex->text();
    if (text.startsWith(QLatin1Char('#'))) text.remove(0, 1);
    if (text.size() != 6) {
        showHex();
        return;
    }
    const QColor c(QStringLiteral("#") + text);
    // editingFinished also comes when the field merely loses focus, so an unchanged colour must
    // not be reported.
    if (!c.isValid() || c.rgb() == color().rgb()) {
        showHex();
        return;
    }
    setColor(c);
    report();
}

void ColorPicker::report() { Q_EMIT colorChanged(color()); }

void ColorPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Two layers make the area: white to the full hue from left to right, then clear to black from
    // top to bottom. For red, the centre is (1, 0.5, 0.5) darkened by half, which is saturation
    // 0.5 and value 0.5.
    const QRect area = areaRect();
    QLinearGradient sat(area.topLeft(), area.topRight());
    sat.setColorAt(0, Qt::white);
    sat.setColorAt(1, QColor::fromHsvF(float(_hue), 1, 1));
    p.fillRect(area, sat);
    QLinearGradient val(area.topLeft(), area.bottomLeft());
    val.setColorAt(0, QColor(0, 0, 0, 0));
    val.setColorAt(1, Qt::black);
    p.fillRect(area, val);
    // Value grows upwards while y grows downwards, hence 1 - _val. Saturation 0.25 and value 0.75
    // put the mark at (75, 75).
    const QPointF mark(area.left() + _sat * area.width(), area.top() + (1 - _val) * area.height());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(_val > 0.5 ? Qt::black : Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(mark, 7, 7);

    const QRect hue = hueRect();
    QLinearGradient hues(hue.topLeft(), hue.topRight());
    // Seven stops, 60 degrees apart; i % 6 turns the last one back to hue 0, so the bar ends in
    // the red it began with.
    for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6.0f, 1, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    p.drawRoundedRect(QRectF(hue).adjusted(0, 6, 0, -6), 6, 6);
    const double x = hue.left() + _hue * hue.width();
    p.setBrush(QColor::fromHsvF(float(_hue), 1, 1));
    p.setPen(QPen(Qt::white, 2));
    // The knob's centre stays between 10 and 289 so that the circle is not cut off at the ends.
    // Only the drawing is limited, not the hue.
    p.drawEllipse(QPointF(std::clamp(x, 10.0, double(hue.right() - 10)), hue.center().y()), 10, 10);
}

void ColorPicker::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // The area pressed first keeps the drag until release, even when the pointer leaves it. A
    // press in a gap starts none.
    if (areaRect().contains(at)) _drag = Drag::area;
    else if (hueRect().contains(at)) _drag = Drag::hue;
    else return;
    pick(at);
}

void ColorPicker::mouseMoveEvent(QMouseEvent* e) {
    if (_drag != Drag::none) pick(e->position().toPoint());
}

void ColorPicker::mouseReleaseEvent(QMouseEvent*) { _drag = Drag::none; }

// Positions outside the area are clamped to its edge. Call it only during a drag, since whatever
// is not the square area is treated as the hue slider.
void ColorPicker::pick(const QPoint& at) {
    // Compared as RGB, because moving the hue of a grey changes the slider but not the colour, and
    // then nothing is reported.
    const QRgb before = color().rgb();
    if (_drag == Drag::area) {
        const QRect a = areaRect();
        _sat = std::clamp(double(at.x() - a.left()) / a.width(), 0.0, 1.0);
        _val = 1.0 - std::clamp(double(at.y() - a.top()) / a.height(), 0.0, 1.0);
    } else {
        const QRect h = hueRect();
        // Stays just below 1, which would be the same red as 0.
        _hue = std::clamp(double(at.x() - h.left()) / h.width(), 0.0, 0.9999);
    }
    showHex();
    update();
    // Every move of a drag reports (the lamp follows the finger).
    if (color().rgb() != before) report();
}
