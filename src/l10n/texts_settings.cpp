// --- Texts: settings (settings) --- English and Japanese definitions of l10n/texts_settings.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::settingsTitle() const { return QStringLiteral("Setting:"); }
// The wording fixes where the menu stands, to the left of this text, and the Japanese version
// names the left side as well. A layout that places the menu elsewhere needs a different text.
QString AppLocalizationsEn::settingsSelectFromMenu() const { return QStringLiteral("Please select from the menu on the left"); }
QString AppLocalizationsEn::settingsAction() const { return QStringLiteral("Action"); }
// selectDeviceClosingText repeats this caption inside its sentence as typed text. Renaming the
// caption here alone would send the user to a menu entry that no longer carries that name.
QString AppLocalizationsEn::settingsRegisterDevice() const { return QStringLiteral("Register device"); }
QString AppLocalizationsEn::settingsUseAnotherDevice() const { return QStringLiteral("use another device"); }
QString AppLocalizationsEn::settingsTwoNeckSpeakers() const { return QStringLiteral("Enjoy music simultaneously with two neck speakers"); }
QString AppLocalizationsEn::settingsSystem() const { return QStringLiteral("System"); }
QString AppLocalizationsEn::settingsHelp() const { return QStringLiteral("Help"); }
QString AppLocalizationsEn::settingsHelpWebsite() const { return QStringLiteral("Help website"); }
QString AppLocalizationsEn::settingsProductInformation() const { return QStringLiteral("Product Information"); }
QString AppLocalizationsEn::settingsAboutThisApp() const { return QStringLiteral("About this app"); }
// Several texts depend on this setting: two descriptions, the energy note and settingsAutoOffOn,
// which words the value. If the behaviour of the setting changes, look at all of them, in both
// languages.
QString AppLocalizationsEn::settingsAutoOff() const { return QStringLiteral("Auto Off"); }
QString AppLocalizationsEn::settingsLightingSettings() const { return QStringLiteral("Lighting Settings"); }
QString AppLocalizationsEn::settingsSelectorIndication() const { return QStringLiteral("Selector Indication"); }
QString AppLocalizationsEn::settingsStartupSound() const { return QStringLiteral("Neck speaker startup sound"); }
QString AppLocalizationsEn::settingsNotificationVolume() const { return QStringLiteral("Notification volume"); }
QString AppLocalizationsEn::settingsIndicatorLamp() const { return QStringLiteral("Indicator Lamp Adjustment"); }
QString AppLocalizationsEn::settingsAudioDelay() const { return QStringLiteral("Audio Delay"); }
QString AppLocalizationsEn::settingsConnect() const { return QStringLiteral("Connect"); }
QString AppLocalizationsEn::settingsBtAutoConnect() const { return QStringLiteral("Bluetooth Auto Connect"); }
QString AppLocalizationsEn::settingsPreferredChat() const { return QStringLiteral("Preferred voice chat Selector"); }
// The five minutes are part of the sentence and not a parameter, so this text fits a setting whose
// time is fixed. Where the time can be chosen, settingsAutoOffDurationDescription is the one that
// stays true; the caller has to pick between them.
QString AppLocalizationsEn::settingsAutoOffDescription() const { return QStringLiteral("When set to ON, the wireless neck speaker will automatically turn off if there is no sound for more than 5 minutes during wireless connection."); }
// Speaks of "the set time" without a number, so the sentence holds for whatever duration is
// selected. The minutes themselves can be shown with settingsAutoOffOn.
QString AppLocalizationsEn::settingsAutoOffDurationDescription() const { return QStringLiteral("If set to ON, the wireless neck speaker will automatically turn off if there is no sound for more than the set time during a wireless connection."); }
// Explains what OFF does, whereas the auto-off descriptions explain ON. The control next to this
// text must use the same sense: if its value were inverted, the sentence would say the opposite of
// what happens.
QString AppLocalizationsEn::settingsLightingDescription() const { return QStringLiteral("When set to OFF, the operation indicator of the wireless neck speaker during wireless connection can be turned off."); }
QString AppLocalizationsEn::settingsSelectorIndicationDescription() const { return QStringLiteral("When powering on, the selector position will be announced."); }
QString AppLocalizationsEn::settingsStartupSoundDescription() const { return QStringLiteral("When set to OFF, the startup sound when the neck speaker is connected to the transmitter can be muted. "); }
// Announces a side effect: a change makes the current sound mode name be spoken, which also lets
// the user hear the new volume. If a change no longer triggered speech, the second sentence would
// have to go in both languages.
QString AppLocalizationsEn::settingsNotificationVolumeDescription() const { return QStringLiteral("Adjusts the volume of the notification voice. When changed, the current sound mode name will be spoken."); }
QString AppLocalizationsEn::settingsIndicatorLampDescription() const { return QStringLiteral("You can finely adjust the color of the indicator lights on the left and right sides of the neck speaker. Use this feature if you want to match the color tones of both lights."); }
// The correction works in one direction. Delaying the sound helps when it runs ahead of the
// picture; sound that already lags would fall further behind.
QString AppLocalizationsEn::settingsAudioDelayDescription() const { return QStringLiteral("When playing a connected device, if the audio sounds out of sync with the video, the audio will be delayed before being output."); }
QString AppLocalizationsEn::settingsBtAutoConnectDescription() const { return QStringLiteral("When the transmitter and neck speaker establish a wireless connection, it will automatically connect to the last connected Bluetooth device."); }
// The user's choice counts while USB (Chat) and Bluetooth are both connected. With just one of
// them connected, that one is used whatever was chosen, so the stored preference can differ from
// the selector in use.
QString AppLocalizationsEn::settingsPreferredChatDescription() const { return QStringLiteral("Select the selector to use for voice chat when both USB (Chat) and Bluetooth are connected. If both are not connected, the connected selector will be automatically selected."); }
// CEC lets devices joined by HDMI send control commands to one another, so switching this on can
// affect other equipment on the connection as well.
QString AppLocalizationsEn::settingsHdmiControlDescription() const { return QStringLiteral("Turning this on enables the HDMI CEC (Consumer Electronics Control) function."); }
// The warning concerns the disabled state, while the descriptions above tell what ON does. The
// note can therefore stand beside either description without contradicting it.
QString AppLocalizationsEn::settingsAutoOffNote() const { return QStringLiteral("Note: Energy consumption increases when you disable the auto off function."); }
// n is ready-made text for the minutes and goes in as it comes, without number formatting, unit
// conversion or a check. "5" gives "ON(5 min)", and an empty string gives "ON( min)". A duration
// held in seconds must be converted by the caller first.
QString AppLocalizationsEn::settingsAutoOffOn(const QString& n) const { return QStringLiteral("ON(") + n + QStringLiteral(" min)"); }
QString AppLocalizationsEn::selectDeviceClosingText() const { return QStringLiteral("To add a device to be operated, add the device using the Register device menu."); }
QString AppLocalizationsEn::productInfoModelNumber() const { return QStringLiteral("Model Number"); }
QString AppLocalizationsEn::productInfoBluetoothAddress() const { return QStringLiteral("Bluetooth Address"); }
QString AppLocalizationsEn::productInfoFirmwareVersion() const { return QStringLiteral("Firmware Version"); }
QString AppLocalizationsEn::productInfoTransmitter() const { return QStringLiteral("Transmitter"); }
// The number is part of the caption, not a parameter. Supporting a further speaker would take a
// new text in the header and in both languages.
QString AppLocalizationsEn::productInfoNeckSpeaker1() const { return QStringLiteral("Wireless neck speaker 1"); }
QString AppLocalizationsEn::productInfoNeckSpeaker2() const { return QStringLiteral("Wireless neck speaker 2"); }
QString AppLocalizationsEn::productInfoMain() const { return QStringLiteral("Main"); }
// The spaces around name belong to the literals, so name should come without its own: "Wireless
// neck speaker 1" gives "Blinks the Wireless neck speaker 1 lamp for a few seconds." Because the
// pieces are joined with + and not filled into a %1 placeholder, a percent sign in name passes
// through unchanged.
QString AppLocalizationsEn::productInfoBlinkTooltip(const QString& name) const { return QStringLiteral("Blinks the ") + name + QStringLiteral(" lamp for a few seconds."); }
// The full stop is added after name, so name must not end with one. "Main" gives "The wireless
// neck speaker whose light is blinking is Main." Passing the same name as to
// productInfoBlinkTooltip lets the user match the two texts.
QString AppLocalizationsEn::productInfoBlinking(const QString& name) const { return QStringLiteral("The wireless neck speaker whose light is blinking is ") + name + QStringLiteral("."); }
QString AppLocalizationsEn::productInfoPrivacyTitle() const { return QStringLiteral("Obtain information by agreeing to the privacy policy"); }
// Names consent as the condition for obtaining version information. It fits the state before
// agreement, while productInfoOfflineText covers an attempt that failed for lack of a connection;
// swapping them would point the user to the wrong remedy.
QString AppLocalizationsEn::productInfoPrivacyText() const { return QStringLiteral("By agreeing to the privacy policy, you can obtain firmware version information."); }
QString AppLocalizationsEn::productInfoOfflineTitle() const { return QStringLiteral("Unable to connect to the internet"); }
// Asks the user to try again, so wherever it is shown there should be a way to repeat the check,
// such as a control captioned with productInfoCheckLatest.
QString AppLocalizationsEn::productInfoOfflineText() const { return QStringLiteral("Unable to obtain latest version information. Please check your internet connection and try again."); }
QString AppLocalizationsEn::productInfoCheckLatest() const { return QStringLiteral("Check latest firmware version"); }
// States the outcome of a check and excludes productInfoUpToDate: showing both at once would
// contradict itself. The action that follows from this outcome has its own caption,
// productInfoUpdateFirmware.
QString AppLocalizationsEn::productInfoNewFirmware() const { return QStringLiteral("New firmware is available."); }
QString AppLocalizationsEn::productInfoUpdateFirmware() const { return QStringLiteral("Update Firmware"); }
QString AppLocalizationsEn::productInfoUpToDate() const { return QStringLiteral("Firmware is up to date."); }
QString AppLocalizationsEn::helpOperatingInstructions() const { return QStringLiteral("Operating Instructions"); }
QString AppLocalizationsEn::helpHowToUseApp() const { return QStringLiteral("How to use this app"); }
QString AppLocalizationsEn::helpTroubleshooting() const { return QStringLiteral("Troubleshooting"); }
QString AppLocalizationsEn::helpNews() const { return QStringLiteral("News / Announcements"); }
QString AppLocalizationsEn::helpFirmwareUpdateInfo() const { return QStringLiteral("Firmware update information"); }

