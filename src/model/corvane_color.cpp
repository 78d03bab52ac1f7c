/*
 * Converts a colour between double components, a packed ARGB integer, QColor and text; toString
 * goes through toArgb, so it shows the rounded 8-bit channels.
 */
#include "model/corvane_color.h"

#include <cmath>

namespace {
// A component of 0.5 gives 127.5, which becomes 128 (0x80).
uint32_t channel(double component) {
    // std::round rounds halves away from zero; the mask keeps out-of-range components in 8 bits.
    return static_cast<uint32_t>(static_cast<int64_t>(std::round(component * 255.0)) & 0xFF);
}
}  // namespace

CorvaneColor CorvaneColor::fromArgb(uint32_t v) {
    return {((v >> 24) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

uint32_t CorvaneColor::toArgb() const {
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

QColor CorvaneColor::toQColor() const {
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(alpha));
}

CorvaneColor CorvaneColor::fromQColor(const QColor& c) {
    return {c.alphaF(), c.redF(), c.greenF(), c.blueF()};
}

QString CorvaneColor::toString() const {
    return QStringLiteral("Color(0x%1)").arg(toArgb(), 8, 16, QLatin1Char('0'));
}

// The doubles are compared exactly, so two colours with the same toArgb value can still be
// unequal, for example red 0.5 and red 128/255.
bool CorvaneColor::operator==(const CorvaneColor& o) const {
    return alpha == o.alpha && red == o.red && green == o.green && blue == o.blue;
}
