/*
 * Turns a slider's state and theme into filled rectangles with a radius for each corner. Both
 * paint() methods ask the virtual thumbRect() or trackRects() for the geometry and hand it to
 * paintSliderRect(). The order of a track's list is the painting order, so a later rectangle
 * covers an earlier one. Thumb and tracks blend their theme colours by the enable value through
 * lerpColor().
 */
#include "view/common/slider_shapes.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "view/common/slider_theme_data.h"

void paintSliderRect(QPainter& p, const SliderPaintRect& r) {
    // A track part shrinks to no width when the thumb stands at its end, and the width turns
    // negative when the thumb lies beyond it; neither is drawn.
    if (r.rect.width() <= 0 || r.rect.height() <= 0 || r.color.alpha() == 0) return;
    const QRectF& q = r.rect;
    // No radius exceeds half the shorter side, so opposite arcs cannot overlap: radius 2 on a part
    // 1 wide and 4 high becomes 0.5.
    const double maxR = std::min(q.width(), q.height()) / 2;
    const double tl = std::min(r.topLeft, maxR), tr = std::min(r.topRight, maxR);
    const double br = std::min(r.bottomRight, maxR), bl = std::min(r.bottomLeft, maxR);
    QPainterPath path;
    // The outline runs clockwise from the top edge. arcTo counts angles counter-clockwise from
    // three o'clock, hence the sweeps of -90; each arc starts where the line before it ended. A
    // corner of radius 0 is the plain meeting of two lines.
    path.moveTo(q.left() + tl, q.top());
    path.lineTo(q.right() - tr, q.top());
    if (tr > 0) path.arcTo(QRectF(q.right() - 2 * tr, q.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(q.right(), q.bottom() - br);
    if (br > 0) path.arcTo(QRectF(q.right() - 2 * br, q.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(q.left() + bl, q.bottom());
    if (bl > 0) path.arcTo(QRectF(q.left(), q.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(q.left(), q.top() + tl);
    if (tl > 0) path.arcTo(QRectF(q.left(), q.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    p.fillPath(path, r.color);
}

void SliderThumbShape::paint(QPainter& p, const QPointF& center, double enable, const SliderThemeData& theme) const {
    paintSliderRect(p, thumbRect(center, enable, theme));
}

SliderPaintRect SquareSliderThumbShape::thumbRect(const QPointF& center, double enable,
                                                  const SliderThemeData& theme) const {
    SliderPaintRect r;
    // Centred on (100, 20), the 6 by 25 thumb spans x 97 to 103 and y 7.5 to 32.5.
    r.rect = QRectF(center.x() - _width / 2, center.y() - _height / 2, _width, _height);
    r.topLeft = r.topRight = r.bottomRight = r.bottomLeft = cornerRadius;
    r.color = lerpColor(theme.disabledThumbColor, theme.thumbColor, enable);
    return r;
}

QRectF SliderTrackShape::preferredRect(const QSizeF& box, const QPointF& offset, double trackHeight) {
    // A box 40 high at offset y 10 with a track of 2 gives a top of 10 + 19 = 29.
    const double top = offset.y() + (box.height() - trackHeight) / 2;
    return QRectF(offset.x(), top, box.width(), trackHeight);
}

void SliderTrackShape::paint(QPainter& p, const SliderTrackInput& in, const SliderThemeData& theme) const {
    for (const auto& r : trackRects(in, theme)) paintSliderRect(p, r);
}

// The secondary-value segment between the thumb and the secondary offset, when that lies ahead of the thumb.
static void appendSecondarySegment(std::vector<SliderPaintRect>& out, const SliderTrackInput& in,
                                   const SliderThemeData& theme, const QRectF& R, double x, double radius) {
    if (!in.secondaryOffset) return;
    const bool ltr = !in.rightToLeft;
    const double sx = in.secondaryOffset->x();
    // Ahead means right of the thumb for left-to-right and left of it otherwise; an offset equal
    // to the thumb adds nothing.
    if (!(ltr ? sx > x : sx < x)) return;
    SliderPaintRect s;
    s.rect = QRectF(QPointF(std::min(x, sx), R.top()), QPointF(std::max(x, sx), R.bottom()));
    // Only the far end is rounded; the end at the thumb stays square to join the track there.
    if (ltr) s.topRight = s.bottomRight = radius;
    else s.topLeft = s.bottomLeft = radius;
    s.color = lerpColor(theme.disabledSecondaryActiveTrackColor, theme.secondaryActiveTrackColor, in.enable);
    out.push_back(s);
}

std::vector<SliderPaintRect> CustomTrackShape::trackRects(const SliderTrackInput& in,
                                                          const SliderThemeData& theme) const {
    // A theme without a track height, or with none above 0, has no track at all, so the height can
    // be read freely below.
    if (!theme.trackHeight || *theme.trackHeight <= 0) return {};
    const QRectF R = preferredRect(in.box.size(), in.offset, *theme.trackHeight);
    const double h = R.height();
    const double x = in.thumbCenter.x();
    const QColor active = lerpColor(theme.disabledActiveTrackColor, theme.activeTrackColor, in.enable);
    const QColor inactive = lerpColor(theme.disabledInactiveTrackColor, theme.inactiveTrackColor, in.enable);
    const bool ltr = !in.rightToLeft;
    // Each radius is half the height of its part: for a track of 2 the plain part gets 1 and the
    // active part, 4 high, gets 2.
    const double r = h / 2, ra = (h + 2) / 2;

    std::vector<SliderPaintRect> out;
    // Left of the thumb: the active part for left-to-right text (two pixels taller).
    SliderPaintRect left;
    left.rect = QRectF(QPointF(R.left(), ltr ? R.top() - 1 : R.top()), QPointF(x, ltr ? R.bottom() + 1 : R.bottom()));
    left.topLeft = left.bottomLeft = ltr ? ra : r;
    left.color = ltr ? active : inactive;
    // Right of the thumb.
    SliderPaintRect right;
    // Mirror of the left part: in right-to-left this side is the active, taller one. The two parts
    // meet at the thumb's x, where their corners keep radius 0.
    right.rect = QRectF(QPointF(x, ltr ? R.top() : R.top() - 1), QPointF(R.right(), ltr ? R.bottom() : R.bottom() + 1));
    right.topRight = right.bottomRight = ltr ? r : ra;
    right.color = ltr ? inactive : active;
    out.push_back(left);
    out.push_back(right);

    appendSecondarySegment(out, in, theme, R, x, r);
    return out;
}

std::vector<SliderPaintRect> CustomCenterTrackShape::trackRects(const SliderTrackInput& in,
                                                                const SliderThemeData& theme) const {
    if (!theme.trackHeight || *theme.trackHeight <= 0) return {};
    const QRectF R = preferredRect(in.box.size(), in.offset, *theme.trackHeight);
    const double h = R.height();
    const double xc = (R.left() + R.right()) / 2;
    const double x = in.thumbCenter.x();
    const QColor active = lerpColor(theme.disabledActiveTrackColor, theme.activeTrackColor, in.enable);
    const QColor inactive = lerpColor(theme.disabledInactiveTrackColor, theme.inactiveTrackColor, in.enable);
    const bool ltr = !in.rightToLeft;

    std::vector<SliderPaintRect> out;
    SliderPaintRect base;
    base.rect = R;
    base.topRight = base.bottomRight = h / 2;
    base.color = ltr ? inactive : active;
    out.push_back(base);

    SliderPaintRect segment;
    // The ends are ordered by min and max because the thumb may stand on either side: on a track
    // from 0 to 200, a thumb at 60 gives 60 to 100 and one at 150 gives 100 to 150. At the centre
    // the width is 0 and nothing is painted.
    segment.rect = QRectF(QPointF(std::min(xc, x), R.top() - 1), QPointF(std::max(xc, x), R.bottom() + 1));
    segment.topLeft = segment.bottomLeft = (h + 2) / 2;
    segment.color = ltr ? active : inactive;
    out.push_back(segment);

    SliderPaintRect mark;
    // Two pixels wide and six beyond the track each way, so 14 high on a track of 2. It follows
    // the segment in the list to stay visible over it.
    mark.rect = QRectF(QPointF(xc - 1, R.top() - 6), QPointF(xc + 1, R.bottom() + 6));
    mark.topLeft = mark.bottomLeft = (h + 2) / 2;
    mark.color = _centerMarkColor;
    out.push_back(mark);

    // This segment starts from the thumb, not from the centre.
    appendSecondarySegment(out, in, theme, R, x, h / 2);
    return out;
}
