#pragma once
// The look the screens read while they build: the theme's colours, the font mode, the layout kind (phone
// or desktop) with its design size, and the running application's version. Readers get the look in use
// read-only through look(); a Look is a plain value, so a test builds the one it needs. Only the owners
// publish a new one, through state/theme/look_owner.h: the theme build (colours, font mode), the size
// scaling (the layout in use) and start-up (the version).
#include <QColor>
#include <QSizeF>
#include <QString>

#include "model/model_enums.h"

struct ThemeColorSet {
    QColor primary;
    QColor cardBackground;
    QColor cardBottomHalfBackground;
    QColor activeToggle;
    QColor mainBackgroundBase;
    QColor titleBarBackground;
    bool operator==(const ThemeColorSet&) const = default;
};

class Look {
public:
    // The normal colours, Noto Sans, the desktop layout at 1024x768 and no version.
    Look();

    QColor myColorPrimary() const { return _colors.primary; }
    QColor myColorCardBackground() const { return _colors.cardBackground; }
    QColor myColorCardBottomHalfBackground() const { return _colors.cardBottomHalfBackground; }
    QColor myColorActiveToggle() const { return _colors.activeToggle; }
    QColor myColorMainBackgroundBase() const { return _colors.mainBackgroundBase; }
    QColor myColorTitleBarBackground() const { return _colors.titleBarBackground; }
    // The primary colour with alpha 0x33.
    QColor myColorNavigationBorder() const;
    const ThemeColorSet& colors() const { return _colors; }

    FontMode fontMode() const { return _fontMode; }
    // True in the phone layout.
    bool isPhoneScreen() const { return _phone; }
    QSizeF designSize() const { return _designSize; }
    // "1.2.3(45)"; empty until start-up has set it.
    const QString& appVersion() const { return _appVersion; }

    // Copies with one part replaced.
    Look withColors(const ThemeColorSet& colors) const;
    Look withFontMode(FontMode mode) const;
    Look withLayout(bool phone, QSizeF designSize) const;
    Look withAppVersion(const QString& version) const;

    bool operator==(const Look&) const = default;

private:
    ThemeColorSet _colors;
    FontMode _fontMode = FontMode::notoSans;
    bool _phone = false;
    QSizeF _designSize{1024, 768};
    QString _appVersion;
};

// The look in use.
const Look& look();
