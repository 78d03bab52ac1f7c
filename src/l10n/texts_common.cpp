// --- Texts: shared by several areas (state) --- English and Japanese definitions of l10n/texts_common.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::storageSaveFailed() const {
    return QStringLiteral("Your changes could not be saved. Check the free space and that the app's folders can be written; "
                          "the app saves them again with the next change.");
}
QString AppLocalizationsEn::storageSaveHeldForKeyring() const {
    return QStringLiteral("The device list cannot be saved while the keyring is locked. Unlock the keyring to save it.");
}
QString AppLocalizationsEn::storageReadFailed() const {
    return QStringLiteral("A file of the app could not be read (disk error). It is left as it is, and nothing is saved over it.");
}

// --- ja ---
QString AppLocalizationsJa::storageSaveFailed() const {
    return QStringLiteral("変更を保存できませんでした。空き容量と、アプリのフォルダーに書き込みできるかを確認してください。次の変更時にもう一度保存します。");
}
QString AppLocalizationsJa::storageSaveHeldForKeyring() const {
    return QStringLiteral("キーリングがロックされているため、機器リストを保存できません。キーリングのロックを解除すると保存されます。");
}
QString AppLocalizationsJa::storageReadFailed() const {
    return QStringLiteral("アプリのファイルを読み込めませんでした（ディスクのエラー）。ファイルはそのまま残し、上書きして保存することはありません。");
}
