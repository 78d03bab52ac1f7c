/*
 * Checks the look each device edition gets: colours, fonts, wallpaper, text styles and buttons.
 * Building the theme for a record also sets shared colour variables, which the toolkit theme and
 * some text and button styles read afterwards, so a test has to build the theme before it looks at
 * them. Sizes depend in the same way on the window size set last. Both are process-wide and are
 * put back after each test.
 */
#include <QApplication>
#include <QCheckBox>
#include <QStyleOptionButton>
#include <QFontInfo>
#include <QPushButton>

#include "gen/asset_gen_image.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/theme/elevated_button.h"
#include "view/theme/font_config.h"
#include "view/theme/light_theme.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/theme/themed_buttons.h"
#include "view/theme/wall_paper.h"
#include "view/util/size_extension.h"

#include <gtest/gtest.h>

namespace {

// Goes through fromRgba because the plain QColor constructor for such a number ignores the alpha,
// and many of the expected colours are translucent.
QColor argb(quint32 v) { return QColor::fromRgba(v); }

// A device that is not ready still has its transmitter connected, but not in the ready state, and
// its neck speaker is not connected. The wallpaper depends on this, the colours do not.
CorvaneModel device(Model model, Region region, int led = 0, bool ready = true) {
    CorvaneModel m;
    m.model = model;
    m.region = region;
    m.ledIndex = led;
    m.neckspeakerConnected = ready;
    m.transmitterConnectionState = ready ? QorConnectionState::ready : QorConnectionState::connected;
    return m;
}

class ThemeTest : public ::testing::Test {
protected:
    void TearDown() override {
        SizeExtension::setWindowSize({1024, 768});
        // First the colours, then the theme: the next line reads the primary colour that this call
        // puts back.
        ThemeDataNotifier::build(nullptr);  // back to the normal colours
        applyLightTheme(buildLightTheme(look().myColorPrimary(), FontMode::notoSans));
    }
    // A theme build for a record, mapped onto the toolkit theme as the root does it.
    LightTheme themeFor(const CorvaneModel& record) {
        // The build comes first because it also fills the colour variables that buildLightTheme
        // reads, the card colour for one. Some tests call this only for that effect and drop the
        // result.
        const AppThemeData data = ThemeDataNotifier::build(&record);
        return buildLightTheme(data.primary, data.fontMode);
    }
};

TEST_F(ThemeTest, EachEditionGivesItsColoursFontAndWallpaper) {
    // For lumenfall the LED index picks colour and wallpaper (2 green, 0 teal); for duskmire index
    // 3 gives the same near-white as index 0 does further down. The two common records have no
    // wallpaper and an opaque card colour, so the model alone does not bring a special look.
    struct Case {
        CorvaneModel record;
        QColor primary, card;
        QString family;
        QStringList fallback;
        std::optional<QString> wallpaper;
        Qt::Alignment alignment;
    } cases[] = {
        {device(Model::tkvrm20x, Region::lumenfall, 2), argb(0xFF9EF474), argb(0x33C8C8C8), "Noto Sans JP",
         {"Noto Sans JP"}, "images/802_002_wallpapaer_green.png", Qt::AlignTop | Qt::AlignLeft},
        {device(Model::tkvrm20x, Region::lumenfall, 0), argb(0xFF2AD2C9), argb(0x33C8C8C8), "Noto Sans JP",
         {"Noto Sans JP"}, "images/802_004_wallpaper_teal.png", Qt::AlignTop | Qt::AlignLeft},
        {device(Model::tkvrm20x, Region::duskmire, 3), argb(0xFFF0F0F0), argb(0x1AFFFFFF), "Special Elite",
         {"Noto Serif JP", "Noto Sans JP"}, "images/901_001_dk_wallpaper.png",
         Qt::AlignBottom | Qt::AlignHCenter},
        {device(Model::tkvrm40, Region::common), argb(0xFF2AD2C9), argb(0xFF303030), "Noto Sans JP", {"Noto Sans JP"},
         std::nullopt, {}},
        {device(Model::tkvrm20x, Region::common), argb(0xFF2AD2C9), argb(0xFF303030), "Noto Sans JP",
         {"Noto Sans JP"}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const LightTheme t = themeFor(c.record);
        EXPECT_EQ(t.sliderActiveTrack, c.primary);
        EXPECT_EQ(t.switchTrackOn, c.primary);
        EXPECT_EQ(t.switchTrackOff, c.card);  // read from the colour variables after the build
        EXPECT_EQ(t.cardThemeColor, c.card);
        EXPECT_EQ(t.font.fontFamily, c.family);
        EXPECT_EQ(t.font.fontFamilyFallback, c.fallback);
        const auto wp = WallPaper::configFor(c.record);
        EXPECT_EQ(wp.has_value(), c.wallpaper.has_value());
        if (wp && c.wallpaper) {
            EXPECT_EQ(wp->image, *c.wallpaper);
            EXPECT_EQ(wp->alignment, c.alignment);
            // Loading the picture catches a path that matches the table but names no asset. The
            // bytes from toUtf8 live until the end of the whole expression, long enough for load.
            EXPECT_FALSE(AssetGenImage(wp->image.toUtf8().constData()).load().isNull()) << wp->image.toStdString();
        }
    }
}

TEST_F(ThemeTest, FixedToolkitValues) {
    const LightTheme t = buildLightTheme(argb(0xFFEE8481), FontMode::notoSans);
    EXPECT_EQ(t.background, argb(0xFF191919));
    EXPECT_EQ(t.error, argb(0xFFB00020));
    EXPECT_EQ(t.sliderInactiveTrack, argb(0x80FFFFFF));
    EXPECT_EQ(t.sliderOverlay, argb(0x50FF9800));
    EXPECT_EQ(t.switchThumbOn, argb(0xFF595959));
    EXPECT_EQ(t.switchOutlineOff, argb(0xFFF5F5F5));
    EXPECT_EQ(t.segmentedBackgroundSelected, argb(0xFFEE8481));
    EXPECT_EQ(t.appBarBackground, argb(0xFF191919));
    EXPECT_EQ(t.appBarToolbarHeight, 64);
    EXPECT_EQ(t.textColor, argb(0xE6FFFFFF));
    EXPECT_EQ(t.displayLarge.size, 28);
    EXPECT_EQ(t.displayLarge.overflow, TextOverflow::ellipsis);
    EXPECT_EQ(t.bodyMedium.overflow, TextOverflow::clip);
}

TEST_F(ThemeTest, AppliedThemeReachesTheApplicationAndTheFontsResolve) {
    applyLightTheme(themeFor(device(Model::tkvrm20x, Region::duskmire)));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), argb(0xFFF0F0F0));
    EXPECT_EQ(currentFontConfig().fontFamily, "Special Elite");
    // The theme families are names for Debian's faces.
    EXPECT_EQ(QFontInfo(MyTextStyles::displayMedium().font()).family(), "Courier Prime");
    applyLightTheme(themeFor(device(Model::tkvrm20x, Region::lumenfall)));
    EXPECT_EQ(QFontInfo(MyTextStyles::displayMedium().font()).family(), "Noto Sans CJK JP");
    applyLightTheme(themeFor(device(Model::tkvrm20x, Region::duskmire)));
    // families() gives the name asked for, QFontInfo the face found for it, so the two differ for
    // one and the same style. Going back to duskmire after lumenfall shows that no font from the
    // previous theme is kept.
    EXPECT_EQ(MyTextStyles::displayMedium().font().families().first(), "Special Elite");
}

