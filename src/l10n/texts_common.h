// --- Texts: shared by several areas (state) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_common.cpp.
CORVANE_TEXT(storageSaveFailed())
CORVANE_TEXT(storageSaveHeldForKeyring())
CORVANE_TEXT(storageReadFailed())
