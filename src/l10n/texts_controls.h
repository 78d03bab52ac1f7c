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
// Names read out by assistive technology for controls that show no text of their own.
CORVANE_TEXT(a11yNamed(const QString& what, const QString& which))
CORVANE_TEXT(a11yLeft())
CORVANE_TEXT(a11yRight())
CORVANE_TEXT(a11yEqBand(const QString& eqName, const QString& band))
CORVANE_TEXT(a11yEnableMark(const QString& modeName))
CORVANE_TEXT(a11yMoveMode(const QString& modeName))
CORVANE_TEXT(a11ySelectDevice())
CORVANE_TEXT(a11yPowerOff())
CORVANE_TEXT(a11yNextMode())
CORVANE_TEXT(a11yRecord())
CORVANE_TEXT(a11yPlay())
CORVANE_TEXT(a11yBack())
CORVANE_TEXT(a11yNavControl())
CORVANE_TEXT(a11yNavSettings())
CORVANE_TEXT(a11yNavFirmwareUpdate())
CORVANE_TEXT(a11yNavDiagnostic())
CORVANE_TEXT(a11yFirmwareFile())
CORVANE_TEXT(a11yTheme(const QString& which))
