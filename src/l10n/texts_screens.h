// --- Texts: screens of the later areas (home, control, firmware, guidance, settings) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_screens.cpp.
