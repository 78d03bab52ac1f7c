#include "view/theme/light_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QWidget>

#include "state/theme/look.h"
#include "view/util/size_extension.h"

namespace {
QColor argb(quint32 v) { return QColor::fromRgba(v); }
QString css(const QColor& c) { return c.name(QColor::HexArgb); }

LightTheme& current() {
    static LightTheme t = buildLightTheme(look().myColorPrimary(), FontMode::notoSans);
    return t;
}
}  // namespace

LightTheme buildLightTheme(QColor primary, FontMode fontMode) {
    LightTheme t;
    t.font = FontConfig::forMode(fontMode);
    t.primary = argb(0xFFFFFFFF);
    t.onPrimary = argb(0xFFFFFFFF);
    t.secondary = argb(0xFFFFFFFF);
    t.onSecondary = argb(0xFF000000);
    t.error = argb(0xFFB00020);
    t.onError = argb(0xFFFFFFFF);
    t.surface = argb(0xFFFFFFFF);
    t.onSurface = argb(0xFF000000);
    t.background = argb(0xFF191919);
    t.onBackground = argb(0xFF000000);
    t.cardColor = argb(0xFF191919);

    t.sliderActiveTrack = primary;
    t.sliderInactiveTrack = argb(0x80FFFFFF);
    t.sliderDisabledActiveTrack = argb(0xFF3F3F3F);
    t.sliderTickMark = Qt::transparent;
    t.sliderThumb = argb(0xFFFFFFFF);
    t.sliderOverlay = argb(0x50FF9800);

    t.switchThumbOn = argb(0xFF595959);
    t.switchThumbOff = argb(0xFFF5F5F5);
    t.switchTrackOn = primary;
    t.switchTrackOff = look().myColorCardBackground();
    t.switchOutlineOn = primary;
    t.switchOutlineOff = argb(0xFFF5F5F5);

    t.segmentedText = MyTextStyles::displayMedium();
    t.segmentedForegroundSelected = argb(0xFF000000);
    t.segmentedForeground = argb(0xE6FFFFFF);
    t.segmentedBackgroundSelected = primary;
    t.segmentedBackground = look().myColorCardBackground();

    t.cardThemeColor = look().myColorCardBackground();

    t.appBarForeground = argb(0xE6FFFFFF);
    t.appBarBackground = argb(0xFF191919);
    t.appBarTitle = MyTextStyles::titleMedium();

    t.checkboxFillSelected = primary;
    t.checkboxBorder = argb(0xE6FFFFFF);
    t.listTileText = argb(0xE6FFFFFF);
    t.textColor = argb(0xE6FFFFFF);
    return t;
}

QPalette LightTheme::palette() const {
    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::AlternateBase, cardThemeColor);
    p.setColor(QPalette::WindowText, textColor);
    p.setColor(QPalette::Text, textColor);
    p.setColor(QPalette::ButtonText, textColor);
    p.setColor(QPalette::Button, cardThemeColor);
    p.setColor(QPalette::Highlight, sliderActiveTrack);
    p.setColor(QPalette::HighlightedText, argb(0xFF000000));
    p.setColor(QPalette::Link, sliderActiveTrack);
    p.setColor(QPalette::ToolTipBase, argb(0xFF303030));
    p.setColor(QPalette::ToolTipText, textColor);
    p.setColor(QPalette::PlaceholderText, argb(0xFF9E9E9E));
    p.setColor(QPalette::Disabled, QPalette::WindowText, argb(0x80FFFFFF));
    p.setColor(QPalette::Disabled, QPalette::Text, argb(0x80FFFFFF));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, argb(0x80FFFFFF));
    return p;
}

// The one standard widget the screens use unpainted, the check box: its caption colour and its indicator.
QString LightTheme::checkBoxStyleSheet() const {
    return QStringLiteral(
               "QCheckBox { color: %1; }"
               "QCheckBox::indicator { width: 16px; height: 16px; border: 1px solid %2; border-radius: 2px; }"
               "QCheckBox::indicator:checked { background: %3; image: url(:/assets/icons/check_mark.svg); }")
        .arg(css(listTileText), css(checkboxBorder), css(checkboxFillSelected));
}

void keepCheckBoxStyled(QCheckBox* box) {
    SizeExtension::onRescale(box, [box] {
        const QString sheet = currentLightTheme().checkBoxStyleSheet();
        if (box->styleSheet() != sheet) box->setStyleSheet(sheet);
    });
}

const LightTheme& currentLightTheme() { return current(); }

namespace {
void retypeFonts(const QStringList& before, const QStringList& after) {
    // Every font set from the old theme takes the new theme's families (size, weight and underline stay),
    // on every page, shown or not; fonts of other families (the icon font) are left alone.
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->testAttribute(Qt::WA_SetFont) || w->font().families() != before) continue;
        QFont f = w->font();
        f.setFamilies(after);
        w->setFont(f);
    }
}

// A widget drawn by a style sheet of its own, and everything inside it, took its palette and font from the
// theme when it was polished; polished again (each outermost one, which polishes what it holds), it takes the
// new theme's, as the widgets without a sheet do by inheriting them.
void repolishStyledWidgets() {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->styleSheet().isEmpty()) continue;
        bool outermost = true;
        for (const QWidget* p = w->parentWidget(); p && outermost; p = p->parentWidget())
            outermost = p->styleSheet().isEmpty();
        if (outermost) w->setStyleSheet(w->styleSheet());
    }
}
}  // namespace

void applyLightTheme(const LightTheme& theme) {
    const QStringList before = themeFamilies(currentFontConfig());
    current() = theme;
    installFontSubstitutions();
    setCurrentFontConfig(theme.font);
    if (!qApp) return;
    QApplication::setPalette(theme.palette());
    QApplication::setFont(themeFont(14, 400));
    repolishStyledWidgets();
    const QStringList after = themeFamilies(theme.font);
    if (before != after) retypeFonts(before, after);
    // What was coloured, fitted or measured in the old theme is styled again.
    SizeExtension::restyleAll();
}
