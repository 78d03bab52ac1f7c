// --- Texts: shared by several areas (state) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_common.cpp.
CORVANE_TEXT(storageSaveFailed())
CORVANE_TEXT(storageSaveHeldForKeyring())
CORVANE_TEXT(storageReadFailed())
CORVANE_TEXT(storageSaveFailedNoSpace())
CORVANE_TEXT(storageSaveFailedSizeLimit())
CORVANE_TEXT(storageSaveHeldKeyringPrompting())
CORVANE_TEXT(storageSaveHeldKeyringFrozen())
CORVANE_TEXT(storageSaveHeldKeyringNoService())
CORVANE_TEXT(storageSaveHeldKeyringFailed())
CORVANE_TEXT(storageSettingsNoPermission())
CORVANE_TEXT(storageListSetAsideNoKeyring())
CORVANE_TEXT(storageListSetAsideNoEntry())
CORVANE_TEXT(secondSessionTitle())
CORVANE_TEXT(secondSessionRefused(const QString& holder))
