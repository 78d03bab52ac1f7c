// --- Texts: sound modes, equaliser and microphone test --- English and Japanese definitions of
// l10n/texts_soundmode.h.
#include "l10n/app_localizations.h"

// Short alias for this file, removed again by the #undef at the end so that it cannot leak into
// other code compiled in the same unit. The argument must be a string literal, since the macro
// builds the string data at compile time; variable parts are therefore joined with + outside S.
// Until the #undef, a lone identifier S is replaced as well, so don't use it as a name.
#define S QStringLiteral

// --- en ---
QString AppLocalizationsEn::soundModeTitle() const { return S("Sound Mode"); }
QString AppLocalizationsEn::soundModeShowFrontRearTogether() const { return S("Show front and rear together"); }
QString AppLocalizationsEn::soundModeCustomRegistration() const { return S("Custom Registration"); }
// The mode name goes inside the brackets, and the line break is part of the text. "Music" gives
// "...sound mode(Music).", followed by the second sentence on a new line, so the place that shows
// it needs room for more than one line.
QString AppLocalizationsEn::soundModeCustomRegistrationHint(const QString& modeName) const {
    return S("You can customize the currently selected sound mode(") + modeName +
           S(").\nBy customizing, you can adjust the equalizer and enjoy music with your preferred sound settings.");
}
QString AppLocalizationsEn::soundModeCustomTooltip(const QString& modeName, const QString& sourceName) const {
    // Builds two lines, with the order of the arguments deciding which name lands where: "A" and
    // "B" give "Mode:A" above "Source:B". Both are strings, so the compiler will not notice if
    // they are swapped.
    return S("Mode:") + modeName + S("\n") + S("Source:") + sourceName;
}
QString AppLocalizationsEn::soundModeEnableTooltip() const {
    // The two adjacent literals are joined by the compiler into one string. The space at the end
    // of the first is needed; without it the words would run together as "areunchecked".
    return S("You can customize the behavior of the sound mode button on the main unit. Sound modes that are "
             "unchecked will be skipped when the button is pressed.");
}
QString AppLocalizationsEn::soundModeOrderTooltip() const {
    return S("You can customize the behavior of the sound mode button on the main unit. You can change the order "
             "of sound modes that change when you press a button.");
}
QString AppLocalizationsEn::soundModeNextButtonTooltip() const {
    // Promises the same order as the button on the main unit. Code that steps through the modes
    // must follow the order and the skipping described in the two tooltips above, or this sentence
    // becomes untrue.
    return S("Switches the sound mode in order in the same way as the sound mode button on the main unit.");
}
QString AppLocalizationsEn::soundModeEditButton() const { return S("Edit"); }
QString AppLocalizationsEn::soundModeEditButtonTooltip() const {
    return S("You can customize the behavior of the sound mode button on the main unit. You can change the sound "
             "modes and their order when you press the sound mode button.");
}
QString AppLocalizationsEn::editCustomNameTitle() const { return S("Edit Sound Mode Name"); }
// The limit is in bytes, not characters. Counted in UTF-8, a kana character takes three bytes, so
// 128 bytes hold 42 of them (126 bytes), against 128 ASCII letters. The number is plain text here:
// a changed limit must be entered by hand.
QString AppLocalizationsEn::editCustomNameTooLong() const { return S("Name is too long (max 128 bytes)"); }
QString AppLocalizationsEn::editCustomNameRegister() const { return S("Register"); }
QString AppLocalizationsEn::editCustomNameCancel() const { return S("Cancel"); }
// The middle dot is not an ASCII character, so even the English block depends on the source being
// read as UTF-8.
QString AppLocalizationsEn::eqFrontRear() const { return S("Front EQ・Rear EQ"); }
QString AppLocalizationsEn::eqFront() const { return S("Front EQ"); }
QString AppLocalizationsEn::eqRear() const { return S("Rear EQ"); }
QString AppLocalizationsEn::eqEqualizer() const { return S("Equalizer"); }
QString AppLocalizationsEn::eqExpandTooltip() const {
    return S("Enlarges the graphic equalizer horizontally. Allows fine adjustments.");
}
QString AppLocalizationsEn::eqNotCustomMode(const QString& modeName) const {
    // modeName is set between the brackets, so "Music" gives "...the current sound mode (Music) as
    // custom and use it." An empty name would leave an empty pair of brackets.
    return S("The equalizer can be adjusted in custom mode. Please register the current sound mode (") + modeName +
           S(") as custom and use it.");
}
QString AppLocalizationsEn::eqCombineTitle() const { return S("Integrate Front EQ and Rear EQ"); }
QString AppLocalizationsEn::eqCombineMessage() const { return S("Integrate Rear EQ with Front EQ"); }
// Worded like editCustomNameCancel and micTestSelectorChangeCancel but kept as a separate text, so
// one dialog's button can be renamed without touching the others.
QString AppLocalizationsEn::eqCombineCancel() const { return S("Cancel"); }
QString AppLocalizationsEn::micTestTitle() const { return S("Microphone Test"); }
QString AppLocalizationsEn::micTestInfo() const {
    // The second sentence is a promise to the user: recordings have to be removed when the app
    // closes. Changing how long they are kept means changing this text and its Japanese
    // counterpart.
    return S("You can record and playback microphone input on the main unit. \nData will be deleted when the app is "
             "closed.");
}
QString AppLocalizationsEn::micTestUnableToStartTitle() const { return S("Unable to start recording."); }
QString AppLocalizationsEn::micTestNoMicrophone() const {
    return S("No microphone was found. Please check the transmitter connection.");
}
QString AppLocalizationsEn::micTestNoAudioModule() const {
    return S("The app's audio module is missing, so nothing can be recorded. Please reinstall CORVANE Engine.");
}
QString AppLocalizationsEn::micTestNotSaved() const {
    return S("The recording could not be saved. Please check that your Documents folder can be written to and has "
             "free space.");
}
QString AppLocalizationsEn::micTestNotSavedSizeLimit() const {
    // ulimit -f is the shell's limit on the size of files a process may write, and started
    // programs inherit it. Freeing disk space, as micTestNotSaved advises, would not help here,
    // hence the separate text.
    return S("The recording could not be saved: it would be larger than the file-size limit this session was started "
             "with (ulimit -f). Start the app without that limit to record.");
}
QString AppLocalizationsEn::micTestNotPlayable() const {
    // The recording itself succeeded, so the advice is to press Play again and not to record
    // again. That holds as long as the recording is kept after a failed playback attempt.
    return S("The recording was made but cannot be played: there is no room for its playback copy in your Documents "
             "folder or the app's folder. Free some space and press Play again.");
}
QString AppLocalizationsEn::micTestBluetoothToRecord() const { return S("Please connect via Bluetooth to record."); }
QString AppLocalizationsEn::micTestBluetoothToPlayback() const { return S("Please connect via Bluetooth to playback."); }
QString AppLocalizationsEn::micTestSelectorChangeTitle() const { return S("Playback recorded audio"); }
QString AppLocalizationsEn::micTestSelectorChangeMessage(const QString& selectorName) const {
    // selectorName stands in mid-sentence with its spaces supplied by the literals: "Bluetooth"
    // gives "Would you like to change the selector to Bluetooth and start to playback?"
    return S("Would you like to change the selector to ") + selectorName + S(" and start to playback?");
}
QString AppLocalizationsEn::micTestSelectorChangeCancel() const { return S("Cancel"); }
QString AppLocalizationsEn::micTestBluetoothNotConnectedTitle() const { return S("Bluetooth not connected"); }
QString AppLocalizationsEn::micTestBluetoothNotConnectedText() const {
    return S("You are not connected to Bluetooth, or you are connected to another device.");
}
QString AppLocalizationsEn::micTestPlaybackNotice(const QString& modelName) const {
    // The first literal ends with a space and the last begins with a bracket, so modelName must be
    // the bare model, without the brand in front. "X1" yields "X1(Chat) to (Game)."
    return S("If you cannot hear the playback sound, please change your speaker output device from Halvetra ") +
           modelName + S("(Chat) to (Game).");
}

