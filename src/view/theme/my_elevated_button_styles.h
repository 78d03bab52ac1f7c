#pragma once
// Styles of raised buttons. Every style has a minimum size of zero and no padding, so the surrounding box
// decides the button's size. Corner radii are logical pixels, not scaled.
#include <optional>

#include <QColor>
#include <QMargins>
#include <QSize>

struct ButtonStyle {
    QColor background;
    std::optional<QColor> foreground;          // text and icons; the content's own colour when absent
    std::optional<QColor> disabledBackground;  // the background when absent
    std::optional<QColor> disabledForeground;
    double cornerRadius = 5;
    bool circle = false;
    double borderWidth = 0;
    QColor borderColor;
    QColor shadowColor = QColor::fromRgba(0x33000000);
    double elevation = 1;
    bool enableFeedback = true;  // press sound / vibration where the platform has them
    QSize minimumSize{0, 0};
    QMargins padding{0, 0, 0, 0};
    bool operator==(const ButtonStyle&) const = default;
};

class MyElevatedButtonStyles {
public:
    // Kept: made once at first use.
    static const ButtonStyle& normal();
    static const ButtonStyle& negative();
    static const ButtonStyle& navigationNotSelected();
    static const ButtonStyle& selectorInactive();
    static const ButtonStyle& productInfo();
    // Made on each call.
    static ButtonStyle positive(QColor color);
    static ButtonStyle positiveSub(QColor color);
    static ButtonStyle navigationSelected(QColor color, QColor borderColor);
    static ButtonStyle newFirmware(QColor color);
};
