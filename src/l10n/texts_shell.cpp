// --- Texts: shell: start-up, title bar, routes, splash (shell) --- English and Japanese definitions of l10n/texts_shell.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::shellAgree() const { return QStringLiteral("Agree"); }
QString AppLocalizationsEn::shellNext() const { return QStringLiteral("Next"); }
// A complete statement in the user's own voice, unlike the bare "Agree" of shellAgree. The two are
// separate texts, so a change in how consent is worded has to be made in both.
QString AppLocalizationsEn::shellPrivacyPolicyAgreeBox() const { return QStringLiteral("I agree to the privacy policy"); }
QString AppLocalizationsEn::shellHomeTitle() const { return QStringLiteral("Home"); }
QString AppLocalizationsEn::shellMinimize() const { return QStringLiteral("Minimize"); }
QString AppLocalizationsEn::shellMaximize() const { return QStringLiteral("Maximize"); }
// The same word as eqDialogReturn, but a text of its own: rewording one leaves the other as it is.
QString AppLocalizationsEn::shellClose() const { return QStringLiteral("Close"); }

// --- ja ---
QString AppLocalizationsJa::shellAgree() const { return QStringLiteral("同意する"); }
QString AppLocalizationsJa::shellNext() const { return QStringLiteral("次へ"); }
QString AppLocalizationsJa::shellPrivacyPolicyAgreeBox() const { return QStringLiteral("プライバシーポリシーに同意する"); }
QString AppLocalizationsJa::shellHomeTitle() const { return QStringLiteral("ホーム"); }
QString AppLocalizationsJa::shellMinimize() const { return QStringLiteral("最小化"); }
QString AppLocalizationsJa::shellMaximize() const { return QStringLiteral("最大化"); }
// Here, too, the word equals that of eqDialogReturn, so comparing displayed texts cannot tell the
// two controls apart.
QString AppLocalizationsJa::shellClose() const { return QStringLiteral("閉じる"); }
