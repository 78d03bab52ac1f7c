// --- Texts: controls / dialogs / mascot (controls) --- English and Japanese definitions of l10n/texts_controls.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::dialogOk() const { return QStringLiteral("OK"); }
QString AppLocalizationsEn::customRegistrationTitle() const { return QStringLiteral("Custom Registration"); }
// The brackets around the mode name are split over the two literals: "Movie" gives "... sound mode
// (Movie) to custom.", and an empty name would leave "()". The double line feed puts a blank line
// before the request to choose a name, so the dialog must allow several lines.
QString AppLocalizationsEn::customRegistrationMessage(const QString& soundModeName) const {
    return QStringLiteral("Register the currently selected sound mode (") + soundModeName +
           QStringLiteral(") to custom.\n\nPlease select the name to register the customization.");
}
QString AppLocalizationsEn::customRegistrationRegister() const { return QStringLiteral("Register"); }
QString AppLocalizationsEn::customRegistrationCancel() const { return QStringLiteral("Cancel"); }
// Describes the way to a still image or to hiding the mascot, so it suits the state in which the
// animation runs. Joined, the pieces give the menu path "Setting>About this app" on a line of its
// own. That path is typed in here and does not follow a renamed menu.
QString AppLocalizationsEn::pombitHintAnimationOn() const {
    return QStringLiteral("You can set animation to still image display or hide ") + QStringLiteral("Pombit") +
           QStringLiteral(" with \n") + QStringLiteral("Setting") + QStringLiteral(">") +
           QStringLiteral("About this app") + QStringLiteral("\n.");
}
// Counterpart for the state with the animation off, with a path one level deeper: "Setting>About
// this app>", then the mascot's name and "animation". The two blanks after the line feed indent
// the path.
QString AppLocalizationsEn::pombitHintAnimationOff() const {
    return QStringLiteral("Animation is OFF. You can turn animation ON with \n  ") + QStringLiteral("Setting") +
           QStringLiteral(">") + QStringLiteral("About this app") + QStringLiteral(">") + QStringLiteral("Pombit") +
           QStringLiteral(" animation") + QStringLiteral("\n.");
}
// Begins with a line feed, so it is shaped to be appended to another text, such as one of the two
// animation hints. Shown alone it would start with an empty line.
QString AppLocalizationsEn::pombitHintClickToSettings() const {
    return QStringLiteral("\n") + QStringLiteral("Click ") + QStringLiteral("Pombit") +
           QStringLiteral(" to switch to the settings screen.");
}
// The part between the single quotes spells out the name of the switch to turn on. If the label of
// that switch changes, this text has to change with it.
QString AppLocalizationsEn::pombitHiddenMessage() const {
    return QStringLiteral("To display ") + QStringLiteral("Pombit") + QStringLiteral(", please turn on '") +
           QStringLiteral("Show ") + QStringLiteral("Pombit") + QStringLiteral("'.");
}

// --- ja ---
QString AppLocalizationsJa::dialogOk() const { return QStringLiteral("OK"); }
QString AppLocalizationsJa::customRegistrationTitle() const { return QStringLiteral("カスタム登録"); }
// Takes the same parameter as the English definition, as the shared entry in the header requires.
// The name again stands between brackets that belong to two different literals.
QString AppLocalizationsJa::customRegistrationMessage(const QString& soundModeName) const {
    return QStringLiteral("現在選択中のサウンドモード(") + soundModeName +
           QStringLiteral(")をカスタム登録します。\n\n登録先のカスタム名を選択してください。");
}
QString AppLocalizationsJa::customRegistrationRegister() const { return QStringLiteral("登録"); }
QString AppLocalizationsJa::customRegistrationCancel() const { return QStringLiteral("キャンセル"); }
// The menu path opens the sentence here, while in English it ends it, so the line feed follows the
// path instead of preceding it.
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
// The mascot's name comes before the word for showing it, the reverse of the English order, and it
// appears twice: once as the thing to display and once inside the quoted switch name.
QString AppLocalizationsJa::pombitHiddenMessage() const {
    return QStringLiteral("ポンビット") + QStringLiteral("を表示するには、「") + QStringLiteral("ポンビット") +
           QStringLiteral("の表示") + QStringLiteral("」をONにしてください。");
}

