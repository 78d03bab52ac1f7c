// The generated asset table: every image it names loads from the resource, names follow the file names,
// and every JSON animation among the assets loads in rlottie with a positive duration.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "gen/asset_gen_image.h"
#include "gen/assets.gen.h"
#include "platform/lottie_animation.h"

namespace {

TEST(AssetTable, EveryImageInTheTableLoads) {
    const auto all = AssetsImages::values();
    // An empty table would let the loop below pass without checking anything, so the test stops
    // here.
    ASSERT_FALSE(all.empty());
    for (const AssetGenImage& a : all) {
        EXPECT_TRUE(a.path().startsWith(QStringLiteral("images/"))) << a.path().toStdString();
        const QImage img = a.load();
        EXPECT_FALSE(img.isNull()) << a.resourcePath().toStdString();
        EXPECT_GT(img.width(), 0);
    }
}

// The name is the file name in camel case with an "a" in front, since a C++ name cannot start with
// a digit: 014_008_volume_icon_3.png becomes a014008VolumeIcon3. path() starts at images/, and
// resourcePath() puts :/assets/ before it.
TEST(AssetTable, NamesFollowTheFileNames) {
    EXPECT_EQ(Assets::images.a014008VolumeIcon3.path(), QStringLiteral("images/014_008_volume_icon_3.png"));
    EXPECT_EQ(Assets::images.a014008VolumeIconNon.resourcePath(),
              QStringLiteral(":/assets/images/014_008_volume_icon_non.png"));
    EXPECT_EQ(Assets::images.a021012BatteryPowered5percent.path(),
              QStringLiteral("images/021_012_battery_powered_5percent.png"));
    EXPECT_EQ(Assets::images.a804001Pombit.path(), QStringLiteral("images/804_001_pombit.png"));
    // Every image file of the resource is in the table.
    ensureAssetResources();
    int files = 0;
    for (QDirIterator it(QStringLiteral(":/assets/images"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        ++files;
    }
    // A file added to the resource without a table entry makes the two counts differ.
    EXPECT_EQ(files, int(AssetsImages::values().size()));
}

// A large picture shown small (the equaliser background): drawn as straight onto the window, painted again
// the same, and once drawn the file's pixels are let go (a later load decodes them anew).
TEST(AssetTable, LargePictureInASmallBoxDrawsTheSameAndLetsTheFileGo) {
    const AssetGenImage& asset = Assets::images.a013007EqualizerBackgroundArea;
    QWidget parent;
    parent.setFixedSize(600, 200);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    parent.setPalette(palette);
    // Only the width is given, with no height and no tint, so the expected picture below takes its
    // box from w->size().
    QWidget* w = asset.image(295, std::nullopt, std::nullopt, BoxFit::fitWidth, Qt::AlignCenter, &parent);
    w->move(7, 5);
    parent.show();
    // The cache key identifies the pixel data behind a QImage. It is taken before the grabs, to be
    // compared with the key of a load made after drawing.
    const qint64 decodedBefore = asset.load().cacheKey();  // the widget's own copy

    QImage expected(parent.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(0x30, 0x30, 0x30));
    {
        // The reference is drawn by hand with the widget's offset (7, 5), smooth scaling and a
        // clip to its box. The block ends the painter before the image is compared.
        QPainter p(&expected);
        p.translate(7, 5);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setClipRect(QRect(QPoint(0, 0), w->size()));
        p.drawImage(AssetImageWidget::targetRect(QSizeF(asset.load().size()), QSizeF(w->size()), BoxFit::fitWidth,
                                                 Qt::AlignCenter),
                    asset.load());
    }
    // QImage equality also compares the format, so the grabs are converted to that of the expected
    // image.
    const QImage first = parent.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The second grab shows that a repaint still gives the same pixels after the first drawing.
    const QImage again = parent.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(again, expected);
    // A different key means that load() decoded the file again and did not hand back the earlier
    // pixels.
    EXPECT_NE(asset.load().cacheKey(), decodedBefore);
}

TEST(AssetTable, ImageElementDrawsWithFitAndTint) {
    QWidget* w = Assets::images.a804001Pombit.image(40, 80, QColor(Qt::red), BoxFit::cover);
    // The widget was made without a parent, so the test has to delete it.
    std::unique_ptr<QWidget> owner(w);
    auto* img = qobject_cast<AssetImageWidget*>(w);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w->size(), QSize(40, 80));
    EXPECT_EQ(img->fit(), BoxFit::cover);
    EXPECT_EQ(img->color(), QColor(Qt::red));
    // Tinted where the picture is opaque, transparent elsewhere.
    w->show();
    const QImage painted = w->grab().toImage();
    const QRectF target = AssetImageWidget::targetRect(QSizeF(img->sizeHint()), QSizeF(40, 80), BoxFit::cover,
                                                       Qt::AlignCenter);
    int red = 0, other = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QColor c = painted.pixelColor(x, y);
            // Transparent pixels and soft edges are passed over; what is nearly opaque must be
            // close to pure red, or it counts as other.
            if (c.alpha() < 250) continue;
            (c.red() > 240 && c.green() < 15 && c.blue() < 15) ? ++red : ++other;
        }
    // A widget that drew nothing would also have no other pixels, so some red ones are required.
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(target.isEmpty());
    struct Case { BoxFit fit; Qt::Alignment align; QRectF rect; };
    const QSizeF image(100, 50), box(50, 50);
    // For the 100 x 50 picture in the 50 x 50 box, contain scales by 0.5 to 50 x 25 and leaves 25
    // of height free: centred it starts at y = 12.5, at the bottom at y = 25. Cover keeps the
    // scale at 1 and is 50 too wide, so centring gives x = -25; fitHeight has the same size but
    // starts at 0 when aligned left.
    for (const Case& c : std::vector<Case>{{BoxFit::contain, Qt::AlignCenter, QRectF(0, 12.5, 50, 25)},
                                           {BoxFit::cover, Qt::AlignCenter, QRectF(-25, 0, 100, 50)},
                                           {BoxFit::fill, Qt::AlignCenter, QRectF(0, 0, 50, 50)},
                                           {BoxFit::fitHeight, Qt::AlignLeft | Qt::AlignTop, QRectF(0, 0, 100, 50)},
                                           {BoxFit::contain, Qt::AlignBottom | Qt::AlignHCenter, QRectF(0, 25, 50, 25)}})
        EXPECT_EQ(AssetImageWidget::targetRect(image, box, c.fit, c.align), c.rect);
}

TEST(AssetAnimations, EveryJsonAnimationLoadsWithAPositiveDuration) {
    ensureAssetResources();
    int animations = 0;
    for (QDirIterator it(QStringLiteral(":/assets"), {QStringLiteral("*.json")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        // With exceptions turned off, text that does not parse gives a discarded value, which is
        // no object and so is skipped by the next check.
        const auto doc = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
        if (!doc.is_object() || !doc.contains("layers") || !doc.contains("fr")) continue;  // not an animation
        ++animations;
        LottieAnimation a;
        EXPECT_TRUE(a.load(path)) << path.toStdString() << " " << a.errorString().toStdString();
        EXPECT_GT(a.durationMs(), 0) << path.toStdString();
        // Loading alone does not prove that anything can be drawn, so the middle frame is rendered
        // as well.
        EXPECT_FALSE(a.renderFrame(a.frameCount() / 2, QSize(55, 750)).isNull()) << path.toStdString();
    }
    // If every file were skipped, the loop would pass without a single check; this requires at
    // least one animation.
    EXPECT_GE(animations, 1);
    LottieAnimation mascot;
    // The duration means nothing unless the file has loaded, hence ASSERT here and not EXPECT.
    ASSERT_TRUE(mascot.load(QStringLiteral(":/assets/pombit.json")));
    EXPECT_EQ(mascot.durationMs(), 4000);
}

}  // namespace
