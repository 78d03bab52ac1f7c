// --- Texts: controls / dialogs / mascot (controls) --- English and Japanese definitions of l10n/texts_controls.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::dialogOk() const { return QStringLiteral("OK"); }
QString AppLocalizationsEn::customRegistrationTitle() const { return QStringLiteral("Custom Registration"); }
QString AppLocalizationsEn::customRegistrationMessage(const QString& soundModeName) const {
    return QStringLiteral("Register the currently selected sound mode (") + soundModeName +
           QStringLiteral(") to custom.\n\nPlease select the name to register the customization.");
}
QString AppLocalizationsEn::customRegistrationRegister() const { return QStringLiteral("Register"); }
QString AppLocalizationsEn::customRegistrationCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::pombitHintAnimationOn() const {
    return QStringLiteral("You can set animation to still image display or hide ") + QStringLiteral("Pombit") +
           QStringLiteral(" with \n") + QStringLiteral("Setting") + QStringLiteral(">") +
           QStringLiteral("About this app") + QStringLiteral("\n.");
}
QString AppLocalizationsEn::pombitHintAnimationOff() const {
    return QStringLiteral("Animation is OFF. You can turn animation ON with \n  ") + QStringLiteral("Setting") +
           QStringLiteral(">") + QStringLiteral("About this app") + QStringLiteral(">") + QStringLiteral("Pombit") +
           QStringLiteral(" animation") + QStringLiteral("\n.");
}
QString AppLocalizationsEn::pombitHintClickToSettings() const {
    return QStringLiteral("\n") + QStringLiteral("Click ") + QStringLiteral("Pombit") +
           QStringLiteral(" to switch to the settings screen.");
}
QString AppLocalizationsEn::pombitHiddenMessage() const {
    return QStringLiteral("To display ") + QStringLiteral("Pombit") + QStringLiteral(", please turn on '") +
           QStringLiteral("Show ") + QStringLiteral("Pombit") + QStringLiteral("'.");
}

// --- ja ---
QString AppLocalizationsJa::dialogOk() const { return QStringLiteral("OK"); }
QString AppLocalizationsJa::customRegistrationTitle() const { return QStringLiteral("カスタム登録"); }
QString AppLocalizationsJa::customRegistrationMessage(const QString& soundModeName) const {
    return QStringLiteral("現在選択中のサウンドモード(") + soundModeName +
           QStringLiteral(")をカスタム登録します。\n\n登録先のカスタム名を選択してください。");
}
QString AppLocalizationsJa::customRegistrationRegister() const { return QStringLiteral("登録"); }
QString AppLocalizationsJa::customRegistrationCancel() const { return QStringLiteral("キャンセル"); }
QString AppLocalizationsJa::pombitHintAnimationOn() const {
    return QStringLiteral("設定") + QStringLiteral(">") + QStringLiteral("このアプリについて") +
           QStringLiteral("\nでアニメーションを静止画表示にしたり、") + QStringLiteral("ポンビット") +
           QStringLiteral("を非表示にできます。");
}
QString AppLocalizationsJa::pombitHintAnimationOff() const {
    return QStringLiteral("アニメーションがOFFになっています。\n  ") + QStringLiteral("設定") + QStringLiteral(">") +
           QStringLiteral("このアプリについて") + QStringLiteral(">") + QStringLiteral("ポンビット") +
           QStringLiteral("のアニメーション") + QStringLiteral("\nでアニメーションをONにできます。");
}
QString AppLocalizationsJa::pombitHintClickToSettings() const {
    return QStringLiteral("\n") + QStringLiteral("ポンビット") + QStringLiteral("をクリックすると設定画面に切り替わります。");
}
QString AppLocalizationsJa::pombitHiddenMessage() const {
    return QStringLiteral("ポンビット") + QStringLiteral("を表示するには、「") + QStringLiteral("ポンビット") +
           QStringLiteral("の表示") + QStringLiteral("」をONにしてください。");
}
