// Colour themes: the theme of each model and edition, the colour sets, the look's colours and the
// primary-colour holder after a build, and the theme holder's rebuild from the selected record.
#include <gtest/gtest.h>

#include "model/corvane_model.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "support/scoped_look.h"

namespace {
// Checks how a device record becomes a colour theme and how that theme reaches the global look.
// currentTheme picks an AppTheme from model, region and LED index, and themeColorSet gives its
// colours. ThemeDataNotifier joins the two: it builds at the first read and at each updateTheme,
// writing the colours and font mode into look() and the primary colour into its own holder. The
// look is shared by the whole process, so the last test works inside a ScopedLook, which puts the
// earlier one back.
CorvaneModelPtr device(Model model, Region region, int64_t led = 0) {
    auto m = std::make_shared<CorvaneModel>();
    m->model = model;
    m->region = region;
    m->ledIndex = led;
    return m;
}
// Uses rgba() because rgb() would return the colour as opaque, and many expected values here are
// translucent, such as 0x33C8C8C8.
QRgb argb(const QColor& c) { return c.rgba(); }
}  // namespace

// The LED index matters for the lumenfall edition of tkvrm20x alone, where 0 to 3 select lm_0 to
// lm_3 and an index outside them, here 7, falls back to lm_0. Duskmire gives dk whatever the
// index, and other models or the common region give normal even when the region or index would
// otherwise select something.
TEST(AppTheme, ThemeOfDevice) {
    struct Case {
        Model model;
        Region region;
        int64_t led;
        AppTheme theme;
    } cases[] = {
        {Model::tkvrm20x, Region::lumenfall, 0, AppTheme::lm_0}, {Model::tkvrm20x, Region::lumenfall, 1, AppTheme::lm_1},
        {Model::tkvrm20x, Region::lumenfall, 2, AppTheme::lm_2}, {Model::tkvrm20x, Region::lumenfall, 3, AppTheme::lm_3},
        {Model::tkvrm20x, Region::lumenfall, 7, AppTheme::lm_0}, {Model::tkvrm20x, Region::duskmire, 0, AppTheme::dk},
        {Model::tkvrm20x, Region::duskmire, 3, AppTheme::dk},    {Model::tkvrm20x, Region::common, 2, AppTheme::normal},
        {Model::tkvrm40, Region::lumenfall, 1, AppTheme::normal}, {Model::tkvrm20, Region::duskmire, 0, AppTheme::normal},
    };
    for (const auto& c : cases) EXPECT_EQ(currentTheme(*device(c.model, c.region, c.led)), c.theme);
    EXPECT_EQ(toString(AppTheme::lm_2), "AppTheme.lm_2");
}

TEST(AppTheme, ColourSets) {
    struct Case {
        AppTheme theme;
        // The order is that of the got array below, and both must change together. The four lm
        // themes differ in the first colour, the primary, and share the other five.
        QRgb colours[6];
    } cases[] = {
        {AppTheme::normal, {0xFF2AD2C9, 0xFF303030, 0xFF202020, 0xFF303030, 0xFF191919, 0xFF191919}},
        {AppTheme::lm_0, {0xFF2AD2C9, 0x33C8C8C8, 0x1A000000, 0xFF303030, 0x00000000, 0xFF191919}},
        {AppTheme::lm_1, {0xFF5A9CF7, 0x33C8C8C8, 0x1A000000, 0xFF303030, 0x00000000, 0xFF191919}},
        {AppTheme::lm_2, {0xFF9EF474, 0x33C8C8C8, 0x1A000000, 0xFF303030, 0x00000000, 0xFF191919}},
        {AppTheme::lm_3, {0xFFEE8481, 0x33C8C8C8, 0x1A000000, 0xFF303030, 0x00000000, 0xFF191919}},
        {AppTheme::dk, {0xFFF0F0F0, 0x1AFFFFFF, 0x1A000000, 0xFF000000, 0x00000000, 0xFF242424}},
    };
    for (const auto& c : cases) {
        const auto s = themeColorSet(c.theme);
        ASSERT_TRUE(s);
        const QRgb got[6] = {argb(s->primary),      argb(s->cardBackground),     argb(s->cardBottomHalfBackground),
                             argb(s->activeToggle), argb(s->mainBackgroundBase), argb(s->titleBarBackground)};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.colours[i]) << toString(c.theme).toStdString() << " #" << i;
    }
}

