/*
 * Builds the slider themes in layers: toolkitDefaults() fills every field, and the equaliser and
 * application themes start from it and replace what differs. A field they do not set therefore
 * keeps the toolkit's value. lerpColor() is the blend the shapes use between a disabled and an
 * enabled colour.
 */
#include "view/common/slider_theme_data.h"

#include <cmath>

#include "view/common/slider_shapes.h"

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    // Rounded to the nearest whole value: alpha 31 to 61 at t = 0.5 gives 46. The clamp keeps a t
    // outside 0 to 1 from leaving the channel's range.
    auto ch = [t](int x, int y) { return std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()), ch(a.alpha(), b.alpha()));
}

SliderThemeData SliderThemeData::toolkitDefaults() {
    SliderThemeData t;
    t.trackHeight = 4;
    t.activeTrackColor = QColor::fromRgba(0xFFFFFFFF);
    // The top byte is the alpha, here 61 of 255; fromRgba keeps it, where QColor's constructor
    // from a QRgb would ignore it.
    t.inactiveTrackColor = QColor::fromRgba(0x3DFFFFFF);
    t.secondaryActiveTrackColor = QColor::fromRgba(0x8AFFFFFF);
    t.disabledActiveTrackColor = QColor::fromRgba(0x52000000);
    t.disabledInactiveTrackColor = QColor::fromRgba(0x1F000000);
    t.disabledSecondaryActiveTrackColor = QColor::fromRgba(0x1F000000);
    t.activeTickMarkColor = QColor::fromRgba(0x8AFFFFFF);
    t.inactiveTickMarkColor = QColor::fromRgba(0x8AFFFFFF);
    t.thumbColor = QColor::fromRgba(0xFFFFFFFF);
    t.disabledThumbColor = QColor::fromRgba(0xFF9E9E9E);
    t.overlayColor = QColor::fromRgba(0x1FFFFFFF);
    t.thumbShape = std::make_shared<SquareSliderThumbShape>();
    t.trackShape = std::make_shared<CustomTrackShape>();
    return t;
}

static SliderThemeData eqTheme(const QColor& color, std::shared_ptr<const SliderThumbShape> thumb) {
    SliderThemeData t = SliderThemeData::toolkitDefaults();
    t.trackHeight = 2;
    t.activeTrackColor = color;
    // The remainder is invisible while enabled; the disabled colour is still the toolkit's faint
    // black, so it fades in as the slider is disabled.
    t.inactiveTrackColor = Qt::transparent;
    // Same colour as when enabled: disabling shows on the thumb, not on the active part.
    t.disabledActiveTrackColor = color;
    t.activeTickMarkColor = Qt::transparent;
    t.inactiveTickMarkColor = Qt::transparent;
    t.thumbColor = QColor::fromRgba(0xFFFFFFFF);
    t.disabledThumbColor = QColor::fromRgba(0xFF6E6E6E);
    t.thumbShape = std::move(thumb);
    t.trackShape = std::make_shared<CustomTrackShape>();
    return t;
}

SliderThemeData tabletEqSliderThemeData(const QColor& color) {
    return eqTheme(color, std::make_shared<SquareSliderThumbShape>());
}

SliderThemeData phoneEqSliderThemeData(const QColor& color) {
    return eqTheme(color, std::make_shared<PhoneSquareSliderThumbShape>());
}

SliderThemeData appSliderThemeData(const QColor& primary, bool centreTrack) {
    SliderThemeData t = SliderThemeData::toolkitDefaults();
    t.trackHeight = 2;
    t.activeTrackColor = primary;
    t.inactiveTrackColor = QColor::fromRgba(0x80FFFFFF);
    t.disabledActiveTrackColor = QColor::fromRgba(0xFF3F3F3F);
    t.activeTickMarkColor = Qt::transparent;
    t.inactiveTickMarkColor = Qt::transparent;
    t.thumbColor = QColor::fromRgba(0xFFFFFFFF);
    t.overlayColor = QColor::fromRgba(0x50FF9800);
    t.thumbShape = std::make_shared<SquareSliderThumbShape>();
    // Only the shape differs; both tracks read the same colours and height.
    if (centreTrack) t.trackShape = std::make_shared<CustomCenterTrackShape>();
    else t.trackShape = std::make_shared<CustomTrackShape>();
    return t;
}
