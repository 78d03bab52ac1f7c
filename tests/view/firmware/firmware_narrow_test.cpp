// The firmware section in a phone-wide window: every page's card fits the window instead of keeping the
// desktop card's width (which pushed the right half of the card and its buttons off the screen).
#include <QTest>

#include "state/providers.h"
#include "state/theme/look.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/shell/shell_fixture.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"

TEST_F(ShellTest, FirmwarePagesFitAPhoneWideWindow) {
    SizeExtension::setWindowSize(QSizeF(414, 896));
    ASSERT_TRUE(look().isPhoneScreen());
    QWidget host;
    auto* screen = new FirmwareUpdateScreen(services(), &host);
    screen->setGeometry(0, 0, 414, 800);
    host.resize(414, 800);
    host.show();
    using S = FirmwareUpdateScreenType;
    for (S type : {S::top, S::download, S::transmitter, S::neckspeaker, S::updating, S::upToDate, S::error}) {
        services().firmware.setScreen(type);
        QTest::qWait(50);
        auto* card = screen->findChild<QWidget*>(QStringLiteral("FirmwareUpdateCard"));
        ASSERT_NE(card, nullptr) << toString(type).toStdString();
        const QRect onHost(card->mapTo(&host, QPoint()), card->size());
        EXPECT_GE(onHost.left(), 0) << toString(type).toStdString();
        EXPECT_LE(onHost.right(), 413) << toString(type).toStdString();
    }
    services().firmware.setScreen(S::top);
    SizeExtension::setWindowSize(QSizeF(1024, 768));
}
