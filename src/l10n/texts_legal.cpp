// --- Texts: licence agreement, privacy policy, licences, about page and diagnostic page (legal) --- English and Japanese definitions of l10n/texts_legal.h.
#include "l10n/app_localizations.h"

namespace {
// Kept in one place because the four about texts that mention it build their sentences around it.
// As an object at namespace scope it may be constructed during start-up, in no fixed order
// relative to other source files, so do not call those methods from another file's static
// initialiser.
const QString pombitEn = QStringLiteral("Pombit");
// Katakana form for the Japanese class. Changing one constant does not affect the other language.
const QString pombitJa = QStringLiteral("ポンビット");
}  // namespace

// --- en ---
QString AppLocalizationsEn::legalUserLicenseInformation() const { return QStringLiteral("User License Information"); }
QString AppLocalizationsEn::legalDisplayLicense() const { return QStringLiteral("Display License"); }
QString AppLocalizationsEn::legalAgreeAndStartUsing() const { return QStringLiteral("Agree and start using"); }
QString AppLocalizationsEn::legalPrivacyPolicy() const { return QStringLiteral("Privacy Policy"); }
QString AppLocalizationsEn::legalPrivacyPolicyIntro() const {
    // The break after the first sentence separates the statement from the request. Reading and
    // agreeing are asked for before use, while legalPrivacyNoteNetwork describes what happens on
    // refusal.
    return QStringLiteral("This application is operated in accordance with the privacy policy. \nPlease read and agree to the privacy policy before using.");
}
QString AppLocalizationsEn::legalDisplayPrivacyPolicyInBrowser() const { return QStringLiteral("Display the privacy policy in your browser."); }
QString AppLocalizationsEn::legalAgreeToPrivacyPolicy() const { return QStringLiteral("I agree to the privacy policy"); }
QString AppLocalizationsEn::legalPrivacyNoteNetwork() const {
    return QStringLiteral("* If you do not agree, some features that require network access may not be available.");
}
QString AppLocalizationsEn::legalPrivacyNoteChangeLater() const {
    // The path in brackets repeats the texts of aboutThisApp and legalPrivacyPolicy. Rename those
    // and this route has to follow, or the user is sent to entries that no longer exist.
    return QStringLiteral("* You can change this later in [Settings] > [About this app] > [Privacy Policy].");
}
QString AppLocalizationsEn::legalDisagree() const { return QStringLiteral("Disagree"); }
QString AppLocalizationsEn::legalAgree() const { return QStringLiteral("Agree"); }
QString AppLocalizationsEn::licensesTitle() const { return QStringLiteral("Licenses"); }
// English needs a singular form, so exactly 1 is handled apart. Every other value takes the
// plural: 0 gives "0 licenses" and 12 gives "12 licenses".
QString AppLocalizationsEn::licensesCount(int count) const {
    // arg() replaces %1 with the decimal digits of count. Without the L flag in the placeholder no
    // group separators are added, so 1200 shows as "1200".
    return count == 1 ? QStringLiteral("1 license") : QStringLiteral("%1 licenses").arg(count);
}
QString AppLocalizationsEn::aboutThisApp() const { return QStringLiteral("About this app"); }
QString AppLocalizationsEn::aboutAppName() const { return QStringLiteral("App Name"); }
QString AppLocalizationsEn::aboutAppVersion() const { return QStringLiteral("App Version"); }
QString AppLocalizationsEn::aboutLanguage() const { return QStringLiteral("Language"); }
// Each language is named in both scripts, so a user who cannot read the current interface language
// still recognises the entry. The form in the interface language comes first; the Japanese class
// reverses the order.
QString AppLocalizationsEn::aboutLanguageJapanese() const { return QStringLiteral("Japanese/日本語"); }
QString AppLocalizationsEn::aboutLanguageEnglish() const { return QStringLiteral("English/英語"); }
QString AppLocalizationsEn::aboutNotice() const { return QStringLiteral("Notice"); }
QString AppLocalizationsEn::aboutNoticeDescription() const {
    // Switching it on has no visible effect at once: the notice returns the next time the sound
    // control screen is displayed.
    return QStringLiteral("If you turn it ON, the next time the sound control screen is displayed, the notice to use the wireless neck speaker correctly will be displayed again.");
}
// The space after "Show" is part of the literal, because operator+ joins strings without adding a
// separator.
QString AppLocalizationsEn::aboutShowPombit() const { return QStringLiteral("Show ") + pombitEn; }
QString AppLocalizationsEn::aboutShowPombitDescription() const {
    // Both neighbouring literals carry a space on the side of the name. Trimming either one would
    // run the words together.
    return QStringLiteral("If OFF, the ") + pombitEn + QStringLiteral(" animation will be hidden.");
}
QString AppLocalizationsEn::aboutPombitAnimation() const { return pombitEn + QStringLiteral(" animation"); }
QString AppLocalizationsEn::aboutPombitAnimationDescription() const {
    // Describes a still picture in place of the moving one, whereas aboutShowPombitDescription is
    // about hiding. The two switches therefore need distinct wording.
    return QStringLiteral("Turn it OFF to display a still ") + pombitEn + QStringLiteral(".");
}
QString AppLocalizationsEn::aboutInitApp() const { return QStringLiteral("Init App"); }
QString AppLocalizationsEn::aboutInitAppMessage() const {
    // Asks for confirmation and, in brackets, lists what survives the reset: the Bluetooth
    // settings and those stored on the control device. Update the list if the reset begins to
    // cover more or less.
    return QStringLiteral("This will reset the app to the state it was in immediately after installation. Are you sure? \n (Bluetooth settings and settings on the control device will not be initialized)");
}
QString AppLocalizationsEn::aboutEndAppMessage() const {
    return QStringLiteral("App initialization is complete.\nThe app will now close. Please launch the app again.");
}
QString AppLocalizationsEn::aboutEndAppFailedMessage() const {
    // Differs from aboutEndAppMessage in the outcome and in asking for a second attempt, but both
    // announce that the app closes. "Init App" is a copy of the aboutInitApp text.
    return QStringLiteral("App initialization could not be completed.\nThe app will now close. Please launch the app again and try Init App once more.");
}
QString AppLocalizationsEn::aboutCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::aboutDiagnosticActivated() const { return QStringLiteral("Diagnostic functionality has been activated."); }
QString AppLocalizationsEn::diagModelNumber() const { return QStringLiteral("Model Number"); }
QString AppLocalizationsEn::diagBluetoothAddress() const { return QStringLiteral("Bluetooth Address"); }
QString AppLocalizationsEn::diagTransmitter() const { return QStringLiteral("Transmitter"); }
QString AppLocalizationsEn::diagNeckSpeaker1() const { return QStringLiteral("Wireless neck speaker 1"); }
QString AppLocalizationsEn::diagNeckSpeaker2() const { return QStringLiteral("Wireless neck speaker 2"); }
QString AppLocalizationsEn::diagCopyVersionInfo() const { return QStringLiteral("Copy version info to clipboard"); }
QString AppLocalizationsEn::diagCopyDebugInfo() const { return QStringLiteral("Copy debug info to clipboard"); }
// Confirms the action labelled by diagCopyVersionInfo; diagDebugInfoCopied does the same for
// diagCopyDebugInfo. Show it after the copy has been made, as it is in the past tense.
QString AppLocalizationsEn::diagVersionInfoCopied() const { return QStringLiteral("Version info copied to clipboard"); }
QString AppLocalizationsEn::diagDebugInfoCopied() const { return QStringLiteral("Debug info copied to clipboard"); }
QString AppLocalizationsEn::diagDownloadDeviceLog() const { return QStringLiteral("Download device log"); }

