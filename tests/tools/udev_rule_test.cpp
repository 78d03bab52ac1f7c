// The udev rule grants the seat's user the hidraw nodes of exactly the vendor id that discovery looks for.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "model/protocol/protocol_constants.h"

TEST(UdevRule, TagsTheHidrawNodesOfOurVendorForTheSeatUser) {
    QFile file(QStringLiteral(CORVANE_UDEV_RULE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << CORVANE_UDEV_RULE_FILE;
    // systemd applies uaccess tags in 73-seat-late.rules, so our rule must sort before it.
    EXPECT_LT(QFileInfo(file).fileName().section('-', 0, 0).toInt(), 73);

    const QString vendor = QStringLiteral("%1").arg(kCorvaneVendorId, 4, 16, QLatin1Char('0'));
    int rules = 0;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        ++rules;
        SCOPED_TRACE(line.toStdString());
        const auto m = QRegularExpression(R"re(ATTRS\{idVendor\}=="([0-9a-f]{4})")re").match(line);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1), vendor);
        EXPECT_TRUE(line.contains(R"(SUBSYSTEM=="hidraw")"));
        EXPECT_TRUE(line.contains(R"(TAG+="uaccess")"));
    }
    EXPECT_EQ(rules, 1);
}