TEST_F(ThemeTest, WallpaperIsAbsentWhileTheDeviceIsNotReadyButTheColoursStay) {
    // LED 3 on a lumenfall device that is not ready: the colour still follows the LED, and the
    // border is that colour at alpha 0x33, a fifth of full.
    const auto record = device(Model::tkvrm20x, Region::lumenfall, 3, false);
    EXPECT_FALSE(WallPaper::configFor(record).has_value());
    EXPECT_EQ(themeFor(record).sliderActiveTrack, argb(0xFFEE8481));
    EXPECT_EQ(look().myColorNavigationBorder(), argb(0x33EE8481));
    WallPaper w(std::make_shared<CorvaneModel>(record));
    EXPECT_EQ(w.imageWidget(), nullptr);
    EXPECT_EQ(w.size(), QSize(0, 0));
}

TEST_F(ThemeTest, WallpaperFitsToTheWidthFromFourByThree) {
    // 1024 / 768 is exactly 4:3 and already fits to the width; 1000 / 768 is about 1.30 and fits
    // to the height. In the width case the height stays empty.
    auto fit = WallPaper::calculateImageFitSettings({1024, 768});
    EXPECT_TRUE(fit.fitWidth);
    EXPECT_EQ(fit.width, 1024.0);
    EXPECT_FALSE(fit.height.has_value());
    fit = WallPaper::calculateImageFitSettings({1000, 768});
    EXPECT_FALSE(fit.fitWidth);
    EXPECT_EQ(fit.height, 768.0);
    fit = WallPaper::calculateImageFitSettings({0, 0});  // not a number: height
    EXPECT_FALSE(fit.fitWidth);

    SizeExtension::setWindowSize({1600, 900});
    WallPaper dk(std::make_shared<CorvaneModel>(device(Model::tkvrm20x, Region::duskmire)));
    dk.resize(1600, 900);
    dk.show();
    ASSERT_NE(dk.imageWidget(), nullptr);
    EXPECT_EQ(dk.imageWidget()->width(), 1600);
    // The bottom of a QRect is top + height - 1, so 899 is the last row of a widget 900 high.
    EXPECT_EQ(dk.imageWidget()->geometry().bottom(), 899);  // bottom centre
}

