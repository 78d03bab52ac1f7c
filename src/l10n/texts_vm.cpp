// --- Texts: feedback messages, microphone test (vm) --- English and Japanese definitions of l10n/texts_vm.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::snackBarConnected(const QString& name) const { return name + QStringLiteral(" : connected"); }
// The name comes first by plain concatenation, so an empty name would leave the text starting with
// " : "; snackBarConnectingNoName gives the same message without that separator.
QString AppLocalizationsEn::snackBarConnecting(const QString& name) const { return name + QStringLiteral(" : connecting..."); }
QString AppLocalizationsEn::snackBarConnectingNoName() const { return QStringLiteral("connecting..."); }
QString AppLocalizationsEn::snackBarDisconnected(const QString& name) const {
    // The text names the transmitter, while the next two name the wireless neck speaker, so the
    // user can tell which of the two links is meant.
    return name + QStringLiteral(" : The connection with the transmitter has been lost.");
}
QString AppLocalizationsEn::snackBarNeckspeakerDisconnected(const QString& name) const {
    return name + QStringLiteral(" : The connection to the wireless neck speaker has been lost.");
}
QString AppLocalizationsEn::snackBarNeckspeakerNotConnected(const QString& name) const {
    // A neck speaker that was not found gets a text of its own, since the one above speaks of a
    // connection that existed and was lost.
    return name + QStringLiteral(" : Could not find the wireless neck speaker.");
}
QString AppLocalizationsEn::snackBarDiagnosticSaved() const { return QStringLiteral("Log download completed."); }
QString AppLocalizationsEn::snackBarDiagnosticFailed() const {
    return QStringLiteral("The log could not be saved. Check the folder and the free space, then try again.");
}
QString AppLocalizationsEn::snackBarDiagnosticFailedSizeLimit() const {
    // The compiler joins the two literals into one string, so the space before the first closing
    // quote is what separates "started" from "with".
    return QStringLiteral("The log could not be saved: it would be larger than the file-size limit this session was started "
                          "with (ulimit -f). Start the app without that limit, then try again.");
}
QString AppLocalizationsEn::snackBarDiagnosticStopped() const {
    return QStringLiteral("The log download stopped: the transmitter did not answer. Check the connection, then try again.");
}
QString AppLocalizationsEn::snackBarSwitchingDevices() const { return QStringLiteral("Switching devices"); }

// --- ja ---
QString AppLocalizationsJa::snackBarConnected(const QString& name) const { return name + QStringLiteral(" : 接続しました。"); }
QString AppLocalizationsJa::snackBarConnecting(const QString& name) const {
    // The progress mark is three ideographic full stops, where the English text has three ASCII
    // dots; the separator " : " is the same in both languages.
    return name + QStringLiteral(" : 接続しています。。。");
}
QString AppLocalizationsJa::snackBarConnectingNoName() const { return QStringLiteral("接続しています。。。"); }
QString AppLocalizationsJa::snackBarDisconnected(const QString& name) const {
    return name + QStringLiteral(" : 送信機との接続が切断されました。");
}
QString AppLocalizationsJa::snackBarNeckspeakerDisconnected(const QString& name) const {
    return name + QStringLiteral(" : ワイヤレスネックスピーカーとの接続が切断されました。");
}
QString AppLocalizationsJa::snackBarNeckspeakerNotConnected(const QString& name) const {
    return name + QStringLiteral(" : ワイヤレスネックスピーカーが見つかりませんでした。");
}
QString AppLocalizationsJa::snackBarDiagnosticSaved() const { return QStringLiteral("ログのダウンロードが完了しました。"); }
QString AppLocalizationsJa::snackBarDiagnosticFailed() const {
    return QStringLiteral("ログを保存できませんでした。保存先と空き容量を確認して、もう一度お試しください。");
}
QString AppLocalizationsJa::snackBarDiagnosticFailedSizeLimit() const {
    // "ulimit -f" stays in Latin letters inside the Japanese sentence because it is the shell
    // command itself, which the user has to recognise or type.
    return QStringLiteral("このセッションのファイルサイズ上限（ulimit -f）を超えるため、ログを保存できませんでした。上限なしでアプリを起動して、もう一度お試しください。");
}
QString AppLocalizationsJa::snackBarDiagnosticStopped() const {
    return QStringLiteral("送信機が応答しないため、ログのダウンロードを中断しました。接続を確認して、もう一度お試しください。");
}
QString AppLocalizationsJa::snackBarSwitchingDevices() const { return QStringLiteral("機器を切り替える"); }
