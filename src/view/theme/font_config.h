#pragma once
// The theme's font families. The family names are those the theme asks for; Debian's fonts stand in for
// them through Qt's font substitution (installFontSubstitutions).
#include <QFont>
#include <QString>
#include <QStringList>

#include "model/model_enums.h"

struct FontConfig {
    QString fontFamily;
    QStringList fontFamilyFallback;

    static FontConfig forMode(FontMode mode);
    bool operator==(const FontConfig&) const = default;
};

// The font configuration of the current theme (set by buildLightTheme; Noto Sans JP at first).
const FontConfig& currentFontConfig();
void setCurrentFontConfig(const FontConfig& config);

// Maps the theme families onto installed faces: "Noto Sans JP" -> Noto Sans CJK JP, "Noto Serif JP" ->
// Noto Serif CJK JP, "Special Elite" -> Courier Prime (then the Noto faces). Idempotent.
void installFontSubstitutions();

// The families a theme font asks for: the configuration's family, then its fallbacks.
QStringList themeFamilies(const FontConfig& config);

// A font of the current theme's family (with its fallbacks) at a pixel size and weight.
QFont themeFont(double pixelSize, int weight = 700);