TEST(AppTheme, BuildWritesVariablesThenPublishes) {
    CorvaneModelPtr selected = device(Model::tkvrm20x, Region::lumenfall, 2);
    // The lambda captures selected by reference, so assigning another record and calling
    // updateTheme is enough to switch. The assignment alone changes nothing.
    ThemeDataNotifier notifier([&] { return selected; });
    std::vector<AppThemeData> published;
    notifier.holder().watch(nullptr, [&](const AppThemeData& d) { published.push_back(d); });

    // This first build fills the look but is not published: the list still holds one entry after
    // the updateTheme that follows.
    EXPECT_EQ(notifier.value().theme, AppTheme::lm_2);  // first build at the first read
    EXPECT_EQ(notifier.value().fontMode, FontMode::notoSans);
    EXPECT_EQ(argb(look().myColorPrimary()), 0xFF9EF474u);
    EXPECT_EQ(argb(look().myColorMainBackgroundBase()), 0x00000000u);
    EXPECT_EQ(argb(look().myColorCardBackground()), 0x33C8C8C8u);
    EXPECT_EQ(argb(myColorPrimaryProvider().value()), 0xFF9EF474u);

    selected = device(Model::tkvrm20x, Region::lumenfall, 3);
    notifier.updateTheme();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].theme, AppTheme::lm_3);
    // The navigation border is derived from the primary colour, with its alpha replaced by 0x33:
    // 0xFFEE8481 becomes 0x33EE8481.
    EXPECT_EQ(argb(look().myColorNavigationBorder()), 0x33EE8481u);

    selected = device(Model::tkvrm20x, Region::duskmire, 1);
    notifier.updateTheme();
    EXPECT_EQ(published.back().theme, AppTheme::dk);
    EXPECT_EQ(published.back().fontMode, FontMode::mixed);
    EXPECT_EQ(argb(look().myColorActiveToggle()), 0xFF000000u);
    EXPECT_EQ(argb(look().myColorTitleBarBackground()), 0xFF242424u);

    selected = nullptr;  // no record: the normal theme
    notifier.updateTheme();
    EXPECT_EQ(published.back().theme, AppTheme::normal);
    EXPECT_EQ(argb(look().myColorPrimary()), 0xFF2AD2C9u);
    EXPECT_EQ(argb(myColorPrimaryProvider().value()), 0xFF2AD2C9u);
}

// A theme build replaces the look's colours and font mode and keeps the rest of it; a test's own look goes
// when its scope ends.
TEST(AppTheme, BuildReplacesOnlyTheLooksColoursAndFontMode) {
    // A copy, so that the comparison at the end is against the state before the scoped look and
    // the builds.
    const Look before = look();
    {
        // Layout and version are given recognisable values, so that their survival through a theme
        // build can be told from a reset to defaults.
        ScopedLook own(Look().withLayout(true, {414, 896}).withAppVersion("1.2.3(45)"));
        // The temporary record lives until the end of this statement, so the raw pointer is valid
        // during build but must not be kept after it.
        ThemeDataNotifier::build(device(Model::tkvrm20x, Region::duskmire).get());
        const Look& now = look();
        EXPECT_EQ(now.colors(), *themeColorSet(AppTheme::dk));
        EXPECT_EQ(now.fontMode(), FontMode::mixed);
        EXPECT_EQ(argb(now.myColorNavigationBorder()), 0x33F0F0F0u);
        EXPECT_TRUE(now.isPhoneScreen());
        EXPECT_EQ(now.designSize(), QSizeF(414, 896));
        EXPECT_EQ(now.appVersion(), "1.2.3(45)");
        // A null record is allowed and gives the normal theme. It runs after dk, so the colours
        // and the font mode both have to change back.
        ThemeDataNotifier::build(nullptr);
        EXPECT_EQ(look().colors(), *themeColorSet(AppTheme::normal));
        EXPECT_EQ(look().fontMode(), FontMode::notoSans);
    }
    EXPECT_EQ(look(), before);
}
