#include "view/shell/window_rules.h"

#include <cmath>

QSizeF WindowRules::contentSize(std::optional<double> storedWidth, std::optional<double> storedHeight,
                                const QSizeF& screen) {
    double w = storedWidth && std::isfinite(*storedWidth) ? *storedWidth : defaultWidth;
    double h = storedHeight && std::isfinite(*storedHeight) ? *storedHeight : defaultHeight;
    if (w < minStoredWidth) w = defaultWidth;
    if (h < minStoredHeight) h = defaultHeight;
    // The screen's whole logical pixels: under a scale factor its size is a fraction, which the window would
    // round up to a pixel past the screen's edge.
    if (screen.width() > 0 && w > std::floor(screen.width())) w = std::floor(screen.width());
    if (screen.height() > 0 && h > std::floor(screen.height())) h = std::floor(screen.height());
    return {w, h};
}
