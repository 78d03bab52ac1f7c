// --- Texts: firmware update screens and the new-firmware banner (firmware) --- English and Japanese definitions of l10n/texts_firmware.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::firmwareTitle() const { return QStringLiteral("Firmware update"); }
// Consists of two parts divided by a line feed. The last sentence points to a website below, so
// the view has to place the address after this text; it is not part of the string.
QString AppLocalizationsEn::firmwarePortalExplanation() const { return QStringLiteral("Occasionally, Halvetra may release updated firmware for this system that may add or improve the way a feature operates. These updates are available free of charge.\nFor more details, refer to the following website."); }
QString AppLocalizationsEn::firmwareSelectFiles() const { return QStringLiteral("Select files"); }
QString AppLocalizationsEn::firmwareNext() const { return QStringLiteral("Next"); }
QString AppLocalizationsEn::firmwareCancel() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::firmwareUpdateStart() const { return QStringLiteral("Update Start"); }
QString AppLocalizationsEn::firmwareCloseApplication() const { return QStringLiteral("Close this application"); }
QString AppLocalizationsEn::firmwareDownloadMessage() const { return QStringLiteral("Update the firmware."); }
// Blames the connection and asks for a new try, so it fits a failed transfer. A file that is
// present but unusable has its own text, firmwareFileDamaged, which asks the user to download and
// select it again.
QString AppLocalizationsEn::firmwareDownloadFailed() const { return QStringLiteral("Failed to download the firmware.\nPlease check your internet connection and try again."); }
QString AppLocalizationsEn::firmwareFileDamaged() const { return QStringLiteral("The firmware file is damaged and cannot be used.\nPlease download the firmware file again and select it."); }
// The model name stands between two literals that supply the blanks: "M1" gives "... to the M1
// transmitter and connect it ...". An empty name would leave two blanks in a row. This variant
// asks for the AC adapter as well as the USB cable; firmwareConnectTransmitter asks for the cable
// alone.
QString AppLocalizationsEn::firmwareConnectTransmitterAcAdapter(const QString& name) const { return QStringLiteral("Please connect the AC adapter to the ") + name + QStringLiteral(" transmitter and connect it to your computer using the USB cable for the transmitter (approximately 1m) included in the package."); }
QString AppLocalizationsEn::firmwareConnectTransmitter(const QString& name) const { return QStringLiteral("Please connect the ") + name + QStringLiteral(" transmitter to this computer using the included USB cable for the transmitter (approximately 1 meter)."); }
// Takes no name, unlike the transmitter texts. The cable it asks for is the transmitter's one, so
// the same cable serves both devices and has to be moved between them.
QString AppLocalizationsEn::firmwareConnectNeckspeaker() const { return QStringLiteral("Please connect the wireless neck speaker to this computer using the included USB cable for the transmitter (approximately 1 meter)."); }
// The progress and completion texts come in pairs, one pair for the neck speaker and one for the
// transmitter. The caller must pick the pair that matches the device being written.
QString AppLocalizationsEn::firmwareUpdatingNeckspeaker() const { return QStringLiteral("Updating the firmware of my wireless neck speaker."); }
QString AppLocalizationsEn::firmwareUpdatedNeckspeaker() const { return QStringLiteral("Wireless neck speaker firmware update is complete."); }
QString AppLocalizationsEn::firmwareUpdatingTransmitter() const { return QStringLiteral("Updating transmitter firmware."); }
QString AppLocalizationsEn::firmwareUpdatedTransmitter() const { return QStringLiteral("Transmitter firmware update is complete."); }
// The first line forbids both pulling the cable and stopping the application, the second asks for
// patience. windowCloseMessage gives a similar warning when the window is about to be closed, so
// the two should stay in agreement.
QString AppLocalizationsEn::firmwareUpdatingCaution() const { return QStringLiteral("Please do not unplug the USB cable or stop the application during firmware update. These operations may cause malfunction.\nPlease wait for a while until the firmware update is completed."); }
// Opens with "Next", so it makes sense only after an earlier step, such as the one for the
// transmitter.
QString AppLocalizationsEn::firmwareNextNeckspeaker() const { return QStringLiteral("Next, update the firmware of wireless neck speaker."); }
QString AppLocalizationsEn::firmwareNeckspeakerUpToDate() const { return QStringLiteral("Wireless neck speaker firmware is up to date."); }
QString AppLocalizationsEn::firmwareTransmitterUpToDate() const { return QStringLiteral("Transmitter firmware is up to date."); }
// The cable is the thing to be moved: it leaves the neck speaker and goes into the transmitter.
// Shown while the cable is still in the transmitter, the instruction could not be followed.
QString AppLocalizationsEn::firmwareUnplugNeckspeaker() const { return QStringLiteral("Unplug the USB cable from the wireless neck speaker and connect it to the transmitter."); }
QString AppLocalizationsEn::firmwareErrorTitle() const { return QStringLiteral("Firmware update did not complete."); }
// The list marks are characters inside the string, one after each line feed, so the view must not
// add marks of its own. They lie outside ASCII, which means the source has to be read as UTF-8 for
// them to appear correctly. The last line separates this text from firmwareErrorAdviceUsb: here
// the AC adapter is replugged, there the USB cable.
QString AppLocalizationsEn::firmwareErrorAdviceAcAdapter() const { return QStringLiteral("Please check the following and try again from the beginning.\n・Please check that the firmware data is correct.\n・Please unplug and plug in the AC adapter."); }
QString AppLocalizationsEn::firmwareErrorAdviceUsb() const { return QStringLiteral("Please check the following and try again from the beginning.\n・Check if the firmware data is correct.\n・Remove and reconnect the USB cable."); }
// Quotes the menu entry word for word as controlRegisterDevice returns it, but as a copy inside
// the sentence. Renaming the entry there leaves this text pointing to the old name.
QString AppLocalizationsEn::firmwareSelectTransmitter() const { return QStringLiteral("Select the transmitter to update the firmware. \nIf it is not on the list, add the device from the \"Register device\" menu."); }
QString AppLocalizationsEn::firmwareNotApplicable() const { return QStringLiteral("Not applicable for update"); }
// Two marked steps in one string, for a case where distance matters as well as power.
// firmwareListAcAdapter holds a single step and therefore has no list mark.
QString AppLocalizationsEn::firmwareListAcAdapterApproach() const { return QStringLiteral("・Please connect the AC adapter to the transmitter.\n・Please approach the transmitter."); }
QString AppLocalizationsEn::firmwareListAcAdapter() const { return QStringLiteral("Connect the AC adapter to the transmitter"); }
// Names no device, so it fits where the surrounding view already shows which one is meant. The two
// longer variants name the neck speaker or the transmitter themselves.
QString AppLocalizationsEn::firmwareIsUpToDate() const { return QStringLiteral("Firmware is up to date."); }
QString AppLocalizationsEn::firmwareNewAvailable() const { return QStringLiteral("New firmware is available."); }
// Gives the place in the menus where the update can still be started once the banner is gone. The
// path is typed in as text and has to follow changes to those menu names.
QString AppLocalizationsEn::firmwareBannerClosedHint() const { return QStringLiteral("You can update it once in the Settings > Product Information menu."); }