// --- ja ---
QString AppLocalizationsJa::settingsTitle() const { return QStringLiteral("設定:"); }
// Ends with the Japanese full stop, while the English text has no closing mark. Punctuation
// belongs to each language's text, so a caller should not append its own.
QString AppLocalizationsJa::settingsSelectFromMenu() const { return QStringLiteral("左のメニューから選択してください。"); }
QString AppLocalizationsJa::settingsAction() const { return QStringLiteral("アクション"); }
QString AppLocalizationsJa::settingsRegisterDevice() const { return QStringLiteral("機器を登録する"); }
QString AppLocalizationsJa::settingsUseAnotherDevice() const { return QStringLiteral("別の機器を使う"); }
QString AppLocalizationsJa::settingsTwoNeckSpeakers() const { return QStringLiteral("2台のネックスピーカーで同時に音楽を楽しむ"); }
QString AppLocalizationsJa::settingsSystem() const { return QStringLiteral("システム"); }
QString AppLocalizationsJa::settingsHelp() const { return QStringLiteral("ヘルプ"); }
QString AppLocalizationsJa::settingsHelpWebsite() const { return QStringLiteral("おたすけウェブサイト"); }
QString AppLocalizationsJa::settingsProductInformation() const { return QStringLiteral("製品情報"); }
QString AppLocalizationsJa::settingsAboutThisApp() const { return QStringLiteral("このアプリについて"); }
QString AppLocalizationsJa::settingsAutoOff() const { return QStringLiteral("オートオフ"); }
QString AppLocalizationsJa::settingsLightingSettings() const { return QStringLiteral("ライティング設定"); }
QString AppLocalizationsJa::settingsSelectorIndication() const { return QStringLiteral("セレクター名お知らせ"); }
QString AppLocalizationsJa::settingsStartupSound() const { return QStringLiteral("ネックスピーカー起動音"); }
QString AppLocalizationsJa::settingsNotificationVolume() const { return QStringLiteral("お知らせ音量"); }
QString AppLocalizationsJa::settingsIndicatorLamp() const { return QStringLiteral("動作ランプ 色調整"); }
QString AppLocalizationsJa::settingsAudioDelay() const { return QStringLiteral("音声ディレイ"); }
QString AppLocalizationsJa::settingsConnect() const { return QStringLiteral("接続"); }
QString AppLocalizationsJa::settingsBtAutoConnect() const { return QStringLiteral("Bluetooth自動接続"); }
QString AppLocalizationsJa::settingsPreferredChat() const { return QStringLiteral("優先音声チャットセレクター"); }
// The five minutes are written into this sentence just as into the English one. A different fixed
// time has to be entered in both, or the two languages would promise different behaviour.
QString AppLocalizationsJa::settingsAutoOffDescription() const { return QStringLiteral("ONにすると、無線接続中に5分以上無音状態が続いた場合に、自動的にワイヤレスネックスピーカーの電源が切れます。"); }
QString AppLocalizationsJa::settingsAutoOffDurationDescription() const { return QStringLiteral("ONにすると、無線接続中に設定時間以上無音状態が続いた場合に、自動的にワイヤレスネックスピーカーの電源が切れます。"); }
QString AppLocalizationsJa::settingsLightingDescription() const { return QStringLiteral("OFFにすると、無線接続中のワイヤレスネックスピーカーの動作ランプを消灯できます。"); }
QString AppLocalizationsJa::settingsSelectorIndicationDescription() const { return QStringLiteral("電源オン時にセレクター位置を音声でお知らせします。"); }
QString AppLocalizationsJa::settingsStartupSoundDescription() const { return QStringLiteral("OFFにすると、ネックスピーカーが送信機と接続されたときの起動音を消音できます。"); }
QString AppLocalizationsJa::settingsNotificationVolumeDescription() const { return QStringLiteral("お知らせ音声の音量を調整します。変更すると現在のサウンドモード名を発声します。"); }
QString AppLocalizationsJa::settingsIndicatorLampDescription() const { return QStringLiteral("ネックスピーカーの左右の動作ランプの色を微調整できます。左右のランプの色味を揃えたい場合などにご利用ください。"); }
QString AppLocalizationsJa::settingsAudioDelayDescription() const { return QStringLiteral("接続している機器を再生時、映像に対して音声がずれて聴こえるときに、音声を遅らせて出力します。"); }
QString AppLocalizationsJa::settingsBtAutoConnectDescription() const { return QStringLiteral("送信機とネックスピーカーが無線接続した時に、最後に接続していたBluetooth機器に自動的に接続します。"); }
QString AppLocalizationsJa::settingsPreferredChatDescription() const { return QStringLiteral("USB(Chat)とBluetoothの両方が接続されている場合に、音声チャットに使用するセレクターを選択します。両方接続されてない場合は、接続されているセレクターが自動的に選択されます。"); }
QString AppLocalizationsJa::settingsHdmiControlDescription() const { return QStringLiteral("Onにすると、HDMI CEC(Consumer Electronics Control)機能を有効にします。"); }
QString AppLocalizationsJa::settingsAutoOffNote() const { return QStringLiteral("注意: オートオフ機能を無効にするとエネルギー消費が増加します"); }
// The unit follows the number directly: "5" gives "ON(5分)", against "ON(5 min)" in English. Unit,
// spacing and closing bracket differ by language, which is why the caller passes the bare number
// and adds nothing around it.
QString AppLocalizationsJa::settingsAutoOffOn(const QString& n) const { return QStringLiteral("ON(") + n + QStringLiteral("分)"); }
// The menu name in the corner brackets must match settingsRegisterDevice of this class character
// for character, so that the user finds the entry. It is not fetched from that method; a renamed
// caption has to be copied here by hand.
QString AppLocalizationsJa::selectDeviceClosingText() const { return QStringLiteral("操作する機器を追加したい場合は、「機器を登録する」メニューで機器を追加してください。"); }
QString AppLocalizationsJa::productInfoModelNumber() const { return QStringLiteral("品番"); }
QString AppLocalizationsJa::productInfoBluetoothAddress() const { return QStringLiteral("Bluetoothアドレス"); }
QString AppLocalizationsJa::productInfoFirmwareVersion() const { return QStringLiteral("ファームウェアバージョン"); }
QString AppLocalizationsJa::productInfoTransmitter() const { return QStringLiteral("送信機"); }
// No space stands before the number, unlike in the English caption. Code that split the number off
// at the last space would work in one language and fail in the other, so treat the caption as a
// whole.
QString AppLocalizationsJa::productInfoNeckSpeaker1() const { return QStringLiteral("ワイヤレスネックスピーカー1"); }
QString AppLocalizationsJa::productInfoNeckSpeaker2() const { return QStringLiteral("ワイヤレスネックスピーカー2"); }
QString AppLocalizationsJa::productInfoMain() const { return QStringLiteral("メイン"); }
// name opens the sentence here, because Japanese puts the owner of the lamp first: "メイン" gives
// "メインのランプを数秒間点滅させます。" In English it stands in the middle. With such differences in word order,
// the caller has to leave the whole sentence to the language class.
QString AppLocalizationsJa::productInfoBlinkTooltip(const QString& name) const { return name + QStringLiteral("のランプを数秒間点滅させます。"); }
// name goes between the particle が and the closing です。, so it must be a bare noun without
// punctuation. "メイン" gives "ランプが点滅しているワイヤレスネックスピーカーがメインです。"
QString AppLocalizationsJa::productInfoBlinking(const QString& name) const { return QStringLiteral("ランプが点滅しているワイヤレスネックスピーカーが") + name + QStringLiteral("です。"); }
QString AppLocalizationsJa::productInfoPrivacyTitle() const { return QStringLiteral("プライバシーポリシーへの同意で情報を取得"); }
QString AppLocalizationsJa::productInfoPrivacyText() const { return QStringLiteral("プライバシーポリシーに同意いただくことで、ファームウェアのバージョン情報を取得できます。"); }
QString AppLocalizationsJa::productInfoOfflineTitle() const { return QStringLiteral("インターネットに接続できませんでした"); }
QString AppLocalizationsJa::productInfoOfflineText() const { return QStringLiteral("最新のバージョン情報を取得できませんでした。インターネット接続を確認して、もう一度お試しください。"); }
QString AppLocalizationsJa::productInfoCheckLatest() const { return QStringLiteral("ファームウェアの最新バージョンを確認する"); }
QString AppLocalizationsJa::productInfoNewFirmware() const { return QStringLiteral("新しいファームウェアがあります。"); }
QString AppLocalizationsJa::productInfoUpdateFirmware() const { return QStringLiteral("ファームウェアを更新する"); }
// A definite result, so it suits a check that has completed. Without consent or a connection
// nothing has been compared yet, and productInfoPrivacyText or productInfoOfflineText describes
// that state instead.
QString AppLocalizationsJa::productInfoUpToDate() const { return QStringLiteral("ファームウェアは最新です。"); }
QString AppLocalizationsJa::helpOperatingInstructions() const { return QStringLiteral("取扱説明書"); }
QString AppLocalizationsJa::helpHowToUseApp() const { return QStringLiteral("アプリの使い方"); }
QString AppLocalizationsJa::helpTroubleshooting() const { return QStringLiteral("困ったときには"); }
QString AppLocalizationsJa::helpNews() const { return QStringLiteral("最新情報 / お知らせ"); }
QString AppLocalizationsJa::helpFirmwareUpdateInfo() const { return QStringLiteral("ファームウェアアップデートの情報"); }
