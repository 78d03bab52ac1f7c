// --- Texts: the phone layout's sound-mode editor, sound-mode drop-down and enlarged equaliser ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_phone_editor.cpp.
CORVANE_TEXT(editSoundModeTitle())
CORVANE_TEXT(editSoundModeBack())
CORVANE_TEXT(eqDialogReturn())
CORVANE_TEXT(selectSoundModeMenuName())
