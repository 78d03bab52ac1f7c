// --- Texts: feedback messages, microphone test (vm) ---
// Included several times by app_localizations.h (no include guard on purpose). One line per text:
//   CORVANE_TEXT(name())  or  CORVANE_TEXT(name(const QString& value))
// and both definitions in l10n/texts_vm.cpp.
CORVANE_TEXT(snackBarConnected(const QString& name))
CORVANE_TEXT(snackBarConnecting(const QString& name))
CORVANE_TEXT(snackBarConnectingNoName())
CORVANE_TEXT(snackBarDisconnected(const QString& name))
CORVANE_TEXT(snackBarNeckspeakerDisconnected(const QString& name))
CORVANE_TEXT(snackBarNeckspeakerNotConnected(const QString& name))
CORVANE_TEXT(snackBarDiagnosticSaved())
CORVANE_TEXT(snackBarDiagnosticFailed())
CORVANE_TEXT(snackBarDiagnosticFailedSizeLimit())
CORVANE_TEXT(snackBarDiagnosticStopped())
CORVANE_TEXT(snackBarSwitchingDevices())
