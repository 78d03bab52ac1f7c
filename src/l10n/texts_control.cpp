// --- Texts: desktop control page, its cards, views and dialogs (control) --- English and Japanese
// definitions of l10n/texts_control.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::controlAudioChannelTwo() const { return QStringLiteral("2ch"); }
// QStringLiteral lays out the string data at compile time, so a text without a parameter returns a
// QString that refers to constant data in the program and needs no heap allocation per call. A
// caller may still change its copy, because QString detaches from the constant data before the
// first write.
QString AppLocalizationsEn::controlAudioChannelMulti() const { return QStringLiteral("Multi"); }
QString AppLocalizationsEn::controlAudioChannelTwoHint() const { return QStringLiteral("Playing 2 channel audio."); }
QString AppLocalizationsEn::controlAudioChannelMultiHint() const {
    return QStringLiteral("A multi-channel audio source is being played.");
}
// Word for word the same text as controlPowerOffMessage, in Japanese as well. The two are separate
// entries, so a new wording must be entered in both methods of both classes if they are to stay
// alike.
QString AppLocalizationsEn::controlPowerOffHint() const {
    return QStringLiteral("The neck speaker will now power off. To turn it back on, press and hold the power button.");
}
QString AppLocalizationsEn::controlVolume() const { return QStringLiteral("Volume"); }
QString AppLocalizationsEn::controlSpeakerBalance() const { return QStringLiteral("Speaker Balance"); }
QString AppLocalizationsEn::controlFront() const { return QStringLiteral("Front"); }
QString AppLocalizationsEn::controlRear() const { return QStringLiteral("Rear"); }
QString AppLocalizationsEn::controlBassLevel() const { return QStringLiteral("Bass Level"); }
QString AppLocalizationsEn::controlChatVolume() const { return QStringLiteral("Chat Volume"); }
QString AppLocalizationsEn::controlVolumeBalance() const { return QStringLiteral("Volume balance"); }
// The compiler joins neighbouring literals inside one QStringLiteral with nothing between them, so
// the space before a closing quote belongs to the sentence. Here "change the " and "balance"
// become "change the balance"; without that space the words would run together.
QString AppLocalizationsEn::controlVolumeBalanceInfo() const {
    return QStringLiteral(
        "You can adjust the volume level of the other person's voice and music during voice chat. You can change the "
        "balance between chat volume and speaker volume. The settings will be initialized by switching the selector.");
}
// The value arrives as finished text and is appended unchanged, so digits, sign and unit are the
// caller's choice: "5" gives "Sound 5". An empty value leaves the word with a trailing space.
QString AppLocalizationsEn::controlVolumeBalanceSound(const QString& value) const { return QStringLiteral("Sound ") + value; }
QString AppLocalizationsEn::controlVolumeBalanceChat(const QString& value) const { return QStringLiteral("Chat ") + value; }
QString AppLocalizationsEn::controlVirtualSurround() const { return QStringLiteral("Virtual Surround"); }
// The mode word lands in the middle of a sentence and brings no spaces of its own: "Movie" gives
// "In Movie mode, the rear (L/R) speakers ...". The space after "In" and the one before "mode"
// come from the literals around it. The two \n split the text into three lines, so the view needs
// plain text with room for them; rich text would fold a line feed into a space.
QString AppLocalizationsEn::controlVirtualSurroundInfo(const QString& modeWord) const {
    return QStringLiteral("When you turn this feature ON, you can enjoy 2-channel audio in surround sound.\nIn ") + modeWord +
           QStringLiteral(" mode, the rear (L/R) speakers will play the same audio as the front (L/R) speakers.\nIf you "
                          "are using a multi-channel audio source, please turn this feature OFF.");
}
QString AppLocalizationsEn::controlTakenHeading() const { return QStringLiteral("Connection has been terminated."); }
QString AppLocalizationsEn::controlTakenMessage() const {
    return QStringLiteral(
        "The current connection has been terminated because control was taken from another smartphone or tablet.");
}
QString AppLocalizationsEn::controlReconnect() const { return QStringLiteral("Reconnect"); }
QString AppLocalizationsEn::controlChecking() const { return QStringLiteral("Checking the connection with the transmitter..."); }
QString AppLocalizationsEn::controlNoNeckspeakerHeading() const {
    return QStringLiteral("Could not find the wireless neck speaker.");
}
// Names no cause itself, so it can introduce the checks for the neck speaker as well as those for
// the transmitter.
QString AppLocalizationsEn::controlPleaseCheck() const { return QStringLiteral("Please check the following."); }
QString AppLocalizationsEn::controlNoNeckspeakerPowerOn() const {
    return QStringLiteral("Please turn on the wireless neck speaker.");
}
QString AppLocalizationsEn::controlNoNeckspeakerCloser() const {
    return QStringLiteral("Please move the wireless neck speaker closer to the transmitter.");
}
// The condition is part of the text: the user compares the light with it and pairs only if it
// matches. The step can therefore be shown without the program knowing the pairing state.
QString AppLocalizationsEn::controlNoNeckspeakerPair() const {
    return QStringLiteral(
        "If the light on the wireless neck speaker is flashing light blue, please pair it with the transmitter.");
}
// The desktop and phone texts describe the absence differently: this one speaks of a missing
// connection, the phone one of a search that found nothing. The steps differ in the same way, with
// controlConnectUsbCable asking for a cable and controlApproachTransmitter for a shorter distance.
QString AppLocalizationsEn::controlNoTransmitterDesktop() const { return QStringLiteral("Transmitter is not connected."); }
QString AppLocalizationsEn::controlNoTransmitterPhone() const { return QStringLiteral("No transmitter found."); }
// The restriction to one model is only words in the text; nothing here checks the model. Where the
// AC adapter step applies without that limit, controlAcAdapter gives the same request without the
// bracketed prefix.
QString AppLocalizationsEn::controlAcAdapterVrm40Only() const {
    return QStringLiteral("(TK-VRM40 only) Please connect the AC adapter to the transmitter.");
}
QString AppLocalizationsEn::controlAcAdapter() const {
    return QStringLiteral("Please connect the AC adapter to the transmitter.");
}
QString AppLocalizationsEn::controlConnectUsbCable() const {
    return QStringLiteral(
        "Please connect the transmitter to this computer using the included USB cable for the transmitter "
        "(approximately 1 meter).");
}
QString AppLocalizationsEn::controlApproachTransmitter() const { return QStringLiteral("Please approach the transmitter."); }
// Tells the user that the device was seen but access was refused, which calls for another remedy
// than a missing transmitter. controlTransmitterCannotOpen covers a failed open without naming a
// cause.
QString AppLocalizationsEn::controlTransmitterNoPermission() const {
    return QStringLiteral("A transmitter is connected, but this user may not use it (permission denied).");
}
// The rule file name and the script path are plain text, not taken from the build or the package.
// If either is renamed, this text and its Japanese counterpart must be changed by hand, or users
// are sent to something that does not exist. The inner quotes are escaped so that the command
// appears quoted on screen.
QString AppLocalizationsEn::controlInstallUdevRule() const {
    return QStringLiteral(
        "Install the udev rule for the transmitter (70-corvane.rules): the CORVANE Engine package installs it; when "
        "running from the sources, run \"sudo bash scripts/install-udev.sh\".");
}
QString AppLocalizationsEn::controlTransmitterCannotOpen() const {
    return QStringLiteral("A transmitter is connected, but it could not be opened.");
}
// Starts with "Then", so it has to follow another step, such as controlInstallUdevRule. Plugging
// the cable in again makes udev handle the device as newly added, which is when an installed rule
// gets applied to it.
QString AppLocalizationsEn::controlReplugTransmitter() const {
    return QStringLiteral("Then unplug the transmitter's USB cable and plug it in again.");
}
// The colon and the space end the literal, so the source name follows directly: "Bluetooth" gives
// "Selector for voice chat: Bluetooth".
QString AppLocalizationsEn::controlChatSelector(const QString& source) const {
    return QStringLiteral("Selector for voice chat: ") + source;
}
// Written in lower case, unlike the other two source names, so it reads as the end of a phrase:
// after the prefix of controlChatSelector it gives "Selector for voice chat: not connected".
QString AppLocalizationsEn::controlChatSourceNone() const { return QStringLiteral("not connected"); }
QString AppLocalizationsEn::controlChatSourceUsbChat() const { return QStringLiteral("USB(Chat)"); }
QString AppLocalizationsEn::controlChatSourceBluetooth() const { return QStringLiteral("Bluetooth"); }
QString AppLocalizationsEn::controlRegisterDevice() const { return QStringLiteral("Register device"); }
// Title and message belong together: the title names the action, the message says what follows and
// how to switch the speaker on again. The message announces the power-off and asks no question, so
// the choice has to come from the buttons.
QString AppLocalizationsEn::controlPowerOffTitle() const { return QStringLiteral("Turn off the neck speaker"); }
QString AppLocalizationsEn::controlPowerOffMessage() const {
    return QStringLiteral("The neck speaker will now power off. To turn it back on, press and hold the power button.");
}
QString AppLocalizationsEn::controlCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::windowCloseTitle() const { return QStringLiteral("Do you want to exit the application?"); }
// States as a fact that an update is running, so it is true only while one is in progress. The
// title asks whether to exit, and the two answers are windowCloseReturn, which goes back to the
// update, and windowCloseExit, which closes in spite of the warning.
QString AppLocalizationsEn::windowCloseMessage() const {
    return QStringLiteral(
        "Updating the firmware.\nPlease do not stop this application while updating the firmware. This may cause a "
        "malfunction.");
}
QString AppLocalizationsEn::windowCloseReturn() const { return QStringLiteral("Return to firmware update screen"); }
QString AppLocalizationsEn::windowCloseExit() const { return QStringLiteral("Close this application"); }
// Builds the name of the playback device around the model: "M1" gives a quoted name that ends in
// "M1(Game)", with no space before the bracket. The escaped quotes are separate pieces that
// enclose first the device name and then the word Playback. The user looks for this name in the
// system's device list, so its spelling matters more than that of ordinary prose.
QString AppLocalizationsEn::speakerSettingTitle(const QString& model) const {
    return QStringLiteral("When connecting to a PC, select ") + QStringLiteral("\"") + QStringLiteral("Halvetra ") + model +
           QStringLiteral("(Game)") + QStringLiteral("\"") + QStringLiteral(" as the ") + QStringLiteral("\"") +
           QStringLiteral("Playback") + QStringLiteral("\"") + QStringLiteral(" device.");
}
// The model named here is fixed and belongs to the example picture, while speakerSettingTitle
// takes the model as a parameter. A new picture of another model needs a new text in both
// languages.
QString AppLocalizationsEn::speakerSettingExampleNote() const {
    return QStringLiteral(
        "(The screen is an example of TK-VRM20X. Please select according to the product you are using.)");
}
QString AppLocalizationsEn::speakerSettingDoNotDisplay() const { return QStringLiteral("Do not display from next time"); }
QString AppLocalizationsEn::speakerSettingChangeLater() const {
    return QStringLiteral("(You can change it later on the settings screen)");
}

