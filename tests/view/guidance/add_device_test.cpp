// Adding a device on the desktop: the product choice, the USB steps and the speaker setting by family,
// platform and language, and where End and the back arrow lead.
#include "view/guidance/guidance_fixture.h"

// Steps shared by the tests below, which push the guidance route themselves and then walk it by
// tapping. Both helpers settle after the tap, so the page on top afterwards is the one the tap led
// to.
class AddDevice : public GuidanceTest {
protected:
    // Opens the guidance from the home page and chooses a product (0: TK-VRM40, 1: the TK-VRM20 family).
    void chooseProduct(int index) {
        // The product page must already be showing, so callers push /home/add_device/top and
        // settle first.
        auto* choice = page<USBSelectTargetProductScreen>();
        // A failed ASSERT leaves only this helper and the calling test runs on, which is why some
        // callers check topName() afterwards.
        ASSERT_NE(choice, nullptr);
        tap(choice->productButton(index));
        settle();
    }
    // Presses the main button of whichever page is on top; on the speaker-setting page that same
    // button is End, so a further call leaves the guidance.
    void next() {
        tap(frameOf(top())->button());
        settle();
    }
};

// Walks the guidance once per case, from the product choice through the USB page to the speaker
// setting, and compares texts, pictures and progress on the way. The checks use whole-string
// matches in the lists of shown texts, so even the trailing space in the macOS 'Output' step
// counts.
TEST_F(AddDevice, FamilyPlatformAndLanguageDecideTheSteps) {
    struct Case {
        PlatformKind kind;
        const char* lang;
        int product;
        QStringList usbTexts;
        QStringList usbPictures;
        const char* screenshot;  // "" for none
        bool note;
        QStringList settingSteps;
    };
    const QString vrm20Usb = "Please connect the TK-VRM20X-LM/VRM20X/VRM20 transmitter to this computer using the included "
                             "USB cable for the transmitter (approximately 1 meter).";
    // Each platform appears once in each language and once with each product, so six cases stand
    // in for all twelve combinations. The note is expected only for the TK-VRM20 family off macOS,
    // and Linux expects the same picture files as Windows but its own step texts.
    const Case cases[] = {
        {PlatformKind::windows, "en", 1, {vrm20Usb}, {"images/031_103_transmitter_and_usb_cable.svg"},
         "images/070_001_windows_setting_vrm20xen.png", true,
         {"Click the speaker icon on the taskbar.", "Click the icon at the top right of the volume bar.",
          "Select 'Halvetra TK-VRM20(Game)' or 'Halvetra TK-VRM20X(Game)'."}},
        {PlatformKind::windows, "ja", 0,
         {"送信機にACアダプターを接続する。", "付属のUSBケーブルを使用して、送信機をこのパソコンに接続する。"},
         {"images/060_001_vrm40_acadapter.svg", "images/061_001_vrm40_usb.svg"},
         "images/067_001_windows_setting_vrm40ja.png", false,
         {"タスクバーのスピーカーアイコンをクリックする。", "音量調整バーの右上のアイコンをクリックする。",
          "「Halvetra TK-VRM40(Game)」を選択する。"}},
        {PlatformKind::macos, "en", 0,
         {"Connect the AC adapter to the transmitter.", "Connect the transmitter to this computer using the included USB cable."},
         {"images/060_001_vrm40_acadapter.svg", "images/061_001_vrm40_usb.svg"}, "", false,
         {"Choose Apple menu > System Preferences and click Sound in the sidebar.",
          "Click 'Output' and select 'Halvetra TK-VRM40 (Game)'. "}},
        {PlatformKind::macos, "ja", 1,
         {"TK-VRM20X-LM/VRM20X/VRM20の送信機を本パソコンに、同梱の送信機用USBケーブル(約1m)を使用して接続してください。"},
         {"images/031_103_transmitter_and_usb_cable.svg"}, "", false,
         {"アップルメニュー＞「システム設定」と選択し、サイドバーで「サウンド」をクリックする。",
          "「出力」をクリックし、「Halvetra TK-VRM20(Game)」または「Halvetra TK-VRM20X(Game)」を選択する。"}},
        {PlatformKind::linux, "en", 0,
         {"Connect the AC adapter to the transmitter.", "Connect the transmitter to this computer using the included USB cable."},
         {"images/060_001_vrm40_acadapter.svg", "images/061_001_vrm40_usb.svg"},
         "images/068_001_windows_setting_vrm40en.png", false,
         {"Click the speaker icon on the panel.", "Open the list of output devices next to the volume bar.",
          "Select 'Halvetra TK-VRM40(Game)'."}},
        {PlatformKind::linux, "ja", 1,
         {"TK-VRM20X-LM/VRM20X/VRM20の送信機を本パソコンに、同梱の送信機用USBケーブル(約1m)を使用して接続してください。"},
         {"images/031_103_transmitter_and_usb_cable.svg"}, "images/069_001_windows_setting_vrm20xja.png", true,
         {"パネルのスピーカーアイコンをクリックする。", "音量調整バーの横にある出力デバイスの一覧を開く。",
          "「Halvetra TK-VRM20(Game)」または「Halvetra TK-VRM20X(Game)」を選択する。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((platformKindName(c.kind) + " " + c.lang + " " + QString::number(c.product)).toStdString());
        // Platform and language are set before the push, so the pages are built under them.
        setPlatformKindForTesting(c.kind);
        localeProvider().set(QString::fromLatin1(c.lang));
        nav()->pushNamed("/home/add_device/top");
        settle();
        ASSERT_EQ(topName(), "AddDeviceTopScreen");
        chooseProduct(c.product);
        EXPECT_EQ(_targetModel(), c.product == 0 ? Model::tkvrm40 : Model::tkvrm20);
        ASSERT_EQ(topName(), "USBConnectGuidanceScreen");
        EXPECT_EQ(nav()->depth(), 2);  // each step replaces the one before
        auto* body = frameOf(top())->body();
        const QStringList shown = texts(body);
        for (const auto& text : c.usbTexts) EXPECT_TRUE(shown.contains(text)) << text.toStdString();
        // A step number is a text of its own. With two USB steps "2. " appears exactly once; a
        // lone step must show no "2. " at all.
        EXPECT_EQ(shown.count("2. "), c.usbTexts.size() == 2 ? 1 : 0);
        EXPECT_EQ(pictures(body), c.usbPictures);
        EXPECT_EQ(page<UsbProgress>()->step(), 2);

        next();
        ASSERT_EQ(topName(), "USBSpeakerSettingGuidanceScreen");
        // The tap replaced the page, so the body has to be fetched again; the earlier pointer
        // belongs to the USB page.
        body = frameOf(top())->body();
        const QStringList setting = texts(body);
        // A case without a screenshot expects an empty list, so a stray picture on the macOS page
        // fails too.
        EXPECT_EQ(pictures(body), c.screenshot[0] ? QStringList{c.screenshot} : QStringList{});
        EXPECT_EQ(setting.contains(AppLocalizations::of().speakerSettingVrm20xNote()), c.note);
        for (const auto& text : c.settingSteps) EXPECT_TRUE(setting.contains(text)) << text.toStdString();
        // The macOS cases have two setting steps and must not show a "3. "; the others have three
        // and must.
        EXPECT_EQ(setting.contains("3. "), c.settingSteps.size() == 3);
        EXPECT_EQ(page<UsbProgress>()->step(), 4);
        EXPECT_EQ(frameOf(top())->button()->text(), AppLocalizations::of().guidanceEnd());
        // Back to the home page alone, so that the depth of 2 expected in the next round still
        // holds.
        nav()->popUntil("/home");
        settle();
    }
}

// The language changes while the page is open, without navigating again: the picture must go from
// the English 068 file to the Japanese 067 one.
TEST_F(AddDevice, SpeakerSettingScreenshotFollowsTheLanguageWhileShown) {
    nav()->pushNamed("/home/add_device/top");
    settle();
    chooseProduct(0);
    next();
    EXPECT_EQ(pictures(frameOf(top())->body()), QStringList{"images/068_001_windows_setting_vrm40en.png"});
    localeProvider().set("ja");
    settle();
    EXPECT_EQ(pictures(frameOf(top())->body()), QStringList{"images/067_001_windows_setting_vrm40ja.png"});
    // Asks the lookup directly about cases the pages above don't reach: a locale with a region,
    // "ja_JP", counts as Japanese, a language other than Japanese, "fr", gets the English picture,
    // and both TK-VRM20 models share the vrm20x files.
    EXPECT_EQ(USBSpeakerSettingGuidanceScreen::screenshotFor(Model::tkvrm20x, "ja_JP").path(),
              "images/069_001_windows_setting_vrm20xja.png");
    EXPECT_EQ(USBSpeakerSettingGuidanceScreen::screenshotFor(Model::tkvrm20, "fr").path(),
              "images/070_001_windows_setting_vrm20xen.png");
}

// The speaker-setting screenshot is laid out at the size it is drawn: in a column narrower than its own width
// it is scaled down and its box takes the height of that width, with no blank above and below.
TEST_F(AddDevice, TheSpeakerSettingScreenshotsBoxIsTheSizeItIsDrawnAt) {
    for (const char* lang : {"en", "ja"}) {
        for (int width : {1024, 600, 414}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(width));
            localeProvider().set(QString::fromLatin1(lang));
            // The window and the scale factors are given the same size before the page is pushed,
            // so that layout and scaling agree.
            app->resize(width, 896);
            SizeExtension::setWindowSize(QSizeF(width, 896));
            settle();
            nav()->pushNamed("/home/add_device/top");
            settle();
            chooseProduct(0);
            next();
            ASSERT_EQ(topName(), "USBSpeakerSettingGuidanceScreen");
            auto* shot = top()->findChild<QWidget*>("speakerSettingScreenshot");
            ASSERT_NE(shot, nullptr);
            const QSize own = USBSpeakerSettingGuidanceScreen::screenshotFor(Model::tkvrm40, lang).load().size();
            ASSERT_FALSE(own.isEmpty());
            // The box may be neither wider than the picture itself, which would enlarge it, nor
            // wider than the window.
            EXPECT_LE(shot->width(), std::min(own.width(), width));
            // The height must follow from the width by the picture's own proportions, give or take
            // a pixel of rounding: an 800 x 400 picture in a box 400 wide should be 200 high.
            // Dividing by a double keeps the fraction.
            EXPECT_NEAR(shot->height(), shot->width() * own.height() / double(own.width()), 1.0)
                << shot->width() << " x " << shot->height();
            auto* picture = shot->findChild<AssetImageWidget*>();
            ASSERT_NE(picture, nullptr);
            // The box having the right shape doesn't prove the picture fills it, so the drawn
            // rectangle is worked out from the widget's own fit and alignment and its height
            // compared with the box.
            const QRectF drawn = AssetImageWidget::targetRect(QSizeF(own), QSizeF(picture->size()), picture->fit(),
                                                              picture->alignment());
            EXPECT_NEAR(drawn.height(), shot->height(), 1.0) << "the picture fills its box";
            nav()->popUntil("/home");
            settle();
        }
    }
}

TEST_F(AddDevice, EndReturnsHomeAndTheBackArrowToTheOpener) {
    // End: home, whatever opened the guidance.
    nav()->pushNamed("/home/about_app");
    // About lies between home and the guidance, so the stack is three deep; End must drop to one,
    // where a plain pop would stop at About.
    nav()->pushNamed("/home/add_device/top");
    settle();
    chooseProduct(1);
    next();
    next();  // End
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(nav()->currentRoute()->name(), "/home");

    // The back arrow on a later step: back to the opener, not to the previous step.
    nav()->pushNamed("/home/about_app");
    nav()->pushNamed("/home/add_device/top");
    settle();
    chooseProduct(0);
    // The bar can be without a back button, as the pairing test below shows, so this is checked
    // before the tap.
    ASSERT_NE(frameOf(top())->appBar()->backButton(), nullptr);
    tap(frameOf(top())->appBar()->backButton());
    settle();
    EXPECT_EQ(topName(), "AboutAppScreen");

    // Opened by the device selection page, which replaces itself: back lands below it.
    nav()->popUntil("/home");
    nav()->pushNamed("/home/select_device");
    // The replacement leaves only home under the guidance. As each step also replaces the one
    // before, going back from the speaker setting ends at depth 1, not at the device selection.
    nav()->pushReplacementNamed("/home/add_device/top");
    settle();
    chooseProduct(1);
    next();
    tap(frameOf(top())->appBar()->backButton());
    settle();
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_EQ(topName(), "HomeTablet");
}

// The flag is on before the guidance opens. The product choice keeps its arrow, while the USB and
// speaker-setting pages must have no back button at all.
TEST_F(AddDevice, BackArrowHiddenWhileThePhonePairingGuidanceRunsExceptOnTheProductChoice) {
    bluetoothPairingGuidanceProvider().set(true);
    nav()->pushNamed("/home/add_device/top");
    settle();
    EXPECT_NE(page<USBSelectTargetProductScreen>()->findChild<QToolButton*>("myAppBarBack"), nullptr);
    chooseProduct(0);
    EXPECT_EQ(frameOf(top())->appBar()->backButton(), nullptr);
    next();
    EXPECT_EQ(frameOf(top())->appBar()->backButton(), nullptr);
    // Switched off again so the flag doesn't stay set once this test is over.
    bluetoothPairingGuidanceProvider().set(false);
}

// The route and the top screen are the same as on the desktop; only the content differs, so the
// test checks that the Bluetooth page is present and the product choice absent.
TEST_F(AddDevice, PhonePlatformsShowTheBluetoothStartPage) {
    for (auto kind : {PlatformKind::android, PlatformKind::ios}) {
        setPlatformKindForTesting(kind);
        nav()->pushNamed("/home/add_device/top");
        settle();
        EXPECT_EQ(topName(), "AddDeviceTopScreen");
        EXPECT_NE(page<BluetoothAddDeviceScreen>(), nullptr);
        EXPECT_EQ(page<USBSelectTargetProductScreen>(), nullptr);
        nav()->pop();
    }
}
