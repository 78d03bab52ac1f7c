// A failed comparison of texts shows the texts: gtest prints a QString as its characters.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

TEST(TestPrinters, QStringAndQStringListPrintAsText) {
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("TK-VRM20X-LM(USB)")), "\"TK-VRM20X-LM(USB)\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}), "[a | b]");
}
