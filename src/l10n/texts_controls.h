// --- Texts: controls / dialogs / mascot (controls) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_controls.cpp.
// Dialogs.
CORVANE_TEXT(dialogOk())
CORVANE_TEXT(customRegistrationTitle())
CORVANE_TEXT(customRegistrationMessage(const QString& soundModeName))
CORVANE_TEXT(customRegistrationRegister())
CORVANE_TEXT(customRegistrationCancel())
// Mascot.
CORVANE_TEXT(pombitHintAnimationOn())
CORVANE_TEXT(pombitHintAnimationOff())
CORVANE_TEXT(pombitHintClickToSettings())
CORVANE_TEXT(pombitHiddenMessage())
