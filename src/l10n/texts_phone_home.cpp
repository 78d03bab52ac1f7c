// --- Texts: phone home page (phone_home) --- English and Japanese definitions of l10n/texts_phone_home.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::phoneNavSound() const { return QStringLiteral("Sound"); }
// The English and Japanese blocks keep the order of texts_phone_home.h, so comparing them line by
// line shows up an untranslated entry. A new text needs its CORVANE_TEXT line there and a
// definition in both language classes here.
QString AppLocalizationsEn::phoneNavSetting() const { return QStringLiteral("Setting"); }
QString AppLocalizationsEn::phoneNavUpdate() const { return QStringLiteral("Update"); }
QString AppLocalizationsEn::phoneNavDiagnostic() const { return QStringLiteral("Diagnostic"); }

// --- ja ---
QString AppLocalizationsJa::phoneNavSound() const { return QStringLiteral("サウンド"); }
QString AppLocalizationsJa::phoneNavSetting() const { return QStringLiteral("設定"); }
QString AppLocalizationsJa::phoneNavUpdate() const { return QStringLiteral("更新"); }
QString AppLocalizationsJa::phoneNavDiagnostic() const { return QStringLiteral("診断"); }
