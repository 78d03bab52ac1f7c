#pragma once
// The toolkit theme: the values the screens and controls paint with, and their mapping onto Qt (the
// application palette and font, and the look of the one standard widget drawn by the plain style, the check box).
#include <QColor>
#include <QPalette>
#include <QString>

class QCheckBox;

#include "model/model_enums.h"
#include "view/theme/font_config.h"
#include "view/theme/my_text_styles.h"

struct LightTheme {
    FontConfig font;
    // Colour scheme (light brightness).
    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface, background, onBackground;
    QColor cardColor;  // the theme's general card colour
    // Sliders.
    double sliderTrackHeight = 2;
    QColor sliderActiveTrack, sliderInactiveTrack, sliderDisabledActiveTrack, sliderTickMark, sliderThumb, sliderOverlay;
    double sliderThumbWidth = 6, sliderThumbHeight = 25, sliderThumbRadius = 3;
    // The toolkit's own switch.
    QColor switchThumbOn, switchThumbOff, switchTrackOn, switchTrackOff, switchOutlineOn, switchOutlineOff;
    // Segmented buttons.
    TextStyle segmentedText;
    QColor segmentedForegroundSelected, segmentedForeground, segmentedBackgroundSelected, segmentedBackground;
    double segmentedRadius = 8;
    // Cards.
    QColor cardThemeColor;
    double cardRadius = 5;
    // App bars.
    QColor appBarForeground, appBarBackground;
    double appBarToolbarHeight = 64;
    TextStyle appBarTitle;
    // Check boxes, list tiles.
    QColor checkboxFillSelected, checkboxBorder, listTileText;
    // Text theme: colour for all, fixed sizes.
    QColor textColor;
    struct Entry {
        double size;
        TextOverflow overflow;
    };
    Entry displayLarge{28, TextOverflow::ellipsis}, displayMedium{14, TextOverflow::ellipsis},
        displaySmall{12, TextOverflow::ellipsis}, headlineSmall{18, TextOverflow::clip},
        titleLarge{18, TextOverflow::clip}, titleMedium{18, TextOverflow::ellipsis}, titleSmall{14, TextOverflow::clip},
        bodyMedium{18, TextOverflow::clip}, bodySmall{14, TextOverflow::clip};

    QPalette palette() const;
    // The check box's caption colour and indicator, as its own style sheet.
    QString checkBoxStyleSheet() const;
};

// The theme for a primary colour and font mode. Reads the look's myColorCardBackground, so the theme build
// must have set the look's colours first.
LightTheme buildLightTheme(QColor primary, FontMode fontMode);

// The theme in use (the last one applied).
const LightTheme& currentLightTheme();
// Makes theme the application's: font configuration, palette and default font.
void applyLightTheme(const LightTheme& theme);
// Gives box the theme's check-box look, again on every rescale and theme change.
void keepCheckBoxStyled(QCheckBox* box);
