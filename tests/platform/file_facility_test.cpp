#include "platform/file_facility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

TEST(FileFacility, CreateAppendAndDelete) {
    QTemporaryDir dir;
    const QString path = dir.filePath("logs/diagnostic.bin");  // folder made on demand

    EXPECT_TRUE(FileFacility::appendToFile(path, QByteArray("\x01\x02", 2)));  // created when missing
    EXPECT_TRUE(FileFacility::appendToFile(path, QByteArray("\x00\x03", 2)));  // bytes kept as they are
    EXPECT_EQ(contents(path), QByteArray("\x01\x02\x00\x03", 4));

    EXPECT_TRUE(FileFacility::createFile(path));  // truncates
    EXPECT_EQ(contents(path), QByteArray());
    EXPECT_TRUE(FileFacility::appendToFile(path, "ab"));
    EXPECT_EQ(contents(path), QByteArray("ab"));

    EXPECT_TRUE(FileFacility::deleteFile(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(FileFacility::deleteFile(path));  // already gone
}

TEST(FileFacility, FailuresAreReported) {
    QTemporaryDir dir;
    EXPECT_FALSE(FileFacility::createFile(""));
    EXPECT_FALSE(FileFacility::appendToFile(dir.path(), "x"));  // a folder, not a file
    EXPECT_FALSE(FileFacility::deleteFile(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).exists());
    // A plain file where a folder is needed.
    ASSERT_TRUE(FileFacility::createFile(dir.filePath("blocker")));
    EXPECT_FALSE(FileFacility::appendToFile(dir.filePath("blocker/log.bin"), "x"));
}
