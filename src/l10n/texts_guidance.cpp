// --- Texts: guidance --- English and Japanese definitions of l10n/texts_guidance.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::guidanceScrollHint() const { return QStringLiteral("There is more to come. Please scroll down."); }
// The same word is quoted inside pairingNeckUsbStep3, pairingTransmitterStep2, pairingBleStep3,
// pairingPhoneSelectNext, pairingPhoneNeckStep4 and btStep4Text. Those sentences carry their own
// copy instead of calling this method, so a new wording here has to be repeated there, or the
// instructions name a control the user cannot find.
QString AppLocalizationsEn::guidanceNext() const { return QStringLiteral("Next"); }
// Returns the same word as progressEnd, in Japanese too. They are separate methods so that either
// text can be reworded without changing the other.
QString AppLocalizationsEn::guidanceEnd() const { return QStringLiteral("End"); }
// The progress texts are short labels of one to three words, while the step texts further down are
// full sentences. Keep replacements similarly brief.
QString AppLocalizationsEn::progressPreparation() const { return QStringLiteral("Preparation"); }
QString AppLocalizationsEn::progressConnectUsb() const { return QStringLiteral("Connect USB"); }
QString AppLocalizationsEn::progressEnd() const { return QStringLiteral("End"); }
QString AppLocalizationsEn::progressStartedPairing() const { return QStringLiteral("Started pairing"); }
QString AppLocalizationsEn::progressNeckSpeaker() const { return QStringLiteral("Neck Speaker"); }
QString AppLocalizationsEn::progressTransmitter() const { return QStringLiteral("Transmitter"); }
QString AppLocalizationsEn::addDeviceTitle() const { return QStringLiteral("Register device"); }
QString AppLocalizationsEn::addDeviceSelectProduct() const { return QStringLiteral("Please select the product to add."); }
// One sentence covers three models, joined by slashes, and one step is enough because only a USB
// cable is involved. A model added to this group has to be named here and in the Japanese text.
QString AppLocalizationsEn::addDeviceUsbVrm20Step1() const { return QStringLiteral("Please connect the TK-VRM20X-LM/VRM20X/VRM20 transmitter to this computer using the included USB cable for the transmitter (approximately 1 meter)."); }
// Power comes before USB for this product, hence two numbered texts where the Vrm20 group has one.
// btStep1Text returns the same sentence in both languages, so reword the two together to keep both
// set-up routes consistent.
QString AppLocalizationsEn::addDeviceUsbVrm40Step1() const { return QStringLiteral("Connect the AC adapter to the transmitter."); }
QString AppLocalizationsEn::addDeviceUsbVrm40Step2() const { return QStringLiteral("Connect the transmitter to this computer using the included USB cable."); }
// Ends in a colon because it leads into the per-platform steps below. It also gives the reason for
// them: one transmitter shows up as two devices, and the user has to pick the right one.
QString AppLocalizationsEn::speakerSettingIntroduction() const { return QStringLiteral("In order to properly use the neck speaker, depending on the operating environment and OS, you need to change some sound settings on the computer. Two devices are shown when you connect the transmitter, so make the settings as follows:"); }
// Belongs with a screenshot that shows one model's name. Users of another model are told to choose
// their own, so the picture need not be made once per product.
QString AppLocalizationsEn::speakerSettingVrm20xNote() const { return QStringLiteral("(The screen is an example of TK-VRM20X. Please select according to the product you are using.)"); }
// Windows takes three steps. The first two are shared by all products, and only the third exists
// in a Vrm20 and a Vrm40 variant, because that is where a device name appears.
QString AppLocalizationsEn::speakerSettingWindowsStep1() const { return QStringLiteral("Click the speaker icon on the taskbar."); }
QString AppLocalizationsEn::speakerSettingWindowsStep2() const { return QStringLiteral("Click the icon at the top right of the volume bar."); }
// Two device names are offered since this variant serves two models. The quoted names are what the
// user searches for in the system's list, so they are identical in the English and Japanese texts
// and are not translated.
QString AppLocalizationsEn::speakerSettingWindowsStep3Vrm20() const { return QStringLiteral("Select 'Halvetra TK-VRM20(Game)' or 'Halvetra TK-VRM20X(Game)'."); }
QString AppLocalizationsEn::speakerSettingWindowsStep3Vrm40() const { return QStringLiteral("Select 'Halvetra TK-VRM40(Game)'."); }
// Neither Linux text contains a device name, so this pair has no per-product variants, unlike
// Windows step 3 and Mac step 2.
QString AppLocalizationsEn::speakerSettingLinuxStep1() const { return QStringLiteral("Click the speaker icon on the panel."); }
QString AppLocalizationsEn::speakerSettingLinuxStep2() const { return QStringLiteral("Open the list of output devices next to the volume bar."); }
QString AppLocalizationsEn::speakerSettingMacStep1() const { return QStringLiteral("Choose Apple menu > System Preferences and click Sound in the sidebar."); }
// On the Mac the device is chosen in step 2, so the split by product happens one step earlier than
// on Windows. A renamed device has to be changed in the Windows and Mac texts of both languages.
QString AppLocalizationsEn::speakerSettingMacStep2Vrm20() const { return QStringLiteral("Click 'Output' and select 'Halvetra TK-VRM20(Game)' or 'Halvetra TK-VRM20X(Game)'. "); }
QString AppLocalizationsEn::speakerSettingMacStep2Vrm40() const { return QStringLiteral("Click 'Output' and select 'Halvetra TK-VRM40 (Game)'. "); }
QString AppLocalizationsEn::pairingTitle() const { return QStringLiteral("Enjoy music simultaneously with two neck speakers"); }
QString AppLocalizationsEn::pairingTryIt() const { return QStringLiteral("Try it (Set it up)"); }
// Says "the following products", so it only makes sense above the product list that starts with
// pairingApplicableProduct.
QString AppLocalizationsEn::pairingTopIntro() const { return QStringLiteral("By preparing the following products, two people can enjoy the same music simultaneously."); }
QString AppLocalizationsEn::pairingApplicableProduct() const { return QStringLiteral("Applicable product: Halvetra Neck Speaker"); }
// The angle brackets are ordinary characters meant to be seen. A view that interprets its text as
// HTML would take them for a tag and drop the words, so show this as plain text. The same goes for
// pairingPhoneVrm40OrVrm20x and pairingPhoneVrm20.
QString AppLocalizationsEn::pairingReleased2025() const { return QStringLiteral("<Released in 2025>"); }
QString AppLocalizationsEn::pairingReleased2023() const { return QStringLiteral(" <Released in 2023>"); }
QString AppLocalizationsEn::pairingTopNoteDesktop() const { return QStringLiteral("※ The TK-VRM20 may require a firmware update."); }
// Phone counterpart of pairingTopNoteDesktop. It adds that a computer is needed for the firmware
// update, which a desktop user does not have to be told.
QString AppLocalizationsEn::pairingTopNotePhone() const { return QStringLiteral("※ For TK-VRM20, it may be necessary to update the firmware using a computer."); }
// Each double \n leaves an empty line, so this single string shows as three paragraphs. Its first
// sentence is repeated word for word in pairingPhoneIntro, in both languages; change both
// together.
QString AppLocalizationsEn::pairingNeckIntro() const { return QStringLiteral("To enjoy the same music with two neck speakers, pairing between the transmitter and neck speaker is required first.\n\nWe will guide you through the pairing procedure with the transmitter.\n\nFirst, prepare the additional neck speaker."); }
QString AppLocalizationsEn::pairingPrepareNeckSpeaker() const { return QStringLiteral("Prepare the neck speaker"); }
// The transmitter is unplugged first because the neck speaker is the device to be prepared now.
// pairingTransmitterStep1 later has the user connect the transmitter again.
QString AppLocalizationsEn::pairingNeckUsbStep1() const { return QStringLiteral("Unplug the USB cable from the transmitter and connect the additional neck speaker to your computer."); }
// Refers to "the button below", so the layout must keep this sentence above the button that starts
// pairing.
QString AppLocalizationsEn::pairingNeckStartText() const { return QStringLiteral("Start pairing the neck speaker with the button below."); }
QString AppLocalizationsEn::pairingStartPairing() const { return QStringLiteral("Start pairing"); }
QString AppLocalizationsEn::pairingUpdateFirmware() const { return QStringLiteral("→ Update the firmware."); }
// The order inside the sentence matters: the user checks for the flashing blue lamp while the
// cable is still attached, then unplugs the neck speaker, and only then goes on to the
// transmitter.
QString AppLocalizationsEn::pairingNeckUsbStep3() const { return QStringLiteral("Once you confirm the lamp on the neck speaker is flashing blue, unplug the USB cable from the neck speaker and press 'Next'."); }
QString AppLocalizationsEn::pairingOperateTransmitter() const { return QStringLiteral("Next, operate the transmitter."); }
// "Original" means the transmitter that was unplugged in pairingNeckUsbStep1, as opposed to the
// newly added neck speaker.
QString AppLocalizationsEn::pairingTransmitterStep1() const { return QStringLiteral("Connect the original transmitter to the computer with a USB cable."); }
QString AppLocalizationsEn::pairingTransmitterStep2() const { return QStringLiteral("Press the 'Next' button to start pairing with the neck speaker."); }
QString AppLocalizationsEn::pairingSelectTransmitter() const { return QStringLiteral("Please select the transmitter to pair with the neck speaker."); }
// The "2." is typed into the text and points at pairingBleStep2. The three pairingBle steps must
// therefore be shown numbered from 1 in this order; inserting a step before the second one makes
// the reference wrong.
QString AppLocalizationsEn::pairingBleStep1() const { return QStringLiteral("Connect the transmitter to the computer with a USB cable. (If already connected, proceed to 2.)"); }
// Resembles btStep3Text, which also has the pairing button held for 3 seconds, but the lamp to
// wait for differs: lit light blue here, flashing blue quickly there. The two texts are not
// interchangeable.
QString AppLocalizationsEn::pairingBleStep2() const { return QStringLiteral("Press and hold the transmitter pairing button for about 3 seconds until the transmitter light turns light blue."); }
QString AppLocalizationsEn::pairingBleStep3() const { return QStringLiteral("When you see that the transmitter light is lit light blue, click 'Next'."); }
// The \n puts the result on the first line and what it means for the user on the second.
// pairingNotCompleted has the same two-line shape, so a view sized for one suits the other.
QString AppLocalizationsEn::pairingComplete() const { return QStringLiteral("Pairing is complete.\nYou can use two neck speakers simultaneously."); }
QString AppLocalizationsEn::pairingNoticeHeading() const { return QStringLiteral("※ お知らせ"); }
QString AppLocalizationsEn::pairingNotice1() const { return QStringLiteral("Volume adjustment and sound mode settings on the first neck speaker will be reflected on the second neck speaker (the second neck speaker cannot be operated)."); }
// Defines the word "first" that pairingNotice1 relies on: the speaker switched on first is the
// main one and controls the volume and sound mode of both. Show the two notices together.
QString AppLocalizationsEn::pairingNotice2() const { return QStringLiteral("The neck speaker that is turned on first will be recognized as the first (main) speaker."); }
QString AppLocalizationsEn::pairingHowToReset() const { return QStringLiteral("* How to reset pairing?"); }
// Holds only the visible words. It contains no address, so the code that displays it decides what
// opens.
QString AppLocalizationsEn::pairingSeeInstructions() const { return QStringLiteral("➔ Please see these instructions"); }
QString AppLocalizationsEn::pairingNotCompleted() const { return QStringLiteral("Pairing was not completed.\nPlease start over."); }
QString AppLocalizationsEn::pairingPhoneIntro() const { return QStringLiteral("To enjoy the same music with two neck speakers, pairing between the transmitter and neck speaker is required first."); }
// Heading for the models that can be paired from the phone; pairingPhoneSelectNext is the
// instruction that fits under it.
QString AppLocalizationsEn::pairingPhoneVrm40OrVrm20x() const { return QStringLiteral("<TK-VRM40 or TK-VRM20X>"); }
QString AppLocalizationsEn::pairingPhoneSelectNext() const { return QStringLiteral("➔ Please select 'Next' below."); }
// Heading for the model that cannot be paired from the phone alone. pairingPhoneVrm20Text explains
// that a computer is required, which is why pairingPhoneExit sends the user out of the screen
// rather than on to the next step.
QString AppLocalizationsEn::pairingPhoneVrm20() const { return QStringLiteral("<TK-VRM20>"); }
QString AppLocalizationsEn::pairingPhoneExit() const { return QStringLiteral("Exit this screen with the '<' at the top left."); }
// The four pairingPhoneNeck steps replace the USB route with buttons on the speaker itself: switch
// it off, hold the power button until it flashes blue, press mute once, then look for the repeated
// double flash.
QString AppLocalizationsEn::pairingPhoneNeckStep1() const { return QStringLiteral("Press and hold the power button on the neck speaker to turn it off."); }
// The bracketed remark matters because the lamp may turn light blue on the way. A user who lets go
// at that point stops too early; flashing blue is the signal to release the button.
QString AppLocalizationsEn::pairingPhoneNeckStep2() const { return QStringLiteral("Press and hold the power button until the light flashes blue.\n(It may light up light blue during the process, but keep pressing it.)"); }
QString AppLocalizationsEn::pairingPhoneNeckStep3() const { return QStringLiteral("Press the mute button on the neck speaker once."); }
// A repeated double flash is the sign that step 3 worked. Step 2 ends in a plain blue flash, so
// the word "twice" is what tells the two states apart.
QString AppLocalizationsEn::pairingPhoneNeckStep4() const { return QStringLiteral("If the lamp on the neck speaker is flashing blue twice repeatedly, press the 'Next' button below."); }
QString AppLocalizationsEn::pairingPhoneSelectTransmitterStep1() const { return QStringLiteral("Please select the transmitter to connect the neck speaker."); }
// States the problem only. pairingPhoneCheckUsb and pairingPhoneCheckAcAdapter supply the two
// things to look at.
QString AppLocalizationsEn::pairingPhoneNotConnected() const { return QStringLiteral("The selected transmitter is not connected."); }
QString AppLocalizationsEn::pairingPhoneCheckUsb() const { return QStringLiteral("Please check if the transmitter and computer are connected via USB cable."); }
// The model in brackets limits this check to the product whose set-up includes an AC adapter, see
// addDeviceUsbVrm40Step1.
QString AppLocalizationsEn::pairingPhoneCheckAcAdapter() const { return QStringLiteral("Please check if the AC adapter is connected to the transmitter. (TK-VRM40)"); }
QString AppLocalizationsEn::btRequired() const { return QStringLiteral("Bluetooth is required."); }
QString AppLocalizationsEn::btTurnOn() const { return QStringLiteral("Turn on Bluetooth"); }
// Android users are only asked to switch Bluetooth on. btIosText also tells them where the setting
// is and to start the app again, so the two platforms need separate texts.
QString AppLocalizationsEn::btAndroidText() const { return QStringLiteral("This app uses Bluetooth functionality. \nPlease turn on your smartphone's Bluetooth function to use the app."); }
QString AppLocalizationsEn::btIosText() const { return QStringLiteral("This app uses Bluetooth functionality. \nOpen \"Bluetooth\" in the settings of your smartphone/tablet and turn on Bluetooth. \nThen, please start the app again."); }
QString AppLocalizationsEn::btIosSettingText() const { return QStringLiteral("Turn on the Bluetooth setting on your smartphone or tablet."); }
// For the user whose Bluetooth is already on and who still sees this screen. btIosSettingText
// gives that person nothing to do, so this line offers another way forward.
QString AppLocalizationsEn::btIosSettingLink() const { return QStringLiteral("If your smartphone or tablet's Bluetooth setting is on and this screen is displayed, click here."); }
QString AppLocalizationsEn::btAllowTitle() const { return QStringLiteral("Allow the app to use Bluetooth"); }
QString AppLocalizationsEn::btAccessPermissionSettings() const { return QStringLiteral("Access permission settings"); }
// Quotes btAccessPermissionSettings word for word and says it is below, so the two have to be
// renamed together and shown in that order. The \" pairs are needed to put double quotes inside a
// C++ literal.
QString AppLocalizationsEn::btAllowText() const { return QStringLiteral("From the \"Access permission settings\" below, turn on the \"Allow access to CORVANE Engine: Bluetooth\" setting on your smartphone or tablet. "); }
QString AppLocalizationsEn::btAddDeviceText() const { return QStringLiteral("Perform Bluetooth pairing to connect this smartphone/tablet to the TK-VRM40 via Bluetooth and use it."); }
QString AppLocalizationsEn::btPairNewDevice() const { return QStringLiteral("Pair a new device"); }
// Each of the four btStep numbers has a Title and a Text meant to be shown together. The order is
// fixed by the hardware: power the transmitter, switch on the speaker, start pairing mode, then
// check the lamp.
QString AppLocalizationsEn::btStep1Title() const { return QStringLiteral("Prepare the transmitter"); }
QString AppLocalizationsEn::btStep1Text() const { return QStringLiteral("Connect the AC adapter to the transmitter."); }
QString AppLocalizationsEn::btStep2Title() const { return QStringLiteral("Turn on the neck speaker"); }
QString AppLocalizationsEn::btStep2Text() const { return QStringLiteral("Press and hold the power button on the neck speaker to turn it on, then wait until the light on the neck speaker turns light blue."); }
QString AppLocalizationsEn::btStep3Title() const { return QStringLiteral("Put the transmitter into pairing mode"); }
QString AppLocalizationsEn::btStep3Text() const { return QStringLiteral("Press and hold the pairing button on the transmitter for 3 seconds until the light flashes blue quickly."); }
QString AppLocalizationsEn::btStep4Title() const { return QStringLiteral("Check the transmitter light"); }
// Fast flashing is the condition for going on. btStep4SubNote handles the slow flashing that could
// be mistaken for it.
QString AppLocalizationsEn::btStep4Text() const { return QStringLiteral("When you see the blue light flashing quickly, click [Next]"); }
// The number 3 is typed in and means btStep3Title and btStep3Text. Renumbering the steps requires
// an edit here and in the Japanese version.
QString AppLocalizationsEn::btStep4SubNote() const { return QStringLiteral("If the light is flashing blue slowly, please start over from step 3."); }
QString AppLocalizationsEn::btOpenSettingScreen() const { return QStringLiteral("Open setting screen"); }
// Quotes the label from btOpenSettingScreen, so both must change together, and the button has to
// sit below this text. The model name is what the user looks for among the devices in the system
// settings.
QString AppLocalizationsEn::btIosPairingText() const { return QStringLiteral("Open \"Bluetooth\" in the settings of your smartphone or tablet and select \"TK-VRM40\" from the devices that can be connected\n\nClick the \"Open setting screen\" button below to open the settings screen. \n\nOnce pairing is complete, launch the app again. "); }
// Unlike btIosPairingText, this mentions no button that opens the settings, so the text is
// complete on a screen without one.
QString AppLocalizationsEn::btAndroidPairingText() const { return QStringLiteral("Open \"Bluetooth\" in the settings of your smartphone or tablet and select \"TK-VRM40\" from the list of available devices \n\nOnce pairing is complete, launch the app again. "); }
QString AppLocalizationsEn::btLookingForDevice() const { return QStringLiteral("looking for device..."); }
QString AppLocalizationsEn::btBackToSettingScreen() const { return QStringLiteral("Back to setting screen"); }
QString AppLocalizationsEn::btPairingComplete() const { return QStringLiteral("Pairing is complete.\n\n(Note: This pairing function is not supported yet at this time, so please manually configure Bluetooth settings.)"); }
// Sends the user back to the beginning rather than to a particular step, so the text stays valid
// whichever step went wrong.
QString AppLocalizationsEn::btPairingFailed() const { return QStringLiteral("Pairing failed.\nPlease try again from the beginning."); }
// The title is inserted between the two single quotes by concatenation, not through a %1
// placeholder, so a percent sign in it is left as it is. With title "Abc" the text ends in "pair
// again with 'Abc'."; an empty title leaves just the two quotes.
QString AppLocalizationsEn::pairingNewFirmware(const QString& title) const { return QStringLiteral("A new firmware is available.\nPlease prepare the TK-VRM20 transmitter and neck speaker. After updating the TK-VRM20 firmware, pair again with '") + title + QStringLiteral("'."); }
// Here the title names a menu, since the word "menu" follows the closing quote: "Abc" gives "from
// the 'Abc' menu." Pass a title in the same language as the class, because it is inserted
// unchanged.
QString AppLocalizationsEn::pairingPhoneVrm20Text(const QString& title) const { return QStringLiteral("To pair the transmitter and neck speaker, operations on a computer (Windows or Mac) are required.\nSearch for 'CORVANE Engine' on your computer, download, install, and set it up again from the '") + title + QStringLiteral("' menu."); }