TEST_F(ThemeTest, TextStylesAtTwoWidths) {
    struct Row {
        // A function, not a finished style: the size is worked out from the window width at the
        // moment of the call, so each style has to be asked for again at each width.
        TextStyle (*style)();
        double size;
        QColor color;
        TextOverflow overflow;
    } rows[] = {
        {MyTextStyles::displayMedium, 14, argb(0xFFFFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::displayMediumClip, 14, argb(0xFFFFFFFF), TextOverflow::clip},
        {MyTextStyles::displayMediumInverted, 14, argb(0xFF000000), TextOverflow::ellipsis},
        {MyTextStyles::displayLarge, 26, argb(0xFFFFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::displayScreenTitle, 20, argb(0xFFFFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::titleMedium, 18, argb(0xFFFFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::displayPhoneEditLabel, 16, argb(0xFFFFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::displayPhoneEditLabeInvertedd, 16, argb(0xFF000000), TextOverflow::ellipsis},
        {MyTextStyles::displaySettingAddDevice, 16, argb(0xFFFFFFFF), TextOverflow::clip},
        {MyTextStyles::displaySettingAddDeviceSubNote, 14, argb(0xFF9E9E9E), TextOverflow::clip},
        {MyTextStyles::displayHint, 12, argb(0xFFFFFFFF), TextOverflow::clip},
        {MyTextStyles::displayDialogOk, 16, argb(0xFF000000), TextOverflow::clip},
        {MyTextStyles::firmwareUpdatePositive, 16, argb(0xFF000000), TextOverflow::clip},
        {MyTextStyles::displaySpeakerBalanceFrontRear, 8, argb(0xFFFFFFFF), TextOverflow::clip},
        {MyTextStyles::displaySpeakerBalanceFrontRearTablet, 12, argb(0xFFFFFFFF), TextOverflow::clip},
        {MyTextStyles::displayFrontRearPhone, 10, argb(0xFFFFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::displaySubtitle, 12, argb(0xFF9E9E9E), TextOverflow::ellipsis},
        {MyTextStyles::bottomNavigationBarLabelStyle, 8, argb(0xFFFFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::wirelessPairingGuidanceDone, 16, argb(0x64FFFFFF), TextOverflow::clip},
        {MyTextStyles::displayProgressLabelNotYet, 12, argb(0xFF9E9E9E), TextOverflow::clip},
        {MyTextStyles::progressInactive, 11, argb(0xFFFFFFFF), TextOverflow::clip},
        {MyTextStyles::progressActive, 11, argb(0xFF000000), TextOverflow::clip},
        {MyTextStyles::copyrightOrrinsoft, 10, argb(0x80FFFFFF), TextOverflow::ellipsis},
        {MyTextStyles::baseTextStyle, 12, argb(0xFFFFFFFF), TextOverflow::ellipsis},
    };
    for (double width : {1024.0, 1280.0}) {
        SizeExtension::setWindowSize({width, 800});
        for (const auto& r : rows) {
            const TextStyle s = r.style();
            // The table holds the sizes at a width of 1024. At 1280 the factor is 1.25, so 14
            // becomes 17.5.
            EXPECT_DOUBLE_EQ(s.fontSize, r.size * width / 1024) << r.size << " at " << width;
            EXPECT_EQ(s.color, r.color) << r.size;
            EXPECT_EQ(s.overflow, r.overflow) << r.size;
            EXPECT_EQ(s.fontWeight, 700);
        }
        EXPECT_EQ(MyTextStyles::titleBarTitle().fontSize, 12);  // not scaled
        EXPECT_EQ(MyTextStyles::titleBarTitle().overflow, TextOverflow::clip);
    }
    // 4000 / 1024 would be about 3.9; held at 1.5 it gives 26 * 1.5 = 39.
    SizeExtension::setWindowSize({4000, 800});
    EXPECT_DOUBLE_EQ(MyTextStyles::displayLarge().fontSize, 39);  // at most 1.5 times
}

TEST_F(ThemeTest, PrimaryColouredStylesFollowTheThemeAndSoDoesTheSelectorButton) {
    // Called for the colour variables it sets; the styles below read them when asked.
    themeFor(device(Model::tkvrm20x, Region::lumenfall, 1));
    EXPECT_EQ(MyTextStyles::newFirmwareFound().color, argb(0xFF5A9CF7));
    const TextStyle link = MyTextStyles::displaySettingAddDeviceHyperLink();
    EXPECT_TRUE(link.underline);
    EXPECT_EQ(link.underlineColor, argb(0xFF5A9CF7));
    EXPECT_EQ(MyElevatedButtonStyles::selectorInactive().background, argb(0x33C8C8C8));
    themeFor(device(Model::tkvrm20, Region::common));
    EXPECT_EQ(MyTextStyles::displayCopyToClipboard().color, argb(0xFF2AD2C9));
    EXPECT_EQ(MyElevatedButtonStyles::selectorInactive().background, argb(0xFF303030));  // no stale card colour
}

TEST_F(ThemeTest, ButtonStyles) {
    EXPECT_EQ(MyElevatedButtonStyles::normal().background, argb(0x40FFFFFF));
    EXPECT_EQ(&MyElevatedButtonStyles::normal(), &MyElevatedButtonStyles::normal());  // kept
    EXPECT_EQ(MyElevatedButtonStyles::normal().minimumSize, QSize(0, 0));
    EXPECT_EQ(MyElevatedButtonStyles::negative().borderWidth, 2);
    EXPECT_EQ(MyElevatedButtonStyles::negative().borderColor, argb(0xFF3D3D3D));
    const auto pos = MyElevatedButtonStyles::positive(argb(0xFF9EF474));
    EXPECT_EQ(pos.background, argb(0xFF9EF474));
    EXPECT_EQ(pos.disabledBackground, argb(0x809E9E9E));
    EXPECT_EQ(pos.disabledForeground, argb(0xCCFFFFFF));
    const auto sub = MyElevatedButtonStyles::positiveSub(argb(0xFF9EF474));
    EXPECT_EQ(sub.background, argb(0xFF202020));
    EXPECT_EQ(sub.borderColor, argb(0xFF9EF474));
    // The background is the first colour at alpha 0x80 in place of 0xFF; the second colour, at
    // 0x33, must not turn up there.
    const auto nav = MyElevatedButtonStyles::navigationSelected(argb(0xFF2AD2C9), argb(0x332AD2C9));
    EXPECT_EQ(nav.background, argb(0x802AD2C9));
    EXPECT_EQ(nav.cornerRadius, 4);
    EXPECT_FALSE(nav.enableFeedback);
    EXPECT_EQ(MyElevatedButtonStyles::navigationNotSelected().shadowColor.alpha(), 0);
    EXPECT_EQ(MyElevatedButtonStyles::productInfo().disabledForeground, argb(0xFF303030));
    EXPECT_EQ(MyElevatedButtonStyles::newFirmware(argb(0xFF2AD2C9)).cornerRadius, 19);
    EXPECT_EQ(MyElevatedButtonStyles::newFirmware(argb(0xFF2AD2C9)).background, argb(0x802AD2C9));
}

TEST_F(ThemeTest, ThemedButtonsTakeTheDuskmireLookWhereItApplies) {
    // A width of 1280 gives a factor of 1.25. The halves that come out below, 102.5 and 47.5, are
    // expected rounded up.
    SizeExtension::setWindowSize({1280, 800});
    const auto dk = device(Model::tkvrm20x, Region::duskmire);
    const auto plain = device(Model::tkvrm20x, Region::lumenfall);
    int presses = 0;
    std::unique_ptr<QWidget> sized(ThemedButtons::themedButton("OK", [&] { ++presses; }, plain, 82));
    EXPECT_EQ(sized->width(), 103);   // wMax(82) = 102.5
    EXPECT_EQ(sized->height(), 48);   // wMax(38) = 47.5
    auto* button = sized->findChild<ElevatedButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->faceImage().isNull());
    button->click();
    EXPECT_EQ(presses, 1);

    std::unique_ptr<QWidget> free(ThemedButtons::themedButton("OK", {}, dk));
    EXPECT_EQ(free->maximumWidth(), QWIDGETSIZE_MAX);  // the layout decides the width
    // A face picture marks the duskmire look; the plain device above has none.
    EXPECT_FALSE(free->findChild<ElevatedButton*>()->faceImage().isNull());

    std::unique_ptr<QWidget> round(ThemedButtons::circularSoundModeButton(QIcon(), {}, dk));
    EXPECT_EQ(round->size(), QSize(48, 48));
    EXPECT_FALSE(round->findChild<ElevatedButton*>()->faceImage().isNull());
    std::unique_ptr<QWidget> power(ThemedButtons::powerButton(QIcon(), {}));
    EXPECT_EQ(power->size(), QSize(35, 35));

    EXPECT_EQ(ThemedButtons::getThemedIconColor(dk), argb(0xFF000000));
    EXPECT_EQ(ThemedButtons::getThemedIconColor(plain), argb(0xE6FFFFFF));
    // Two styles that differ in colour, so that a wrong pick cannot pass unnoticed; duskmire takes
    // the second.
    const TextStyle a = MyTextStyles::displayMedium(), b = MyTextStyles::displayMediumInverted();
    EXPECT_EQ(ThemedButtons::getThemedTextStyle(dk, a, b), b);
    EXPECT_EQ(ThemedButtons::getThemedTextStyle(plain, a, b), a);
}

// The box's indicator as drawn over a grey ground: how many of its pixels are near black and how many are
// near the fill colour.
struct IndicatorPixels {
    int dark = 0;
    int fill = 0;
};
// Draws a box that is never shown into an image and counts pixels inside the indicator only, so
// the rest of the box plays no part.
IndicatorPixels indicatorPixels(bool ticked, QColor fill) {
    QCheckBox box;
    keepCheckBoxStyled(&box);
    box.setChecked(ticked);
    // No layout sizes a hidden box, so it gets its preferred size by hand; the image is made just
    // as large.
    box.resize(box.sizeHint());
    QStyleOptionButton opt;
    opt.initFrom(&box);
    const QRect r = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, &box);
    QImage img(box.size(), QImage::Format_ARGB32);
    // Grey 128 is above the dark limit of 60, and 192 away from the test's fill (0, 160, 160): 128
    // + 32 + 32. Untouched ground is therefore counted as neither.
    img.fill(QColor(0xFF808080));
    // DrawChildren alone leaves out the window background, which would otherwise be painted over
    // the grey.
    box.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    IndicatorPixels out;
    // Both ends are included because the bottom and right of a QRect are its last row and column.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // All three channels must be low: the red of the test's fill is 0, but its green and
            // blue of 160 keep it out of the dark count.
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++out.dark;
            if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) < 30)
                ++out.fill;
        }
    return out;
}

TEST_F(ThemeTest, ATickedBoxShowsADarkCheckMarkOnItsFill) {
    const QColor primary = argb(0xFF00A0A0);
    applyLightTheme(buildLightTheme(primary, FontMode::notoSans));
    const IndicatorPixels ticked = indicatorPixels(true, primary);
    const IndicatorPixels empty = indicatorPixels(false, primary);
    // Lower limits rather than exact counts leave room for blended pixels along the edges of the
    // box and the mark.
    EXPECT_GT(ticked.fill, 40);
    EXPECT_GT(ticked.dark, 12) << "no check mark on the ticked box";
    // The empty box must have neither: otherwise a dark border, or one in the primary colour,
    // could pass for the tick above.
    EXPECT_EQ(empty.fill, 0);
    EXPECT_EQ(empty.dark, 0);
}

}  // namespace
