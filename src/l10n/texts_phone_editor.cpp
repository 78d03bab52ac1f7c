// --- Texts: the phone sound-mode editor, drop-down and enlarged equaliser --- English and Japanese
// definitions of l10n/texts_phone_editor.h. The names of controls without a caption (back arrow, return
// image, drop-down) are what assistive technology reads out.
#include "l10n/app_localizations.h"

#define S QStringLiteral

// --- en ---
QString AppLocalizationsEn::editSoundModeTitle() const { return S("Sound Mode"); }
QString AppLocalizationsEn::editSoundModeBack() const { return S("Back"); }
QString AppLocalizationsEn::eqDialogReturn() const { return S("Close"); }
QString AppLocalizationsEn::selectSoundModeMenuName() const { return S("Sound Mode"); }

// --- ja ---
QString AppLocalizationsJa::editSoundModeTitle() const { return S("サウンドモード"); }
QString AppLocalizationsJa::editSoundModeBack() const { return S("戻る"); }
QString AppLocalizationsJa::eqDialogReturn() const { return S("閉じる"); }
QString AppLocalizationsJa::selectSoundModeMenuName() const { return S("サウンドモード"); }