// --- ja ---
QString AppLocalizationsJa::guidanceScrollHint() const { return QStringLiteral("続きがあります。下までスクロールしてください。"); }
// Quoted in the same six instruction texts as its English counterpart, there in corner or square
// brackets. Change those copies along with this label.
QString AppLocalizationsJa::guidanceNext() const { return QStringLiteral("次へ"); }
QString AppLocalizationsJa::guidanceEnd() const { return QStringLiteral("終了"); }
QString AppLocalizationsJa::progressPreparation() const { return QStringLiteral("準備"); }
QString AppLocalizationsJa::progressConnectUsb() const { return QStringLiteral("USB接続"); }
QString AppLocalizationsJa::progressEnd() const { return QStringLiteral("終了"); }
// Longer than the English label, as it also says that it is the device being paired. Allow for the
// width when laying out the progress display.
QString AppLocalizationsJa::progressStartedPairing() const { return QStringLiteral("機器のペアリング開始"); }
QString AppLocalizationsJa::progressNeckSpeaker() const { return QStringLiteral("ネックスピーカー"); }
QString AppLocalizationsJa::progressTransmitter() const { return QStringLiteral("送信機"); }
QString AppLocalizationsJa::addDeviceTitle() const { return QStringLiteral("機器を登録する"); }
QString AppLocalizationsJa::addDeviceSelectProduct() const { return QStringLiteral("追加する製品を選択してください。"); }
// The cable length in brackets helps the user tell the transmitter's cable from any other in the
// box, so keep it in both languages.
QString AppLocalizationsJa::addDeviceUsbVrm20Step1() const { return QStringLiteral("TK-VRM20X-LM/VRM20X/VRM20の送信機を本パソコンに、同梱の送信機用USBケーブル(約1m)を使用して接続してください。"); }
QString AppLocalizationsJa::addDeviceUsbVrm40Step1() const { return QStringLiteral("送信機にACアダプターを接続する。"); }
QString AppLocalizationsJa::addDeviceUsbVrm40Step2() const { return QStringLiteral("付属のUSBケーブルを使用して、送信機をこのパソコンに接続する。"); }
// Breaks the line after the first sentence, whereas the English text is one running paragraph. A
// view must accept either shape.
QString AppLocalizationsJa::speakerSettingIntroduction() const { return QStringLiteral("お使いの環境やOSによっては、本機を正しくお使いいただくために、パソコン側のサウンド設定の変更が必要です。\n送信機を接続したときに2つのデバイスとして表示されますので、以下のように設定してください。"); }
QString AppLocalizationsJa::speakerSettingVrm20xNote() const { return QStringLiteral("(画面は、TK-VRM20Xの例です。ご使用の製品に応じて選択してください)"); }
QString AppLocalizationsJa::speakerSettingWindowsStep1() const { return QStringLiteral("タスクバーのスピーカーアイコンをクリックする。"); }
QString AppLocalizationsJa::speakerSettingWindowsStep2() const { return QStringLiteral("音量調整バーの右上のアイコンをクリックする。"); }
// Corner brackets take the place of the English single quotes. They need no escaping in a C++
// literal, and the device names inside stay in Latin letters to match the system's list.
QString AppLocalizationsJa::speakerSettingWindowsStep3Vrm20() const { return QStringLiteral("「Halvetra TK-VRM20(Game)」または「Halvetra TK-VRM20X(Game)」を選択する。"); }
QString AppLocalizationsJa::speakerSettingWindowsStep3Vrm40() const { return QStringLiteral("「Halvetra TK-VRM40(Game)」を選択する。"); }
// As in English, the two Linux steps name no product and serve both product groups.
QString AppLocalizationsJa::speakerSettingLinuxStep1() const { return QStringLiteral("パネルのスピーカーアイコンをクリックする。"); }
QString AppLocalizationsJa::speakerSettingLinuxStep2() const { return QStringLiteral("音量調整バーの横にある出力デバイスの一覧を開く。"); }
// The separator in the menu path is the full-width ＞, which is not an HTML character, so this line
// reads the same in plain and rich text.
QString AppLocalizationsJa::speakerSettingMacStep1() const { return QStringLiteral("アップルメニュー＞「システム設定」と選択し、サイドバーで「サウンド」をクリックする。"); }
QString AppLocalizationsJa::speakerSettingMacStep2Vrm20() const { return QStringLiteral("「出力」をクリックし、「Halvetra TK-VRM20(Game)」または「Halvetra TK-VRM20X(Game)」を選択する。"); }
QString AppLocalizationsJa::speakerSettingMacStep2Vrm40() const { return QStringLiteral("「出力」をクリックし、「Halvetra TK-VRM40 (Game)」を選択する。"); }
QString AppLocalizationsJa::pairingTitle() const { return QStringLiteral("2台のネックスピーカーで同時に音楽を楽しむ"); }
QString AppLocalizationsJa::pairingTryIt() const { return QStringLiteral("使ってみる(設定する)"); }
QString AppLocalizationsJa::pairingTopIntro() const { return QStringLiteral("以下の製品をご用意いただくことで、2人で同時に同じ音楽を楽しむことができます。"); }
QString AppLocalizationsJa::pairingApplicableProduct() const { return QStringLiteral("対象製品：ハルベトラ製 ネックスピーカー"); }
QString AppLocalizationsJa::pairingReleased2025() const { return QStringLiteral("<2025年発売>"); }
QString AppLocalizationsJa::pairingReleased2023() const { return QStringLiteral("<2023年発売>"); }
QString AppLocalizationsJa::pairingTopNoteDesktop() const { return QStringLiteral("※ TK-VRM20は、ファームウェアの更新が必要な場合があります。"); }
QString AppLocalizationsJa::pairingTopNotePhone() const { return QStringLiteral("※ TK-VRM20は、パソコンを使用したファームウェアの更新が必要な場合があります。"); }
// Opens with the sentence that pairingPhoneIntro returns on its own and has the same three
// paragraphs as the English text.
QString AppLocalizationsJa::pairingNeckIntro() const { return QStringLiteral("2台のネックスピーカーで同じ音楽を楽しむには、まず送信機とネックスピーカーのペアリングが必要です。\n\n送信機とのペアリング手順をご案内します。\n\nまず、追加するネックスピーカーを用意してください。"); }
QString AppLocalizationsJa::pairingPrepareNeckSpeaker() const { return QStringLiteral("ネックスピーカーの準備"); }
QString AppLocalizationsJa::pairingNeckUsbStep1() const { return QStringLiteral("送信機からUSBケーブルを抜いて、パソコンと追加するネックスピーカーを接続する。"); }
QString AppLocalizationsJa::pairingNeckStartText() const { return QStringLiteral("以下のボタンで、ネックスピーカーのペアリングを開始します。"); }
QString AppLocalizationsJa::pairingStartPairing() const { return QStringLiteral("ペアリングを開始する"); }
QString AppLocalizationsJa::pairingUpdateFirmware() const { return QStringLiteral("→ファームウェアを更新する。"); }
// Stops at the quoted label without a verb, a usual short form in Japanese instructions. It still
// means that the user should press it after unplugging the cable.
QString AppLocalizationsJa::pairingNeckUsbStep3() const { return QStringLiteral("ネックスピーカーのランプが青色で点滅していることを確認したら、ネックスピーカーからUSBケーブルを抜いて「次へ」。"); }
QString AppLocalizationsJa::pairingOperateTransmitter() const { return QStringLiteral("次に送信機を操作します。"); }
QString AppLocalizationsJa::pairingTransmitterStep1() const { return QStringLiteral("USBケーブルで元の送信機とパソコンを接続する。"); }
QString AppLocalizationsJa::pairingTransmitterStep2() const { return QStringLiteral("「次へ」ボタンでネックスピーカーとのペアリングを開始します。"); }
QString AppLocalizationsJa::pairingSelectTransmitter() const { return QStringLiteral("ネックスピーカーをペアリングする送信機を選択してください。"); }
// Contains the fixed step reference "2." as well, so the Japanese list has to keep the same
// numbering as the English one.
QString AppLocalizationsJa::pairingBleStep1() const { return QStringLiteral("送信機をUSBケーブルでパソコンに接続する。(接続済であれば 2.へ)"); }
// 水色 is the light blue and 青色 the blue of the English texts. The lamp colours tell the user which
// state the device is in, so do not swap the two words for the sake of style.
QString AppLocalizationsJa::pairingBleStep2() const { return QStringLiteral("送信機のペアリングボタンを送信機のランプが水色点灯するまで約3秒間押し続ける。"); }
QString AppLocalizationsJa::pairingBleStep3() const { return QStringLiteral("送信機のランプが水色点灯を確認したら「次へ」"); }
QString AppLocalizationsJa::pairingComplete() const { return QStringLiteral("ペアリングが完了しました。\n2台のネックスピーカーを同時にご利用になれます。"); }
QString AppLocalizationsJa::pairingNoticeHeading() const { return QStringLiteral("※ お知らせ"); }
QString AppLocalizationsJa::pairingNotice1() const { return QStringLiteral("音量調整、サウンドモード設定は、1台目のネックスピーカーの操作が、2台目のネックスピーカーに反映されます(2台目のネックスピーカーは操作できません。)"); }
// Explains which speaker counts as 1台目 in pairingNotice1: the one switched on first.
QString AppLocalizationsJa::pairingNotice2() const { return QStringLiteral("なお、最初に電源を入れたネックスピーカーを1台目(メイン)と認識します。"); }
QString AppLocalizationsJa::pairingHowToReset() const { return QStringLiteral("※ ペアリングを元に戻すには？"); }
QString AppLocalizationsJa::pairingSeeInstructions() const { return QStringLiteral("➔こちらの手順をご覧ください"); }
QString AppLocalizationsJa::pairingNotCompleted() const { return QStringLiteral("ペアリングが完了しませんでした。\nはじめからやり直してください。"); }
QString AppLocalizationsJa::pairingPhoneIntro() const { return QStringLiteral("2台のネックスピーカーで同じ音楽を楽しむには、まず送信機とネックスピーカーのペアリングが必要です。"); }
QString AppLocalizationsJa::pairingPhoneVrm40OrVrm20x() const { return QStringLiteral("<TK-VRM40 または TK-VRM20X>"); }
QString AppLocalizationsJa::pairingPhoneSelectNext() const { return QStringLiteral("➔下記「次へ」を選択してください。"); }
QString AppLocalizationsJa::pairingPhoneVrm20() const { return QStringLiteral("<TK-VRM20>"); }
// Uses the full-width ＜ for the back button, where the English text has the ASCII character that
// HTML treats as the start of a tag.
QString AppLocalizationsJa::pairingPhoneExit() const { return QStringLiteral("左上「＜」で、この画面を終了してください。"); }
QString AppLocalizationsJa::pairingPhoneNeckStep1() const { return QStringLiteral("ネックスピーカーの電源ボタンを長押しして電源をオフにする。"); }
// The second line again warns that light blue may appear on the way and that the button must stay
// pressed until the lamp flashes blue.
QString AppLocalizationsJa::pairingPhoneNeckStep2() const { return QStringLiteral("電源ボタンをランプが青色点滅するまで押し続ける。\n（途中で水色点灯することがありますが、そのまま押し続けてください）"); }
QString AppLocalizationsJa::pairingPhoneNeckStep3() const { return QStringLiteral("ネックスピーカーのミュートボタンを1回押す。"); }
QString AppLocalizationsJa::pairingPhoneNeckStep4() const { return QStringLiteral("ネックスピーカーのランプが青色で2回点滅を繰り返していたら、以下の「次へ」ボタンを押す。"); }
QString AppLocalizationsJa::pairingPhoneSelectTransmitterStep1() const { return QStringLiteral("ネックスピーカーを接続する送信機を選択してください。"); }
QString AppLocalizationsJa::pairingPhoneNotConnected() const { return QStringLiteral("選択されている送信機が接続されていません。"); }
QString AppLocalizationsJa::pairingPhoneCheckUsb() const { return QStringLiteral("送信機とパソコンがUSBケーブルで接続されているかを確認してください。"); }
QString AppLocalizationsJa::pairingPhoneCheckAcAdapter() const { return QStringLiteral("送信機にACアダプターが接続されているか確認してください。(TK-VRM40)"); }
// A noun phrase meaning "use of Bluetooth", suited to a heading, while the English text is a full
// sentence.
QString AppLocalizationsJa::btRequired() const { return QStringLiteral("Bluetoothの利用"); }
QString AppLocalizationsJa::btTurnOn() const { return QStringLiteral("Bluetoothをオンにする"); }
QString AppLocalizationsJa::btAndroidText() const { return QStringLiteral("このアプリはBluetooth機能を使用します。\nアプリを使用するにはスマホのBluetooth機能をオンにしてください。"); }
// Three lines, one per action or statement; restarting the app comes last because Bluetooth has to
// be on by then.
QString AppLocalizationsJa::btIosText() const { return QStringLiteral("このアプリはBluetooth機能を使用します。\nスマートフォン・タブレットの設定で「Bluetooth」を開き、Bluetoothをオンにしてください。\nその後、もう一度アプリを起動してください。"); }
QString AppLocalizationsJa::btIosSettingText() const { return QStringLiteral("スマートフォン・タブレットのBluetooth設定をオンにしてください。"); }
QString AppLocalizationsJa::btIosSettingLink() const { return QStringLiteral("スマートフォン・タブレットのBluetooth設定がオンの状態で、この画面が表示される場合はこちら"); }
QString AppLocalizationsJa::btAllowTitle() const { return QStringLiteral("アプリにBluetoothの利用を許可する"); }
QString AppLocalizationsJa::btAccessPermissionSettings() const { return QStringLiteral("アクセス許可の設定"); }
// The first quoted phrase repeats btAccessPermissionSettings and must stay equal to it. The second
// one is a setting the user looks for outside the app.
QString AppLocalizationsJa::btAllowText() const { return QStringLiteral("下にある「アクセス許可の設定」から、\nスマートフォン・タブレットの設定「CORVANE Engine にアクセスを許可：Bluetooth」をオンに設定してください。"); }
QString AppLocalizationsJa::btAddDeviceText() const { return QStringLiteral("このスマホ・タブレットとTK-VRM40をBluetooth接続して使用できるようにするために、Bluetooth ペアリングを行います。"); }
QString AppLocalizationsJa::btPairNewDevice() const { return QStringLiteral("新しい機器をペアリングする"); }
QString AppLocalizationsJa::btStep1Title() const { return QStringLiteral("送信機の準備"); }
QString AppLocalizationsJa::btStep1Text() const { return QStringLiteral("送信機にACアダプターを接続する。"); }
QString AppLocalizationsJa::btStep2Title() const { return QStringLiteral("ネックスピーカーの電源をオン"); }
QString AppLocalizationsJa::btStep2Text() const { return QStringLiteral("ネックスピーカーの電源ボタンを長押しして電源をオンにして、ネックスピーカーのランプが水色で点灯するまで待つ。"); }
QString AppLocalizationsJa::btStep3Title() const { return QStringLiteral("送信機をペアリング状態にする"); }
// The lamp must flash fast (速く). btStep4SubNote describes slow flashing (ゆっくり) as the sign to
// repeat this step, so keep that contrast when rewording.
QString AppLocalizationsJa::btStep3Text() const { return QStringLiteral("送信機のペアリングボタンをランプが青色で速く点滅するまで3秒間押し続ける。"); }
QString AppLocalizationsJa::btStep4Title() const { return QStringLiteral("送信機のランプを確認"); }
QString AppLocalizationsJa::btStep4Text() const { return QStringLiteral("ランプの青色の速い点滅を確認できたら、[次へ]"); }
// 手順3 is the typed-in reference to btStep3Title and btStep3Text.
QString AppLocalizationsJa::btStep4SubNote() const { return QStringLiteral("ランプが青色でゆっくり点滅している場合は、手順3の操作からやり直してください。"); }
QString AppLocalizationsJa::btOpenSettingScreen() const { return QStringLiteral("設定画面を開く"); }
// 「設定画面を開く」 is a copy of btOpenSettingScreen. The blank lines separate choosing the device, the
// button and the restart of the app.
QString AppLocalizationsJa::btIosPairingText() const { return QStringLiteral("スマートフォンまたはタブレットの設定で「Bluetooth」を開き、接続できるデバイスの中から「TK-VRM40」を選んでください。\n\n下の「設定画面を開く」ボタンで、設定画面が開きます。\n\nペアリングが完了したら、もう一度アプリを起動してください。"); }
QString AppLocalizationsJa::btAndroidPairingText() const { return QStringLiteral("スマートフォンまたはタブレットの設定で「Bluetooth」を開き、接続可能なデバイスの中から「TK-VRM40」を選択してください。\n\nペアリングが完了したら、アプリを再度起動してください。"); }
QString AppLocalizationsJa::btLookingForDevice() const { return QStringLiteral("機器を探しています。。。"); }
QString AppLocalizationsJa::btBackToSettingScreen() const { return QStringLiteral("設定画面に戻る"); }
QString AppLocalizationsJa::btPairingComplete() const { return QStringLiteral("ペアリングが完了しました。"); }
QString AppLocalizationsJa::btPairingFailed() const { return QStringLiteral("ペアリングに失敗しました。\nはじめからやり直してください。"); }
// Joined in the same way as the English version, but the corner brackets around the title come
// from the two literals. Callers pass the bare title; adding brackets of their own would double
// them.
QString AppLocalizationsJa::pairingNewFirmware(const QString& title) const { return QStringLiteral("新しいファームウェアがあります。\nTK-VRM20の送信機とネックスピーカーを準備してください。TK-VRM20のファームウェアを更新後、再度、「") + title + QStringLiteral("」でペアリングを行ってください。"); }
// The title is followed by メニュー, so it has to be the name of a menu as the user sees it. The text
// around it is fixed, and a null QString is joined like an empty one, leaving 「」.
QString AppLocalizationsJa::pairingPhoneVrm20Text(const QString& title) const { return QStringLiteral("送信機とネックスピーカーをペアリングするためには、パソコン(WindowsまたはMac)での操作が必要です。\nパソコンで「CORVANE Engine」で検索し、ダウンロード、インストールして、再度「") + title + QStringLiteral("」メニューから設定してください。"); }
