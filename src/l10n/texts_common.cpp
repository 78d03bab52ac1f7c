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

QString AppLocalizationsEn::storageSaveFailedNoSpace() const {
    return QStringLiteral("Your changes could not be saved: the disk is full. Free some space; the app saves them again with "
                          "the next change.");
}
QString AppLocalizationsEn::storageSaveFailedSizeLimit() const {
    return QStringLiteral("Your changes could not be saved: the file would be larger than the file-size limit this session "
                          "was started with (ulimit -f). Start the app without that limit; it saves them again with the "
                          "next change.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringPrompting() const {
    return QStringLiteral("The device list is not saved yet: the keyring is asking for its password. Answer the keyring's "
                          "prompt to save it.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringFrozen() const {
    return QStringLiteral("The device list is not saved yet: the keyring does not answer. It is kept in the app and saved as "
                          "soon as the keyring answers again.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringNoService() const {
    return QStringLiteral("The device list is not saved yet: no keyring service is running. It is kept in the app and saved "
                          "as soon as a keyring answers.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringFailed() const {
    return QStringLiteral("The device list is not saved yet: the keyring answered with an error. It is kept in the app and "
                          "saved as soon as the keyring gives its key.");
}
QString AppLocalizationsEn::storageSettingsNoPermission() const {
    return QStringLiteral("The settings file cannot be read (no permission). The app runs with default settings and does "
                          "not write over the file; make it readable to keep your changes.");
}
QString AppLocalizationsEn::storageListSetAsideNoKeyring() const {
    return QStringLiteral("No keyring service is running and the key of the stored device list is not kept anywhere else, "
                          "so the list cannot be opened. It was set aside and a new device list begins.");
}
QString AppLocalizationsEn::storageListSetAsideNoEntry() const {
    return QStringLiteral("The keyring no longer holds the key of the stored device list (its entry was deleted), so the "
                          "list cannot be opened. It was set aside and a new device list begins.");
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

QString AppLocalizationsJa::storageSaveFailedNoSpace() const {
    return QStringLiteral("ディスクの空き容量がないため、変更を保存できませんでした。空き容量を確保してください。次の変更時にもう一度保存します。");
}
QString AppLocalizationsJa::storageSaveFailedSizeLimit() const {
    return QStringLiteral("このセッションのファイルサイズ上限（ulimit -f）を超えるため、変更を保存できませんでした。上限なしでアプリを起動してください。次の変更時にもう一度保存します。");
}
QString AppLocalizationsJa::storageSaveHeldKeyringPrompting() const {
    return QStringLiteral("キーリングがパスワードを求めているため、機器リストはまだ保存されていません。キーリングの確認に答えると保存されます。");
}
QString AppLocalizationsJa::storageSaveHeldKeyringFrozen() const {
    return QStringLiteral("キーリングが応答しないため、機器リストはまだ保存されていません。リストはアプリ内に保持し、キーリングが再び応答したときに保存します。");
}
QString AppLocalizationsJa::storageSaveHeldKeyringNoService() const {
    return QStringLiteral("キーリングのサービスが動いていないため、機器リストはまだ保存されていません。リストはアプリ内に保持し、キーリングが応答したときに保存します。");
}
QString AppLocalizationsJa::storageSaveHeldKeyringFailed() const {
    return QStringLiteral("キーリングがエラーを返したため、機器リストはまだ保存されていません。リストはアプリ内に保持し、キーリングが鍵を渡したときに保存します。");
}
QString AppLocalizationsJa::storageSettingsNoPermission() const {
    return QStringLiteral("設定ファイルを読み込めません（アクセス権がありません）。アプリは既定の設定で動作し、ファイルを上書きしません。変更を残すには、ファイルを読み込めるようにしてください。");
}
QString AppLocalizationsJa::storageListSetAsideNoKeyring() const {
    return QStringLiteral("キーリングのサービスが動いておらず、保存された機器リストの鍵がほかにないため、リストを開けません。リストは別名で残し、新しい機器リストを始めます。");
}
QString AppLocalizationsJa::storageListSetAsideNoEntry() const {
    return QStringLiteral("キーリングに保存された機器リストの鍵がなくなった（削除された）ため、リストを開けません。リストは別名で残し、新しい機器リストを始めます。");
}

QString AppLocalizationsEn::secondSessionTitle() const { return QStringLiteral("CORVANE Engine is already running"); }
QString AppLocalizationsEn::secondSessionRefused(const QString& holder) const {
    return QStringLiteral("CORVANE Engine is already running for this user in another session (") + holder +
           QStringLiteral("), on the same settings and device list, and did not come to the front. This copy does not "
                          "start, so that neither writes over the other's data. Close the other copy first.");
}
QString AppLocalizationsJa::secondSessionTitle() const { return QStringLiteral("CORVANE Engine はすでに起動しています"); }
QString AppLocalizationsJa::secondSessionRefused(const QString& holder) const {
    return QStringLiteral("CORVANE Engine は、このユーザーの別のセッション（") + holder +
           QStringLiteral("）で同じ設定と機器リストを使ってすでに起動しており、前面に表示できませんでした。互いのデータを上書きしないよう、このアプリは起動しません。先にもう一方を終了してください。");
}
