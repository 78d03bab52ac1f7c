#pragma once
// A colour as alpha, red, green and blue components, each a double from 0 to 1; stored and sent as one
// 32-bit ARGB integer.
#include <cstdint>

#include <QColor>
#include <QString>

struct CorvaneColor {
    double alpha = 1.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    // Components from the four 8-bit channels of v, each divided by 255.
    static CorvaneColor fromArgb(uint32_t v);
    // (round(a*255) & 0xFF) << 24 | ... per channel; round takes a half away from zero.
    uint32_t toArgb() const;
    QColor toQColor() const;
    static CorvaneColor fromQColor(const QColor& c);
    // "Color(0xff000000)".
    QString toString() const;

    bool operator==(const CorvaneColor& o) const;
};