// --- ja ---
QString AppLocalizationsJa::firmwareTitle() const { return QStringLiteral("ファームウェアの更新"); }
QString AppLocalizationsJa::firmwarePortalExplanation() const { return QStringLiteral("動作の改善や、新機能の追加のため、当社は本機のファームウェアを必要に応じて更新しています。\n詳細については下記のサイトをご覧ください。"); }
QString AppLocalizationsJa::firmwareSelectFiles() const { return QStringLiteral("ファイルを選択"); }
QString AppLocalizationsJa::firmwareNext() const { return QStringLiteral("次へ"); }
QString AppLocalizationsJa::firmwareCancel() const { return QStringLiteral("キャンセル"); }
QString AppLocalizationsJa::firmwareUpdateStart() const { return QStringLiteral("更新開始"); }
QString AppLocalizationsJa::firmwareCloseApplication() const { return QStringLiteral("アプリケーションを終了する"); }
QString AppLocalizationsJa::firmwareDownloadMessage() const { return QStringLiteral("ファームウェアを更新します。"); }
QString AppLocalizationsJa::firmwareDownloadFailed() const { return QStringLiteral("ファームウェアをダウンロードできませんでした。\nインターネットの接続を確認して、はじめからやり直してください。"); }
QString AppLocalizationsJa::firmwareFileDamaged() const { return QStringLiteral("ファームウェアファイルが破損しているため、使用できません。\nファームウェアファイルをもう一度ダウンロードして、選択してください。"); }
// The name opens the sentence and the particle follows it without a blank, so "M1" becomes the
// first word of the text. The parameter is a const reference: the addition builds a new string and
// leaves the caller's name unchanged.
QString AppLocalizationsJa::firmwareConnectTransmitterAcAdapter(const QString& name) const { return name + QStringLiteral("の送信機にACアダプターを接続し、本パソコンと同梱の送信機用USBケーブル(約1m)を使用して接続してください。"); }
QString AppLocalizationsJa::firmwareConnectTransmitter(const QString& name) const { return name + QStringLiteral("の送信機を本パソコンに、同梱の送信機用USBケーブル(約1m)を使用して接続してください。"); }
QString AppLocalizationsJa::firmwareConnectNeckspeaker() const { return QStringLiteral("ワイヤレスネックスピーカーを本パソコンに、同梱の送信機用USBケーブル(約1m)を使用して接続してください。"); }
QString AppLocalizationsJa::firmwareUpdatingNeckspeaker() const { return QStringLiteral("ワイヤレスネックスピーカーのファームウェアを更新しています。"); }
QString AppLocalizationsJa::firmwareUpdatedNeckspeaker() const { return QStringLiteral("ワイヤレスネックスピーカーのファームウェアの更新が完了しました。"); }
QString AppLocalizationsJa::firmwareUpdatingTransmitter() const { return QStringLiteral("送信機のファームウェアを更新しています。"); }
QString AppLocalizationsJa::firmwareUpdatedTransmitter() const { return QStringLiteral("送信機のファームウェアの更新が完了しました。"); }
// Same two-part layout as in English, with the line feed after the warning about malfunction.
QString AppLocalizationsJa::firmwareUpdatingCaution() const { return QStringLiteral("ファームウェアの更新中は、USBケーブルを抜いたり、本アプリを停止したりしないでください。故障の原因となります。\nファームウェアの更新が完了するまで、しばらくお待ちください。"); }
QString AppLocalizationsJa::firmwareNextNeckspeaker() const { return QStringLiteral("次に、ワイヤレスネックスピーカーのファームウェアを更新します。"); }
QString AppLocalizationsJa::firmwareNeckspeakerUpToDate() const { return QStringLiteral("ワイヤレスネックスピーカーのファームウェアは最新です。"); }
QString AppLocalizationsJa::firmwareTransmitterUpToDate() const { return QStringLiteral("送信機のファームウェアは最新です。"); }
QString AppLocalizationsJa::firmwareUnplugNeckspeaker() const { return QStringLiteral("ワイヤレスネックスピーカーからUSBケーブルを抜いて、送信機に接続してください。"); }
QString AppLocalizationsJa::firmwareErrorTitle() const { return QStringLiteral("ファームウェアの更新が完了しませんでした。"); }
QString AppLocalizationsJa::firmwareErrorAdviceAcAdapter() const { return QStringLiteral("以下をご確認いただき、はじめからやり直してください。\n・ファームウェアデータが正しいかを確認してください。\n・ACアダプターを抜き差ししてください。"); }
QString AppLocalizationsJa::firmwareErrorAdviceUsb() const { return QStringLiteral("以下をご確認いただき、はじめからやり直してください。\n・ファームウェアデータが正しいかを確認してください。\n・USBケーブルを抜き差ししてください。"); }
// The menu name in corner brackets is the Japanese text of controlRegisterDevice, copied by hand,
// so the two must be changed together.
QString AppLocalizationsJa::firmwareSelectTransmitter() const { return QStringLiteral("ファームウェアを更新する送信機を選択してください。\nリストにない場合は、「機器を登録する」メニューから機器を追加してください。"); }
QString AppLocalizationsJa::firmwareNotApplicable() const { return QStringLiteral("更新対象外です。"); }
QString AppLocalizationsJa::firmwareListAcAdapterApproach() const { return QStringLiteral("・送信機にACアダプターを接続してください。\n・送信機に近づいてください。"); }
// Identical to the Japanese controlAcAdapter, although the English texts of the two entries
// differ. They therefore cannot be merged without changing the English wording.
QString AppLocalizationsJa::firmwareListAcAdapter() const { return QStringLiteral("送信機にACアダプターを接続してください。"); }
QString AppLocalizationsJa::firmwareIsUpToDate() const { return QStringLiteral("ファームウェアは最新です。"); }
QString AppLocalizationsJa::firmwareNewAvailable() const { return QStringLiteral("新しいファームウェアがあります。"); }
// Writes the menu path with a full-width sign between its two parts, where the English text uses
// ">" with a blank on either side.
QString AppLocalizationsJa::firmwareBannerClosedHint() const { return QStringLiteral("設定＞製品情報 メニューでファームウェアを更新できます。"); }