// --- names read out by assistive technology: en ---
QString AppLocalizationsEn::a11yNamed(const QString& what, const QString& which) const { return what + QStringLiteral(": ") + which; }
QString AppLocalizationsEn::a11yLeft() const { return QStringLiteral("Left"); }
QString AppLocalizationsEn::a11yRight() const { return QStringLiteral("Right"); }
// The band is text, not a number: "EQ" and "3" give "EQ band 3". Counting from zero or one is
// decided by the caller.
QString AppLocalizationsEn::a11yEqBand(const QString& eqName, const QString& band) const {
    return eqName + QStringLiteral(" band ") + band;
}
QString AppLocalizationsEn::a11yEnableMark(const QString& modeName) const {
    return QStringLiteral("Use ") + modeName + QStringLiteral(" on the sound mode button");
}
// The shortcut is spelled out in the name because a listener cannot see that the entry can be
// moved. It is plain text, so if the keys change, it must be edited in both languages.
QString AppLocalizationsEn::a11yMoveMode(const QString& modeName) const {
    return QStringLiteral("Order of ") + modeName + QStringLiteral(" (Ctrl+Up or Ctrl+Down moves it)");
}
QString AppLocalizationsEn::a11ySelectDevice() const { return QStringLiteral("Select device"); }
QString AppLocalizationsEn::a11yPowerOff() const { return QStringLiteral("Power off"); }
QString AppLocalizationsEn::a11yNextMode() const { return QStringLiteral("Next sound mode"); }
QString AppLocalizationsEn::a11yRecord() const { return QStringLiteral("Record"); }
QString AppLocalizationsEn::a11yPlay() const { return QStringLiteral("Play"); }
QString AppLocalizationsEn::a11yBack() const { return QStringLiteral("Back"); }
QString AppLocalizationsEn::a11yNavControl() const { return QStringLiteral("Sound settings"); }
QString AppLocalizationsEn::a11yNavSettings() const { return QStringLiteral("Settings"); }
QString AppLocalizationsEn::a11yNavFirmwareUpdate() const { return QStringLiteral("Firmware update"); }
QString AppLocalizationsEn::a11yNavDiagnostic() const { return QStringLiteral("Diagnostics"); }
QString AppLocalizationsEn::a11yFirmwareFile() const { return QStringLiteral("Firmware file"); }
QString AppLocalizationsEn::a11yTheme(const QString& which) const { return QStringLiteral("Lamp colour ") + which; }

// --- names read out by assistive technology: ja ---
QString AppLocalizationsJa::a11yNamed(const QString& what, const QString& which) const { return what + QStringLiteral("：") + which; }
QString AppLocalizationsJa::a11yLeft() const { return QStringLiteral("左"); }
QString AppLocalizationsJa::a11yRight() const { return QStringLiteral("右"); }
// Keeps a blank between the equalizer name and the word for band but none before the band itself,
// so "EQ" and "3" are read as one name ending in 3.
QString AppLocalizationsJa::a11yEqBand(const QString& eqName, const QString& band) const {
    return eqName + QStringLiteral(" バンド") + band;
}
QString AppLocalizationsJa::a11yEnableMark(const QString& modeName) const {
    return QStringLiteral("サウンドモードボタンで") + modeName + QStringLiteral("を使う");
}
QString AppLocalizationsJa::a11yMoveMode(const QString& modeName) const {
    return modeName + QStringLiteral("の順番（Ctrl+↑・Ctrl+↓で移動）");
}
QString AppLocalizationsJa::a11ySelectDevice() const { return QStringLiteral("デバイスを選択"); }
QString AppLocalizationsJa::a11yPowerOff() const { return QStringLiteral("電源オフ"); }
QString AppLocalizationsJa::a11yNextMode() const { return QStringLiteral("次のサウンドモード"); }
QString AppLocalizationsJa::a11yRecord() const { return QStringLiteral("録音"); }
QString AppLocalizationsJa::a11yPlay() const { return QStringLiteral("再生"); }
QString AppLocalizationsJa::a11yBack() const { return QStringLiteral("戻る"); }
QString AppLocalizationsJa::a11yNavControl() const { return QStringLiteral("サウンド設定"); }
QString AppLocalizationsJa::a11yNavSettings() const { return QStringLiteral("設定"); }
QString AppLocalizationsJa::a11yNavFirmwareUpdate() const { return QStringLiteral("ファームウェアアップデート"); }
QString AppLocalizationsJa::a11yNavDiagnostic() const { return QStringLiteral("診断"); }
QString AppLocalizationsJa::a11yFirmwareFile() const { return QStringLiteral("ファームウェアファイル"); }
// The value follows the word directly, without the blank that ends the English literal.
QString AppLocalizationsJa::a11yTheme(const QString& which) const { return QStringLiteral("ランプカラー") + which; }
