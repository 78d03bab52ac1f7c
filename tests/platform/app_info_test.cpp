/*
 * Checks that the version and build number equal the compiled-in values and that the data folder
 * stays put when the application is renamed.
 */
#include "platform/app_info.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(AppInfo, VersionAndFoldersComeFromTheBuildAndTheUserFolders) {
    EXPECT_EQ(AppInfo::version(), QStringLiteral(CORVANE_VERSION));
    EXPECT_EQ(AppInfo::buildNumber(), QStringLiteral(CORVANE_BUILD_NUMBER));
    EXPECT_FALSE(AppInfo::version().isEmpty());

    EXPECT_FALSE(AppInfo::documentsFolder().isEmpty());
    // GenericDataLocation carries no application name, whereas AppDataLocation would append it and
    // change with the rename below.
    EXPECT_EQ(AppInfo::appDataFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                            "/Halvetra/CORVANE Engine");
    // Independent of the names the running application carries.
    const QString before = AppInfo::appDataFolder();
    QCoreApplication::setApplicationName("something-else");
    EXPECT_EQ(AppInfo::appDataFolder(), before);
}
