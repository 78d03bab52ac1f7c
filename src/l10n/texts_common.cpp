// --- Texts: shared by several areas (state) --- English and Japanese definitions of l10n/texts_common.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::storageSaveFailed() const {
    // The compiler joins neighbouring literals with nothing between them, so the space that ends
    // each piece is needed: without it this would read "written;the app".
    return QStringLiteral("Your changes could not be saved. Check the free space and that the app's folders can be written; "
                          "the app saves them again with the next change.");
}
QString AppLocalizationsEn::storageSaveHeldForKeyring() const {
    // The plain locked case: the user has to unlock the keyring. The storageSaveHeldKeyring texts
    // below tell the other keyring states apart, each with its own advice.
    return QStringLiteral("The device list cannot be saved while the keyring is locked. Unlock the keyring to save it.");
}
QString AppLocalizationsEn::storageReadFailed() const {
    // Unlike the save failures, this is about reading, and it promises no retry.
    return QStringLiteral("A file of the app could not be read (disk error). It is left as it is, and nothing is saved over it.");
}

QString AppLocalizationsEn::storageSaveFailedNoSpace() const {
    // Names the full disk as the cause, where storageSaveFailed() leaves both space and write
    // access open. Both promise the same retry with the next change.
    return QStringLiteral("Your changes could not be saved: the disk is full. Free some space; the app saves them again with "
                          "the next change.");
}
QString AppLocalizationsEn::storageSaveFailedSizeLimit() const {
    // Freeing space would not help against a session limit, so the advice is to start the app
    // again without it.
    return QStringLiteral("Your changes could not be saved: the file would be larger than the file-size limit this session "
                          "was started with (ulimit -f). Start the app without that limit; it saves them again with the "
                          "next change.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringPrompting() const {
    // The keyring's prompt is already open here, so the user is told to answer it, not to unlock
    // the keyring.
    return QStringLiteral("The device list is not saved yet: the keyring is asking for its password. Answer the keyring's "
                          "prompt to save it.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringFrozen() const {
    // Nothing is asked of the user: the text only says that the list is kept and saved later.
    return QStringLiteral("The device list is not saved yet: the keyring does not answer. It is kept in the app and saved as "
                          "soon as the keyring answers again.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringNoService() const {
    // Waiting does not help within this session, so the text explains where the stored list can be
    // opened again and offers a new list as the other way out. The quoted "Init App" names an
    // action; if that is renamed, this text and the Japanese one must follow.
    return QStringLiteral("The device list is kept for a session with the keyring: its key is in the keyring, and no keyring "
                          "service runs in this session. The stored list is left as it is and opens again in a session with "
                          "the keyring; this run's devices are kept in the app meanwhile. \"Init App\" starts a new device "
                          "list instead.");
}
QString AppLocalizationsEn::storageSaveHeldKeyringFailed() const {
    // The keyring did answer, but with an error; silence is the case of
    // storageSaveHeldKeyringFrozen().
    return QStringLiteral("The device list is not saved yet: the keyring answered with an error. It is kept in the app and "
                          "saved as soon as the keyring gives its key.");
}
QString AppLocalizationsEn::storageSettingsNoPermission() const {
    // This concerns the settings, not the device list: the app goes on with defaults, and changes
    // last only once the file is readable.
    return QStringLiteral("The settings file cannot be read (no permission). The app runs with default settings and does "
                          "not write over the file; make it readable to keep your changes.");
}
QString AppLocalizationsEn::storageListSetAsideNoEntry() const {
    // The storageListSetAside texts share one outcome, the old list set aside and a new one begun,
    // and differ in the cause. This one is a missing keyring entry; the next is a missing key
    // file.
    return QStringLiteral("The keyring no longer holds the key of the stored device list (its entry was deleted), so the "
                          "list cannot be opened. It was set aside and a new device list begins.");
}
QString AppLocalizationsEn::storageListSetAsideKeyFileGone() const {
    return QStringLiteral("The key file of the stored device list is gone (it was deleted), so the list cannot be opened. It "
                          "was set aside and a new device list begins.");
}
QString AppLocalizationsEn::storageListSetAsideOtherKey() const {
    // Either the list or the key file may be the foreign one, so the text names both.
    return QStringLiteral("The stored device list was sealed with another key (the list or key file of another user or "
                          "installation), so it cannot be opened. It was set aside and a new device list begins.");
}
QString AppLocalizationsEn::storageListSetAsideDamagedKeyFile() const {
    // "Both" means the key file as well as the list; the other texts of this group set aside the
    // list alone.
    return QStringLiteral("The key file of the stored device list is damaged, so the list cannot be opened. Both were set "
                          "aside and a new device list begins.");
}
QString AppLocalizationsEn::storageListSetAsideDamaged() const {
    return QStringLiteral("The stored device list is damaged and cannot be read. It was set aside and a new device list "
                          "begins.");
}
QString AppLocalizationsEn::storageListNoPermission(const QString& path) const {
    // The path is joined with + and not put in with arg(), so a path that itself contains "%1" is
    // shown unchanged. The spaces around it belong to the two literals.
    return QStringLiteral("The device list is not saved yet: the app may not read ") + path +
           QStringLiteral(" (no permission). The file is left as it is and nothing is saved over it; once it can be read, "
                          "the next save keeps its devices and this run's.");
}
QString AppLocalizationsEn::storageFileIsFolder(const QString& path) const {
    // The path is the subject of the second clause, so the literal after it has to go on with " is
    // a folder".
    return QStringLiteral("Your changes cannot be saved: ") + path +
           QStringLiteral(" is a folder where the app keeps a file. It is left as it is; move the folder away to keep "
                          "your changes.");
}

// --- ja ---
QString AppLocalizationsJa::storageSaveFailed() const {
    // Japanese sentences follow each other without spaces, so these texts need no care at the
    // joins.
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
    // Gives the same facts as the English text and also ends with the way to a new list, named
    // 「アプリの初期化」 here.
    return QStringLiteral("機器リストの鍵はキーリングにあり、このセッションではキーリングのサービスが動いていないため、リストはキーリングのあるセッションのために残しています。保存されたリストはそのまま残し、キーリングのあるセッションで再び開きます。今回の機器はそれまでアプリ内に保持します。新しい機器リストを始めるには「アプリの初期化」を行ってください。");
}
QString AppLocalizationsJa::storageSaveHeldKeyringFailed() const {
    return QStringLiteral("キーリングがエラーを返したため、機器リストはまだ保存されていません。リストはアプリ内に保持し、キーリングが鍵を渡したときに保存します。");
}
QString AppLocalizationsJa::storageSettingsNoPermission() const {
    return QStringLiteral("設定ファイルを読み込めません（アクセス権がありません）。アプリは既定の設定で動作し、ファイルを上書きしません。変更を残すには、ファイルを読み込めるようにしてください。");
}
QString AppLocalizationsJa::storageListSetAsideNoEntry() const {
    // The Japanese texts of this group say that the list is kept under another name, which is more
    // exact than the English "set aside". They hold only while setting aside means renaming.
    return QStringLiteral("キーリングに保存された機器リストの鍵がなくなった（削除された）ため、リストを開けません。リストは別名で残し、新しい機器リストを始めます。");
}
QString AppLocalizationsJa::storageListSetAsideKeyFileGone() const {
    return QStringLiteral("保存された機器リストの鍵ファイルがなくなった（削除された）ため、リストを開けません。リストは別名で残し、新しい機器リストを始めます。");
}
QString AppLocalizationsJa::storageListSetAsideOtherKey() const {
    return QStringLiteral("保存された機器リストは別の鍵（別のユーザーまたは別のインストールのリストや鍵ファイル）で暗号化されているため、開けません。リストは別名で残し、新しい機器リストを始めます。");
}
QString AppLocalizationsJa::storageListSetAsideDamagedKeyFile() const {
    // 「どちらも」 matches the English "Both": key file and list.
    return QStringLiteral("保存された機器リストの鍵ファイルが壊れているため、リストを開けません。どちらも別名で残し、新しい機器リストを始めます。");
}
QString AppLocalizationsJa::storageListSetAsideDamaged() const {
    return QStringLiteral("保存された機器リストが壊れていて読み込めません。リストは別名で残し、新しい機器リストを始めます。");
}
QString AppLocalizationsJa::storageListNoPermission(const QString& path) const {
    // The path stands before its particle を, so the sentence is split around it, with a space on
    // each side to set it off.
    return QStringLiteral("アプリに ") + path +
           QStringLiteral(" を読み込む権限がないため、機器リストはまだ保存されていません。ファイルはそのまま残し、上書きしません。読み込めるようになると、次の保存でその機器と今回の機器をどちらも残します。");
}
QString AppLocalizationsJa::storageFileIsFolder(const QString& path) const {
    // The first sentence is complete before the path, which then opens the second as its topic;
    // the space after it keeps it apart from は.
    return QStringLiteral("変更を保存できません。") + path +
           QStringLiteral(" はアプリがファイルを置く場所にあるフォルダーです。フォルダーはそのまま残します。変更を残すには、フォルダーを移動してください。");
}

QString AppLocalizationsEn::secondSessionTitle() const { return QStringLiteral("CORVANE Engine is already running"); }
QString AppLocalizationsEn::secondSessionRefused(const QString& holder) const {
    // The holder goes inside the brackets as given: "tty2" reads "in another session (tty2), on
    // the same settings". The closing bracket starts the second literal.
    return QStringLiteral("CORVANE Engine is already running for this user in another session (") + holder +
           QStringLiteral("), on the same settings and device list, and did not come to the front. This copy does not "
                          "start, so that neither writes over the other's data. Close the other copy first.");
}
QString AppLocalizationsJa::secondSessionTitle() const { return QStringLiteral("CORVANE Engine はすでに起動しています"); }
QString AppLocalizationsJa::secondSessionRefused(const QString& holder) const {
    // Full-width brackets enclose the holder here, so no spaces are needed around it.
    return QStringLiteral("CORVANE Engine は、このユーザーの別のセッション（") + holder +
           QStringLiteral("）で同じ設定と機器リストを使ってすでに起動しており、前面に表示できませんでした。互いのデータを上書きしないよう、このアプリは起動しません。先にもう一方を終了してください。");
}
