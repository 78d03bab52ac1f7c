// --- Texts: shell: start-up, title bar, routes, splash (shell) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_shell.cpp.
CORVANE_TEXT(shellAgree())
CORVANE_TEXT(shellNext())
CORVANE_TEXT(shellPrivacyPolicyAgreeBox())
CORVANE_TEXT(shellHomeTitle())
// The names of the title bar's window buttons (read by assistive technology).
CORVANE_TEXT(shellMinimize())
CORVANE_TEXT(shellMaximize())
CORVANE_TEXT(shellClose())
