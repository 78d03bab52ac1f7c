// The link text of the guidance pages: a click inside runs its action, a press released outside or another
// button does not.
#include <QTest>
#include <gtest/gtest.h>

#include "view/common/link_label.h"
#include "view/theme/my_text_styles.h"

TEST(LinkLabel, RunsOnlyForALeftReleaseInsideItself) {
    int clicks = 0;
    LinkLabel link(QStringLiteral("See the instructions"), MyTextStyles::displayLinkManualUrl(), [&] { ++clicks; });
    link.resize(200, 40);
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks, 1);
    // Pressed on the text, dragged off and released outside it.
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(260, 10));
    EXPECT_EQ(clicks, 1);

    // An action that throws is logged, never thrown into the event loop.
    LinkLabel failing(QStringLiteral("x"), MyTextStyles::displayLinkManualUrl(), [] { throw std::runtime_error("no"); });
    failing.resize(50, 20);
    EXPECT_NO_THROW(QTest::mouseClick(&failing, Qt::LeftButton, {}, QPoint(5, 5)));
}
