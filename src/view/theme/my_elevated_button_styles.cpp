/*
 * Supplies the ButtonStyle values that are set on ElevatedButtons. Styles without a variable
 * colour are built once and returned by reference, while those that depend on a caller's colour
 * are returned by value. selectorInactive stands between the two: one shared object whose
 * background is refreshed from the look.
 */
#include "view/theme/my_elevated_button_styles.h"

#include "state/theme/look.h"

namespace {
QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}
// With these two set, a disabled button shows a half-opaque grey (alpha 0x80) and no longer falls
// back to its normal background.
void disabledLikePositive(ButtonStyle& s) {
    s.disabledBackground = QColor::fromRgba(0x809E9E9E);
    s.disabledForeground = QColor::fromRgba(0xCCFFFFFF);
}
}  // namespace

const ButtonStyle& MyElevatedButtonStyles::normal() {
    static const ButtonStyle s = [] {
        ButtonStyle b;
        b.background = QColor::fromRgba(0x40FFFFFF);
        b.cornerRadius = 5;
        return b;
    }();
    return s;
}

const ButtonStyle& MyElevatedButtonStyles::negative() {
    static const ButtonStyle s = [] {
        ButtonStyle b;
        b.background = QColor::fromRgba(0xFF272727);
        b.cornerRadius = 5;
        b.borderWidth = 2;
        b.borderColor = QColor::fromRgba(0xFF3D3D3D);
        return b;
    }();
    return s;
}

const ButtonStyle& MyElevatedButtonStyles::navigationNotSelected() {
    static const ButtonStyle s = [] {
        ButtonStyle b;
        b.background = Qt::transparent;
        b.cornerRadius = 4;
        // ButtonStyle has a faint black shadow by default, so a face meant to be invisible must
        // clear it as well as the background.
        b.shadowColor = Qt::transparent;
        return b;
    }();
    return s;
}

// Selector buttons should follow the theme: a style kept from its first use would keep a stale card
// colour after the selected device changes theme, so this one is rebuilt whenever the colour moved on.
const ButtonStyle& MyElevatedButtonStyles::selectorInactive() {
    // Only the radius dates from the first call. The background is written on every call, so a
    // reference kept from earlier changes too; copy the style to hold on to a colour.
    static ButtonStyle s = [] {
        ButtonStyle b;
        b.cornerRadius = 8;
        return b;
    }();
    s.background = look().myColorCardBackground();
    return s;
}

const ButtonStyle& MyElevatedButtonStyles::productInfo() {
    static const ButtonStyle s = [] {
        ButtonStyle b;
        b.background = QColor::fromRgba(0xFF303030);
        b.cornerRadius = 5;
        // The same colour as the enabled background, so disabling the button does not change its
        // face.
        b.disabledBackground = QColor::fromRgba(0xFF303030);
        b.disabledForeground = QColor::fromRgba(0xFF303030);
        return b;
    }();
    return s;
}

ButtonStyle MyElevatedButtonStyles::positive(QColor color) {
    ButtonStyle b;
    b.background = color;
    b.cornerRadius = 5;
    disabledLikePositive(b);
    return b;
}

ButtonStyle MyElevatedButtonStyles::positiveSub(QColor color) {
    ButtonStyle b;
    b.background = QColor::fromRgba(0xFF202020);
    b.cornerRadius = 5;
    b.borderWidth = 2;
    b.borderColor = color;
    disabledLikePositive(b);
    return b;
}

ButtonStyle MyElevatedButtonStyles::navigationSelected(QColor color, QColor borderColor) {
    ButtonStyle b;
    // Replaces whatever alpha the caller's colour had: 128 of 255 is about half opaque.
    b.background = withAlpha(color, 128);
    b.cornerRadius = 4;
    b.borderWidth = 1;
    b.borderColor = borderColor;
    b.enableFeedback = false;
    return b;
}

ButtonStyle MyElevatedButtonStyles::newFirmware(QColor color) {
    ButtonStyle b;
    b.background = withAlpha(color, 128);
    b.cornerRadius = 19;
    return b;
}
