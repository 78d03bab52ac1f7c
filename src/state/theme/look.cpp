/*
 * Keeps the look in use in one function-local static, which look() reads and publishLook()
 * overwrites; the with methods only return changed copies.
 */
#include "state/theme/look.h"

#include "state/theme/app_theme.h"
#include "state/theme/look_owner.h"

namespace {
Look& current() {
    static Look l;
    return l;
}
}  // namespace

// The normal theme has a set whatever the edition colours, so the optional is filled here.
Look::Look() : _colors(*themeColorSet(AppTheme::normal)) {}

QColor Look::myColorNavigationBorder() const {
    QColor border = _colors.primary;
    border.setAlpha(0x33);
    return border;
}

Look Look::withColors(const ThemeColorSet& colors) const {
    Look l = *this;
    l._colors = colors;
    return l;
}

Look Look::withFontMode(FontMode mode) const {
    Look l = *this;
    l._fontMode = mode;
    return l;
}

Look Look::withLayout(bool phone, QSizeF designSize) const {
    Look l = *this;
    l._phone = phone;
    l._designSize = designSize;
    return l;
}

Look Look::withAppVersion(const QString& version) const {
    Look l = *this;
    l._appVersion = version;
    return l;
}

const Look& look() { return current(); }

// Assigns in place, so a reference obtained earlier from look() shows the new values.
void publishLook(const Look& next) { current() = next; }
