// --- Texts: desktop home page (home) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_home.cpp.
CORVANE_TEXT(homeLumenfallThemeHint())
CORVANE_TEXT(homeDuskmireLedColorHint())
