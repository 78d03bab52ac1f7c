// The phone control page of a connected TK-VRM40 in both equaliser arrangements and both languages, with its
// whole scrolling column; with CORVANE_GALLERY_DIR set (scripts/gallery.sh) saved there as
// phone-control-<arrangement>-<language>.png.
#include <QDir>
#include <QScrollArea>

#include "model/corvane_device.h"
#include "phone_control_fixture.h"
#include "view/phone/phone_eq_card.h"

namespace {

// Builds the page afresh for each pairing of language and arrangement, lets the clock and the
// pending events run, then paints the full column into an image. The locale and the equaliser
// switch are set before openPage, so the page is built with them already in place. Without an
// output directory the rendering is still checked and nothing is written.
class PhoneControlGalleryTest : public PhoneControlFixture {};

TEST_F(PhoneControlGalleryTest, RendersBothArrangementsInBothLanguages) {
    connect(VirtualTransmitter::Profile::vrm40, "PH-GALLERY");
    vm().events().onNotifySoundModeReceived(vm().state()->uuid, 6);
    const QString outDir = QString::fromLocal8Bit(qgetenv("CORVANE_GALLERY_DIR"));
    for (const char* lang : {"en", "ja"}) {
        services().state.locale.set(QString::fromLatin1(lang));
        for (bool combined : {true, false}) {
            vm().actions().updateDisplayBothFrontRearEq(combined);
            auto* page = openPage();
            run(300);
            settle();
            ASSERT_EQ(page->eqCard()->showsCombined(), combined);
            QWidget* content = page->scrollArea()->widget();
            const int h = std::max(content->sizeHint().height(), page->height());
            // The scroll area shows only its viewport's worth, so the column is grown to its size
            // hint, or to the page's height if that is greater.
            content->resize(content->width(), h);
            settle();
            QImage img(content->size(), QImage::Format_ARGB32);
            img.fill(QColor(0xFF191919));
            // With DrawChildren alone the column's own background is not painted, so the filled
            // colour shows between the cards.
            content->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            ASSERT_FALSE(img.isNull());
            if (!outDir.isEmpty()) {
                QDir().mkpath(outDir);
                const QString name = QStringLiteral("phone-control-%1-%2.png")
                                         .arg(combined ? QStringLiteral("combined") : QStringLiteral("separate"),
                                              QString::fromLatin1(lang));
                EXPECT_TRUE(img.save(QDir(outDir).filePath(name)));
            }
        }
    }
    services().state.locale.set(QStringLiteral("en"));
}

}  // namespace
