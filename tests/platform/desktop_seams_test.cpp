/*
 * Checks four small desktop helpers: opening web addresses, telling the platform kind, the
 * clipboard and the flag that prevents closing. With recording on, the opener lists the addresses
 * it accepted and the clipboard gives back its own text. The platform override and the close flag
 * outlive a single test, so the tests that change them end with the override reset and the flag at
 * false.
 */
#include <gtest/gtest.h>

#include "platform/browser_opener.h"
#include "platform/clipboard.h"
#include "platform/close_guard.h"
#include "platform/platform_kind.h"

TEST(BrowserOpener, OpensOnlyWebAddresses) {
    BrowserOpener opener;
    opener.setRecordingForTesting(true);
    EXPECT_TRUE(opener.openUrl(QStringLiteral("https://support.example/help/en")));
    EXPECT_TRUE(opener.openUrl(QStringLiteral("http://support.example/")));
    // Anything that is not a web page is refused, so an address can never start a program or open a file.
    EXPECT_FALSE(opener.openUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(opener.openUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(opener.openUrl(QStringLiteral("")));
    // Five calls and three refusals leave 2 addresses. ASSERT stops the test here otherwise,
    // because first() needs a list that is not empty.
    ASSERT_EQ(opener.openedUrls().size(), 2);
    EXPECT_EQ(opener.openedUrls().first().toString(), QStringLiteral("https://support.example/help/en"));
}

TEST(PlatformKind, LinuxIsDesktopAndTestsCanChooseAPhone) {
    resetPlatformKindForTesting();
    EXPECT_EQ(platformKind(), PlatformKind::linux);
    EXPECT_TRUE(isDesktopPlatform());
    setPlatformKindForTesting(PlatformKind::ios);
    EXPECT_TRUE(isPhonePlatform());
    EXPECT_EQ(platformKindName(platformKind()), QStringLiteral("ios"));
    resetPlatformKindForTesting();
    EXPECT_TRUE(isDesktopPlatform());
}

TEST(Clipboard, RecordingKeepsTextLocally) {
    Clipboard board;
    board.setRecordingForTesting(true);
    board.setText(QStringLiteral("1.0.0(1)"));
    EXPECT_EQ(board.text(), QStringLiteral("1.0.0(1)"));
}

TEST(CloseGuard, IsOneProcessWideFlag) {
    closeGuard().setPreventClose(true);
    EXPECT_TRUE(closeGuard().isPreventClose());
    closeGuard().setPreventClose(false);
    EXPECT_FALSE(closeGuard().isPreventClose());
}