// --- ja ---
QString AppLocalizationsJa::controlAudioChannelTwo() const { return QStringLiteral("2ch"); }
QString AppLocalizationsJa::controlAudioChannelMulti() const { return QStringLiteral("Multi"); }
QString AppLocalizationsJa::controlAudioChannelTwoHint() const { return QStringLiteral("2チャンネルの音源を再生しています。"); }
QString AppLocalizationsJa::controlAudioChannelMultiHint() const {
    return QStringLiteral("マルチチャンネルの音源を再生しています。");
}
// Has a line feed between its two sentences where the English text runs on, so a label sized for
// the English layout still needs room for a forced second line.
QString AppLocalizationsJa::controlPowerOffHint() const {
    return QStringLiteral("ネックスピーカーの電源を切ります。\n再度、電源を入れる場合は、本機の電源ボタンを長押ししてください。");
}
QString AppLocalizationsJa::controlVolume() const { return QStringLiteral("音量"); }
QString AppLocalizationsJa::controlSpeakerBalance() const { return QStringLiteral("スピーカーバランス"); }
QString AppLocalizationsJa::controlFront() const { return QStringLiteral("フロント"); }
QString AppLocalizationsJa::controlRear() const { return QStringLiteral("リア"); }
QString AppLocalizationsJa::controlBassLevel() const { return QStringLiteral("バスレベル"); }
QString AppLocalizationsJa::controlChatVolume() const { return QStringLiteral("チャット音量"); }
QString AppLocalizationsJa::controlVolumeBalance() const { return QStringLiteral("音量バランス"); }
// The two literals meet without a space, unlike the English ones, because Japanese puts none
// between sentences. A space added at the join would show up as a gap.
QString AppLocalizationsJa::controlVolumeBalanceInfo() const {
    return QStringLiteral(
        "音声チャット時に相手の音声と音楽の音量レベルを調整できます。チャット音量とスピーカー音量のバランスを変更できます。"
        "セレクター切替で設定は初期化されます。");
}
QString AppLocalizationsJa::controlVolumeBalanceSound(const QString& value) const { return QStringLiteral("サウンド ") + value; }
QString AppLocalizationsJa::controlVolumeBalanceChat(const QString& value) const { return QStringLiteral("チャット ") + value; }
QString AppLocalizationsJa::controlVirtualSurround() const { return QStringLiteral("擬似サラウンド"); }
// The mode word comes straight after the line feed and opens the second sentence, whereas in
// English it stands after "In". Such differences in word order are why each language builds the
// whole sentence itself instead of sharing joined fragments.
QString AppLocalizationsJa::controlVirtualSurroundInfo(const QString& modeWord) const {
    return QStringLiteral("ONにすると、2チャンネルの音源をサラウンドでお楽しみいただけます。\n") + modeWord +
           QStringLiteral("モード時のみ、リア(L/R)スピーカーからもフロント(L/R)スピーカーと同じ音声が楽しめます。\n"
                          "音源がマルチチャンネルの場合は、OFFにしてください。");
}
QString AppLocalizationsJa::controlTakenHeading() const { return QStringLiteral("接続が切断されました。"); }
QString AppLocalizationsJa::controlTakenMessage() const {
    return QStringLiteral("他のスマホ・タブレットから操作されたため、現在の接続が切断されました。");
}
QString AppLocalizationsJa::controlReconnect() const { return QStringLiteral("再度、接続する"); }
QString AppLocalizationsJa::controlChecking() const { return QStringLiteral("送信機の接続を確認しています。。。"); }
QString AppLocalizationsJa::controlNoNeckspeakerHeading() const {
    return QStringLiteral("ワイヤレスネックスピーカーが見つかりませんでした。");
}
QString AppLocalizationsJa::controlPleaseCheck() const { return QStringLiteral("以下をご確認ください。"); }
QString AppLocalizationsJa::controlNoNeckspeakerPowerOn() const {
    return QStringLiteral("ワイヤレスネックスピーカーの電源を入れてください。");
}
QString AppLocalizationsJa::controlNoNeckspeakerCloser() const {
    return QStringLiteral("ワイヤレスネックスピーカーを送信機に近づけてください。");
}
QString AppLocalizationsJa::controlNoNeckspeakerPair() const {
    return QStringLiteral("ワイヤレスネックスピーカーのランプが水色で点滅している場合は、送信機とペアリングしてください。");
}
QString AppLocalizationsJa::controlNoTransmitterDesktop() const { return QStringLiteral("送信機が接続されていません。"); }
QString AppLocalizationsJa::controlNoTransmitterPhone() const { return QStringLiteral("送信機が見つかりませんでした。"); }
// Keeps the bracketed model limit in front of the sentence, as in English. The rest equals
// controlAcAdapter, so a change to the wording concerns both methods.
QString AppLocalizationsJa::controlAcAdapterVrm40Only() const {
    return QStringLiteral("(TK-VRM40のみ)送信機にACアダプターを接続してください。");
}
QString AppLocalizationsJa::controlAcAdapter() const { return QStringLiteral("送信機にACアダプターを接続してください。"); }
QString AppLocalizationsJa::controlConnectUsbCable() const {
    return QStringLiteral("送信機を本パソコンに、同梱の送信機用USBケーブル(約1m)を使用して接続してください。");
}
QString AppLocalizationsJa::controlApproachTransmitter() const { return QStringLiteral("送信機に近づいてください。"); }
QString AppLocalizationsJa::controlTransmitterNoPermission() const {
    return QStringLiteral("送信機が接続されていますが、このユーザーには使用する権限がありません(permission denied)。");
}
// Repeats the rule file name and the command exactly as in the English text, since both are typed
// or searched for literally. The command stands in Japanese corner brackets, which need no
// escaping.
QString AppLocalizationsJa::controlInstallUdevRule() const {
    return QStringLiteral(
        "送信機用のudevルール(70-corvane.rules)をインストールしてください。CORVANE Engineのパッケージがインストールします。"
        "ソースから実行している場合は「sudo bash scripts/install-udev.sh」を実行してください。");
}
QString AppLocalizationsJa::controlTransmitterCannotOpen() const {
    return QStringLiteral("送信機が接続されていますが、開くことができませんでした。");
}
QString AppLocalizationsJa::controlReplugTransmitter() const {
    return QStringLiteral("その後、送信機のUSBケーブルを抜いて、もう一度接続してください。");
}
// The full-width colon already carries its own spacing, so no blank follows it: "Bluetooth" comes
// directly after the colon, while the English prefix ends in a colon and a space.
QString AppLocalizationsJa::controlChatSelector(const QString& source) const {
    return QStringLiteral("音声チャットセレクター：") + source;
}
QString AppLocalizationsJa::controlChatSourceNone() const { return QStringLiteral("未接続"); }
QString AppLocalizationsJa::controlChatSourceUsbChat() const { return QStringLiteral("USB(Chat)"); }
QString AppLocalizationsJa::controlChatSourceBluetooth() const { return QStringLiteral("Bluetooth"); }
QString AppLocalizationsJa::controlRegisterDevice() const { return QStringLiteral("機器を登録する"); }
QString AppLocalizationsJa::controlPowerOffTitle() const { return QStringLiteral("ネックスピーカーの電源を切る"); }
QString AppLocalizationsJa::controlPowerOffMessage() const {
    return QStringLiteral("ネックスピーカーの電源を切ります。\n再度、電源を入れる場合は、本機の電源ボタンを長押ししてください。");
}
QString AppLocalizationsJa::controlCancel() const { return QStringLiteral("キャンセル"); }
QString AppLocalizationsJa::windowCloseTitle() const { return QStringLiteral("アプリケーションを終了しますか？"); }
QString AppLocalizationsJa::windowCloseMessage() const {
    return QStringLiteral("ファームウェアを更新しています。\nファームウェアの更新中は、本アプリを停止しないでください。故障の原因となります。");
}
QString AppLocalizationsJa::windowCloseReturn() const { return QStringLiteral("ファームウェア更新画面に戻る"); }
QString AppLocalizationsJa::windowCloseExit() const { return QStringLiteral("アプリケーションを終了する"); }
// The opening corner bracket is in the first literal and the closing one in the second, so the
// device name is quoted only when both pieces stay around the model. With "M1" the quoted name
// ends in "M1(Game)", the same spelling as in the English text.
QString AppLocalizationsJa::speakerSettingTitle(const QString& model) const {
    return QStringLiteral("PCと接続する場合は、「Halvetra ") + model + QStringLiteral("(Game)」を「再生」のデバイスとして選択してください。");
}
QString AppLocalizationsJa::speakerSettingExampleNote() const {
    return QStringLiteral("(画面は、TK-VRM20Xの例です。ご使用の製品に応じて選択してください)");
}
QString AppLocalizationsJa::speakerSettingDoNotDisplay() const { return QStringLiteral("次回より表示しない"); }
QString AppLocalizationsJa::speakerSettingChangeLater() const { return QStringLiteral("(後から設定画面で変更できます)"); }