// --- ja ---
QString AppLocalizationsJa::legalUserLicenseInformation() const { return QStringLiteral("ユーザーライセンス情報"); }
QString AppLocalizationsJa::legalDisplayLicense() const { return QStringLiteral("ライセンスを表示する"); }
QString AppLocalizationsJa::legalAgreeAndStartUsing() const { return QStringLiteral("同意して利用を開始する"); }
QString AppLocalizationsJa::legalPrivacyPolicy() const { return QStringLiteral("プライバシーポリシー"); }
QString AppLocalizationsJa::legalPrivacyPolicyIntro() const {
    return QStringLiteral("本アプリは、プライバシーポリシーにしたがって運用しています。\nプライバシーポリシーをご確認いただき同意した上で、ご利用ください。");
}
QString AppLocalizationsJa::legalDisplayPrivacyPolicyInBrowser() const { return QStringLiteral("プライバシーポリシーをブラウザーで表示する。"); }
QString AppLocalizationsJa::legalAgreeToPrivacyPolicy() const { return QStringLiteral("プライバシーポリシーに同意する"); }
QString AppLocalizationsJa::legalPrivacyNoteNetwork() const {
    return QStringLiteral("* 同意されない場合、ネットワークを使用する一部の機能が利用できなくなります。");
}
QString AppLocalizationsJa::legalPrivacyNoteChangeLater() const {
    // The second and third entries must equal aboutThisApp and legalPrivacyPolicy of this class,
    // as in English.
    return QStringLiteral("* 後で[設定]>[このアプリについて]>[プライバシーポリシー]で変更できます。");
}
QString AppLocalizationsJa::legalDisagree() const { return QStringLiteral("同意しない"); }
QString AppLocalizationsJa::legalAgree() const { return QStringLiteral("同意する"); }
QString AppLocalizationsJa::licensesTitle() const { return QStringLiteral("ライセンス"); }
// Japanese has no plural form and uses the counter 件 for any number, so the test for 1 in the
// English version is not needed: 1 gives "ライセンス: 1 件".
QString AppLocalizationsJa::licensesCount(int count) const { return QStringLiteral("ライセンス: %1 件").arg(count); }
QString AppLocalizationsJa::aboutThisApp() const { return QStringLiteral("このアプリについて"); }
QString AppLocalizationsJa::aboutAppName() const { return QStringLiteral("アプリ名称"); }
QString AppLocalizationsJa::aboutAppVersion() const { return QStringLiteral("アプリバージョン"); }
QString AppLocalizationsJa::aboutLanguage() const { return QStringLiteral("言語"); }
QString AppLocalizationsJa::aboutLanguageJapanese() const { return QStringLiteral("日本語/Japanese"); }
QString AppLocalizationsJa::aboutLanguageEnglish() const { return QStringLiteral("英語/English"); }
QString AppLocalizationsJa::aboutNotice() const { return QStringLiteral("お知らせ"); }
QString AppLocalizationsJa::aboutNoticeDescription() const {
    return QStringLiteral("ONにすると、次回のサウンドコントロール画面表示時に、ワイヤレスネックスピーカーを正しくお使いいただくためのお知らせが再度表示されます。");
}
// The name comes first and の attaches directly to it, so the literal starts without a space.
QString AppLocalizationsJa::aboutShowPombit() const { return pombitJa + QStringLiteral("の表示"); }
QString AppLocalizationsJa::aboutShowPombitDescription() const {
    // The name stands between two literals that need no spaces around it.
    return QStringLiteral("OFFにすると、") + pombitJa + QStringLiteral("が非表示になります。");
}
QString AppLocalizationsJa::aboutPombitAnimation() const { return pombitJa + QStringLiteral("のアニメーション"); }
QString AppLocalizationsJa::aboutPombitAnimationDescription() const {
    // Here the word for still picture precedes the name, so the text is split at a different point
    // than in English. This is why each language joins its own pieces.
    return QStringLiteral("OFFにすると、静止画の") + pombitJa + QStringLiteral("を表示します。");
}
QString AppLocalizationsJa::aboutInitApp() const { return QStringLiteral("アプリの初期化"); }
QString AppLocalizationsJa::aboutInitAppMessage() const {
    // Also names the settings that are left alone, so it has to be kept in line with the English
    // text.
    return QStringLiteral("アプリをインストール直後の状態に戻します。よろしいですか？\n(Bluetooth設定や操作機器内の設定は初期化されません)");
}
QString AppLocalizationsJa::aboutEndAppMessage() const {
    return QStringLiteral("アプリの初期化が完了しました。\nアプリを終了します。再度アプリを起動してください。");
}
QString AppLocalizationsJa::aboutEndAppFailedMessage() const {
    // アプリの初期化 repeats the text of aboutInitApp, which the user has to find again after the
    // restart.
    return QStringLiteral("アプリの初期化を完了できませんでした。\nアプリを終了します。再度アプリを起動して、もう一度アプリの初期化を行ってください。");
}
QString AppLocalizationsJa::aboutCancel() const { return QStringLiteral("キャンセル"); }
QString AppLocalizationsJa::aboutDiagnosticActivated() const { return QStringLiteral("診断機能が有効になりました。"); }
QString AppLocalizationsJa::diagModelNumber() const { return QStringLiteral("品番"); }
QString AppLocalizationsJa::diagBluetoothAddress() const { return QStringLiteral("Bluetoothアドレス"); }
QString AppLocalizationsJa::diagTransmitter() const { return QStringLiteral("送信機"); }
QString AppLocalizationsJa::diagNeckSpeaker1() const { return QStringLiteral("ワイヤレスネックスピーカー1"); }
QString AppLocalizationsJa::diagNeckSpeaker2() const { return QStringLiteral("ワイヤレスネックスピーカー2"); }
QString AppLocalizationsJa::diagCopyVersionInfo() const { return QStringLiteral("バージョン情報をクリップボードにコピーする"); }
QString AppLocalizationsJa::diagCopyDebugInfo() const { return QStringLiteral("デバッグ情報をクリップボードにコピーする"); }
// A full sentence ending in 。, unlike the button text in diagCopyVersionInfo, so the two are easy
// to tell apart on screen.
QString AppLocalizationsJa::diagVersionInfoCopied() const { return QStringLiteral("バージョン情報をクリップボードにコピーしました。"); }
QString AppLocalizationsJa::diagDebugInfoCopied() const { return QStringLiteral("デバッグ情報をクリップボードにコピーしました。"); }
QString AppLocalizationsJa::diagDownloadDeviceLog() const { return QStringLiteral("機器内ログをダウンロードする"); }
