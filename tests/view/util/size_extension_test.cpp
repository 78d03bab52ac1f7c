#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "support/scoped_look.h"
#include "view/util/size_extension.h"

namespace {

struct ScaleCase {
    QSizeF window;
    double length;
    double expected;
};

class SizeExtensionTest : public ::testing::Test {
protected:
    void TearDown() override { SizeExtension::setWindowSize(QSizeF(1024, 768)); }
};

TEST_F(SizeExtensionTest, WMaxHoldsTheScaledLengthBetweenOneAndOneAndAHalfTimes) {
    const ScaleCase cases[] = {
        {{1024, 768}, 14, 14},      {{1280, 768}, 14, 17.5},  {{1600, 900}, 14, 21},
        {{2048, 1200}, 14, 21},     {{3000, 1200}, 14, 21},   {{500, 800}, 10, 10 * 500.0 / 414},
        {{800, 500}, 10, 15},       {{320, 480}, 10, 10},     {{1280, 768}, 0, 0},
        {{1280, 768}, -4, -4},
    };
    for (const auto& c : cases) {
        SizeExtension::setWindowSize(c.window);
        EXPECT_NEAR(SizeExtension::wMax(c.length), c.expected, 1e-9)
            << c.window.width() << "x" << c.window.height() << " L=" << c.length;
    }
}

TEST_F(SizeExtensionTest, PlainScaledLengthHasNoClamp) {
    SizeExtension::setWindowSize({2048, 1000});
    EXPECT_DOUBLE_EQ(SizeExtension::scaled(10), 20);
    SizeExtension::setWindowSize({320, 480});  // phone, small design 414 wide
    EXPECT_DOUBLE_EQ(SizeExtension::scaled(414), 320);
}

TEST_F(SizeExtensionTest, LayoutDecisionAndDesignSize) {
    struct Case {
        QSizeF window;
        bool phone;
        QSizeF design;
    } cases[] = {
        {{1023, 700}, true, {700, 1000}},  // landscape, height >= 600: large phone layout
        {{1023, 590}, true, {414, 896}},
        {{1024, 500}, false, {1024, 768}},
        {{600, 900}, true, {700, 1000}},  // portrait, width >= 600
        {{599, 900}, true, {414, 896}},
        {{std::numeric_limits<double>::quiet_NaN(), 700}, false, {1024, 768}},  // not a number counts as wide
    };
    for (const auto& c : cases) {
        SizeExtension::setWindowSize(c.window);
        EXPECT_EQ(look().isPhoneScreen(), c.phone) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(SizeExtension::designSize(), c.design) << c.window.width() << "x" << c.window.height();
    }
    // Asking for a decision or a design size does not change the layout in use.
    SizeExtension::setWindowSize({1280, 700});
    EXPECT_TRUE(BuildContextExtension::isPhoneScreenMain({800, 700}));
    EXPECT_FALSE(look().isPhoneScreen());
    EXPECT_EQ(SizeExtension::designSizeFor({414, 896}), QSizeF(414, 896));
    EXPECT_FALSE(look().isPhoneScreen());
}

// The home page holds the layout it was built in: a resize rescales within it and never switches it.
TEST_F(SizeExtensionTest, APinnedLayoutOutlivesEveryResizeUntilItsPageGoes) {
    struct Case {
        QSizeF built, resized;
        bool phone;
        QSizeF design;
        double wMax14;
    } cases[] = {
        {{900, 800}, {1200, 800}, true, {700, 1000}, 21},        // phone widened past 1024: still phone
        {{1024, 768}, {900, 800}, false, {1024, 768}, 14},       // desktop narrowed below 1024: still desktop
        {{1280, 800}, {1600, 900}, false, {1024, 768}, 21},      // desktop rescales with the width
        {{500, 800}, {900, 800}, true, {414, 896}, 21},          // small phone keeps 414x896 on a tablet-sized window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.built.width() << " -> " << c.resized.width());
        SizeExtension::setWindowSize(c.built);
        int restyles = 0;
        QObject owner;
        SizeExtension::onRescale(&owner, [&] { ++restyles; });
        {
            LayoutPin pin(ScreenLayout::forWindow(SizeExtension::windowSize()));
            SizeExtension::setWindowSize(c.resized);
            EXPECT_EQ(look().isPhoneScreen(), c.phone);
            EXPECT_EQ(SizeExtension::designSize(), c.design);
            EXPECT_NEAR(SizeExtension::wMax(14), c.wMax14, 1e-9);
            EXPECT_EQ(restyles, 2);  // the resize rescales
        }
        // The page is gone: the layout follows the window again, and the screens hear of it.
        EXPECT_EQ(SizeExtension::designSize(), SizeExtension::designSizeFor(c.resized));
        EXPECT_EQ(look().isPhoneScreen(), BuildContextExtension::isPhoneScreenMain(c.resized));
        EXPECT_EQ(restyles, ScreenLayout::forWindow(c.resized) == ScreenLayout::forWindow(c.built) ? 2 : 3);
    }
}

TEST_F(SizeExtensionTest, TheNewestLivePinIsTheLayoutInUse) {
    SizeExtension::setWindowSize({1024, 768});
    auto older = std::make_unique<LayoutPin>(ScreenLayout::forWindow({1024, 768}));
    auto newer = std::make_unique<LayoutPin>(ScreenLayout::forWindow({800, 700}));
    EXPECT_TRUE(look().isPhoneScreen());
    older.reset();  // an old home page going away after its successor was built
    EXPECT_TRUE(look().isPhoneScreen());
    EXPECT_EQ(SizeExtension::designSize(), QSizeF(700, 1000));
    newer.reset();
    EXPECT_FALSE(look().isPhoneScreen());
}

// The layout in use replaces only the layout of the look: the theme's colours, font mode and version stay.
TEST_F(SizeExtensionTest, TheLayoutReplacesOnlyTheLooksLayout) {
    SizeExtension::setWindowSize({1024, 768});
    const Look themed = Look().withColors(*themeColorSet(AppTheme::lm_2)).withFontMode(FontMode::mixed).withAppVersion("9.1(3)");
    ScopedLook own(themed);
    const auto keptTheRest = [&] {
        EXPECT_EQ(look().colors(), themed.colors());
        EXPECT_EQ(look().fontMode(), FontMode::mixed);
        EXPECT_EQ(look().appVersion(), "9.1(3)");
    };
    {
        LayoutPin pin(ScreenLayout::forWindow({500, 800}));
        EXPECT_TRUE(look().isPhoneScreen());
        EXPECT_EQ(look().designSize(), QSizeF(414, 896));
        keptTheRest();
    }
    SizeExtension::setWindowSize({800, 700});
    EXPECT_TRUE(look().isPhoneScreen());
    EXPECT_EQ(look().designSize(), QSizeF(700, 1000));
    keptTheRest();
    SizeExtension::setWindowSize({1024, 768});
    EXPECT_EQ(look(), themed);
}

TEST_F(SizeExtensionTest, TabletIsAShorterSideOfAtLeast600) {
    EXPECT_TRUE(BuildContextExtension::isTablet({600, 900}));
    EXPECT_FALSE(BuildContextExtension::isTablet({599, 900}));
    EXPECT_TRUE(BuildContextExtension::isTablet({1023, 600}));
    EXPECT_FALSE(BuildContextExtension::isTablet({1023, 599}));
    EXPECT_TRUE(BuildContextExtension::isTablet({600, 600}));  // square counts as portrait: the width decides
}

TEST_F(SizeExtensionTest, RestyleRunsNowAndOnEveryChangeWhileTheOwnerLives) {
    int runs = 0;
    auto* owner = new QObject;
    SizeExtension::onRescale(owner, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    SizeExtension::setWindowSize({1200, 800});
    SizeExtension::setWindowSize({1200, 800});  // no change, no restyle
    EXPECT_EQ(runs, 2);
    delete owner;
    SizeExtension::setWindowSize({1300, 800});
    EXPECT_EQ(runs, 2);
}

}  // namespace
