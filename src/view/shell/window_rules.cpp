#include "view/shell/window_rules.h"

#include <cmath>

QSizeF WindowRules::contentSize(std::optional<double> storedWidth, std::optional<double> storedHeight,
                                const QSizeF& screen) {
    double w = storedWidth && std::isfinite(*storedWidth) ? *storedWidth : defaultWidth;
    double h = storedHeight && std::isfinite(*storedHeight) ? *storedHeight : defaultHeight;
    if (w < minStoredWidth) w = defaultWidth;
    if (h < minStoredHeight) h = defaultHeight;
    if (screen.width() > 0 && w > screen.width()) w = screen.width();
    if (screen.height() > 0 && h > screen.height()) h = screen.height();
    return {w, h};
}
