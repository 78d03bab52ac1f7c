// --- Texts: application version check: the update notice ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_app_version.cpp.
CORVANE_TEXT(appVersionNotice(const QString& message))
CORVANE_TEXT(appVersionNoticeButton())
