/*
 * Turns the current font configuration into QFonts. The configuration is one process-wide value,
 * read by themeFont at each call and replaced by setCurrentFontConfig. A font built earlier keeps
 * its old families, so whoever changes the configuration must also renew the fonts already set on
 * widgets.
 */
#include "view/theme/font_config.h"

#include <cmath>

namespace {
FontConfig& current() {
    static FontConfig c = FontConfig::forMode(FontMode::notoSans);
    return c;
}
}  // namespace

FontConfig FontConfig::forMode(FontMode mode) {
    if (mode == FontMode::mixed) return {QStringLiteral("Special Elite"), {QStringLiteral("Noto Serif JP"), QStringLiteral("Noto Sans JP")}};
    return {QStringLiteral("Noto Sans JP"), {QStringLiteral("Noto Sans JP")}};
}

const FontConfig& currentFontConfig() { return current(); }
void setCurrentFontConfig(const FontConfig& config) { current() = config; }

void installFontSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    QFont::insertSubstitutions(QStringLiteral("Noto Sans JP"), {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Noto Serif JP"), {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("Special Elite"),
                               {QStringLiteral("Courier Prime"), QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")});
}

QStringList themeFamilies(const FontConfig& config) {
    QStringList families{config.fontFamily};
    // In notoSans mode the only fallback equals the main family, so the list has one entry; mixed
    // mode gives three.
    for (const auto& f : config.fontFamilyFallback)
        if (!families.contains(f)) families << f;
    return families;
}

QFont themeFont(double pixelSize, int weight) {
    installFontSubstitutions();
    QFont font;
    font.setFamilies(themeFamilies(currentFontConfig()));
    // QFont does not accept a pixel size of zero or less, so 0.3 becomes 1; 11.5 rounds to 12.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    return font;
}