// --- ja ---
QString AppLocalizationsJa::soundModeTitle() const { return S("サウンドモード"); }
QString AppLocalizationsJa::soundModeShowFrontRearTogether() const { return S("フロントとリアをまとめて表示"); }
QString AppLocalizationsJa::soundModeCustomRegistration() const { return S("カスタム登録"); }
QString AppLocalizationsJa::soundModeCustomRegistrationHint(const QString& modeName) const {
    return S("現在選択中のサウンドモード(") + modeName +
           S(")をカスタム登録することができます。\nカスタム登録すると、イコライザーを調整できるようになり、お好みのイコライザーで音楽をお楽しみいただけます。");
}
QString AppLocalizationsJa::soundModeCustomTooltip(const QString& modeName, const QString& sourceName) const {
    // Uses full-width colons where the English text has ASCII ones, so the tooltip cannot be split
    // at ":" in both languages. The line break between the two parts is the same.
    return S("モード：") + modeName + S("\n") + S("登録元：") + sourceName;
}
QString AppLocalizationsJa::soundModeEnableTooltip() const {
    return S("本体のサウンドモードボタンの動作をカスタマイズできます。チェックを外したサウンドモードはボタンを押した時にスキップされます。");
}
QString AppLocalizationsJa::soundModeOrderTooltip() const {
    return S("本体のサウンドモードボタンの動作をカスタマイズできます。ボタンを押した時に変化するサウンドモードの順序を変更できます。");
}
QString AppLocalizationsJa::soundModeNextButtonTooltip() const {
    return S("本体のサウンドモードボタンと同様にサウンドモードを順番に切り替えます。");
}
QString AppLocalizationsJa::soundModeEditButton() const { return S("編集"); }
QString AppLocalizationsJa::soundModeEditButtonTooltip() const {
    return S("本体のサウンドモードボタンの動作をカスタマイズできます。サウンドモードボタンを押した時に切り替わるサウンドモードやその順序を変更できます。");
}
QString AppLocalizationsJa::editCustomNameTitle() const { return S("サウンドモード名の編集"); }
QString AppLocalizationsJa::editCustomNameTooLong() const { return S("Name is too long (max 128 bytes)"); }
QString AppLocalizationsJa::editCustomNameRegister() const { return S("登録"); }
QString AppLocalizationsJa::editCustomNameCancel() const { return S("キャンセル"); }
QString AppLocalizationsJa::eqFrontRear() const { return S("フロントEQ・リアEQ"); }
QString AppLocalizationsJa::eqFront() const { return S("フロントEQ"); }
QString AppLocalizationsJa::eqRear() const { return S("リアEQ"); }
QString AppLocalizationsJa::eqEqualizer() const { return S("イコライザー"); }
QString AppLocalizationsJa::eqExpandTooltip() const {
    return S("グラフィック イコライザーを横向きに拡大表示します。細やかな調整ができます。");
}
QString AppLocalizationsJa::eqNotCustomMode(const QString& modeName) const {
    return S("イコライザーは、カスタムモードで調整できます。現在のサウンドモード(") + modeName +
           S(")をカスタムに登録して、ご利用ください。");
}
QString AppLocalizationsJa::eqCombineTitle() const { return S("フロントEQとリアEQの統合"); }
QString AppLocalizationsJa::eqCombineMessage() const { return S("リアEQをフロントEQと統合します。"); }
QString AppLocalizationsJa::eqCombineCancel() const { return S("キャンセル"); }
QString AppLocalizationsJa::micTestTitle() const { return S("マイクテスト"); }
QString AppLocalizationsJa::micTestInfo() const {
    // Contains two line breaks and so fills at least three lines, against two for the English
    // text. A label sized for the English version would cut this one off.
    return S("ワイヤレスネックスピーカーのマイク入力を録音し、\n再生してマイク入力を確認できます。\n録音データはアプリ終了時に削除されます。");
}
QString AppLocalizationsJa::micTestUnableToStartTitle() const { return S("録音を開始できませんでした。"); }
QString AppLocalizationsJa::micTestNoMicrophone() const {
    return S("マイクが見つかりませんでした。送信機の接続を確認してください。");
}
QString AppLocalizationsJa::micTestNoAudioModule() const {
    return S("アプリのオーディオモジュールが見つからないため、録音できません。CORVANE Engine を再インストールしてください。");
}
QString AppLocalizationsJa::micTestNotSaved() const {
    return S("録音を保存できませんでした。ドキュメントフォルダに書き込みができ、空き容量があるか確認してください。");
}
QString AppLocalizationsJa::micTestNotSavedSizeLimit() const {
    return S("このセッションのファイルサイズ上限（ulimit -f）を超えるため、録音を保存できませんでした。録音するには、上限なしでアプリを起動してください。");
}
QString AppLocalizationsJa::micTestNotPlayable() const {
    return S("録音はできましたが、再生できません。ドキュメントフォルダにもアプリのフォルダにも再生用のコピーを書き込めませんでした。空き容量を確保してから、もう一度再生してください。");
}
QString AppLocalizationsJa::micTestBluetoothToRecord() const { return S("録音するためには、Bluetoothで接続してください。"); }
QString AppLocalizationsJa::micTestBluetoothToPlayback() const { return S("再生するためには、Bluetoothで接続してください。"); }
QString AppLocalizationsJa::micTestSelectorChangeTitle() const { return S("録音したマイク音声を再生します。"); }
QString AppLocalizationsJa::micTestSelectorChangeMessage(const QString& selectorName) const {
    // The particle に follows the name directly, so no space is added: "Bluetooth" gives
    // "セレクターをBluetoothに変更して再生しますか？"
    return S("セレクターを") + selectorName + S("に変更して再生しますか？");
}
QString AppLocalizationsJa::micTestSelectorChangeCancel() const { return S("キャンセル"); }
QString AppLocalizationsJa::micTestBluetoothNotConnectedTitle() const { return S("Bluetooth未接続"); }
QString AppLocalizationsJa::micTestBluetoothNotConnectedText() const {
    return S("Bluetooth接続していないか、別の機器とBluetooth接続しています。");
}
QString AppLocalizationsJa::micTestPlaybackNotice(const QString& modelName) const {
    // As in English, modelName is placed right after the brand and directly before "(Chat)". The
    // words Chat and Game stay in Latin letters, so the user can compare them with the device
    // names.
    return S("再生音が聞こえない場合は、スピーカーの出力デバイスを Halvetra ") + modelName + S("(Chat)から(Game)に変更してください。");
}
#undef S
