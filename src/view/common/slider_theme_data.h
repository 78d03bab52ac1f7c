#pragma once
// Slider look: colours, track height and the thumb and track shapes. Unset colours take the toolkit's
// defaults (below); the equaliser themes and the application theme set the values they need.
#include <memory>
#include <optional>

#include <QColor>

class SliderThumbShape;
class SliderTrackShape;

// Linear blend of each ARGB channel from a (t = 0) to b (t = 1).
QColor lerpColor(const QColor& a, const QColor& b, double t);

struct SliderThemeData {
    std::optional<double> trackHeight;
    QColor activeTrackColor;
    QColor inactiveTrackColor;
    QColor secondaryActiveTrackColor;
    QColor disabledActiveTrackColor;
    QColor disabledInactiveTrackColor;
    QColor disabledSecondaryActiveTrackColor;
    QColor activeTickMarkColor;
    QColor inactiveTickMarkColor;
    QColor thumbColor;
    QColor disabledThumbColor;
    QColor overlayColor;
    std::shared_ptr<const SliderThumbShape> thumbShape;
    std::shared_ptr<const SliderTrackShape> trackShape;

    // The toolkit's defaults for a light colour scheme whose primary colour is white (the application's
    // scheme): thumb shape SquareSliderThumbShape, track shape CustomTrackShape.
    static SliderThemeData toolkitDefaults();
};

// The equaliser sliders, desktop (6 by 25 thumb) and phone (4 by 16 thumb); called with myColorPrimary.
SliderThemeData tabletEqSliderThemeData(const QColor& color);
SliderThemeData phoneEqSliderThemeData(const QColor& color);

// The application's slider theme (track height 2, primary active track, half-white inactive track, orange
// halo), which every other slider uses; with centreTrack the track shape is a new CustomCenterTrackShape.
SliderThemeData appSliderThemeData(const QColor& primary, bool centreTrack = false);
