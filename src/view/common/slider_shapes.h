#pragma once
// Thumb and track shapes of the sliders. The geometry is pure (rectangles with their corner radii) so it
// can be checked without painting; paint() draws exactly those rectangles.
#include <optional>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;
struct SliderThemeData;

// A rectangle with its four corner radii (top-left, top-right, bottom-right, bottom-left) and its colour.
struct SliderPaintRect {
    QRectF rect;
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    QColor color;
};

void paintSliderRect(QPainter& p, const SliderPaintRect& r);

class SliderThumbShape {
public:
    virtual ~SliderThumbShape() = default;
    virtual QSizeF preferredSize() const = 0;
    // The filled thumb centred on center; enable is the enable animation (0 disabled, 1 enabled).
    virtual SliderPaintRect thumbRect(const QPointF& center, double enable, const SliderThemeData& theme) const = 0;
    void paint(QPainter& p, const QPointF& center, double enable, const SliderThemeData& theme) const;
};

// Flat rectangular thumb, 6 by 25, corner radius 3.
class SquareSliderThumbShape : public SliderThumbShape {
public:
    SquareSliderThumbShape() = default;
    QSizeF preferredSize() const override { return {_width, _height}; }
    SliderPaintRect thumbRect(const QPointF& center, double enable, const SliderThemeData& theme) const override;

    static constexpr double cornerRadius = 3;

protected:
    SquareSliderThumbShape(double width, double height) : _width(width), _height(height) {}

private:
    double _width = 6;
    double _height = 25;
};

// The phone layout's thumb, 4 by 16, same corner radius.
class PhoneSquareSliderThumbShape : public SquareSliderThumbShape {
public:
    PhoneSquareSliderThumbShape() : SquareSliderThumbShape(4, 16) {}
};

struct SliderTrackInput {
    QRectF box;                  // the slider's box
    QPointF offset;              // its paint offset
    QPointF thumbCenter;
    double enable = 1;           // enable animation
    bool rightToLeft = false;
    std::optional<QPointF> secondaryOffset;  // position of a secondary value, if any
};

class SliderTrackShape {
public:
    virtual ~SliderTrackShape() = default;
    // Starts at the offset's x, as wide as the box, trackHeight high, centred vertically in the box.
    static QRectF preferredRect(const QSizeF& box, const QPointF& offset, double trackHeight);
    // The rectangles painted for a track, bottom first.
    virtual std::vector<SliderPaintRect> trackRects(const SliderTrackInput& in, const SliderThemeData& theme) const = 0;
    void paint(QPainter& p, const SliderTrackInput& in, const SliderThemeData& theme) const;
};

// The toolkit's rounded track (active part up to the thumb two pixels taller, ends rounded) on the
// full-width rectangle.
class CustomTrackShape : public SliderTrackShape {
public:
    std::vector<SliderPaintRect> trackRects(const SliderTrackInput& in, const SliderThemeData& theme) const override;
};

// A track that grows from its centre towards the thumb, with a mark at the centre.
class CustomCenterTrackShape : public SliderTrackShape {
public:
    CustomCenterTrackShape() : _centerMarkColor(QColor::fromRgba(0xE6FFFFFF)) {}
    std::vector<SliderPaintRect> trackRects(const SliderTrackInput& in, const SliderThemeData& theme) const override;
    QColor centerMarkColor() const { return _centerMarkColor; }

private:
    QColor _centerMarkColor;
};
