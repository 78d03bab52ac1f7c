// --- Texts: phone home page (phone_home) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_phone_home.cpp.
CORVANE_TEXT(phoneNavSound())
CORVANE_TEXT(phoneNavSetting())
CORVANE_TEXT(phoneNavUpdate())
CORVANE_TEXT(phoneNavDiagnostic())
