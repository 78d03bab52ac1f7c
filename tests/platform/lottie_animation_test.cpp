/*
 * Loads a small hand-written animation and checks its timing, its pixels and how it reports input
 * it cannot use. One moving red square serves all the tests: its place in a rendered image shows
 * which frame was drawn and at what scale. Timing is asked in two ways, as totals and as the frame
 * for an elapsed time. Failed loads have to leave an object that is invalid, has an error text and
 * renders nothing, even if it held an animation before.
 */
#include "platform/lottie_animation.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// 100 x 100, 30 frames at 30 fps: a red 50 x 50 square moving from x = 30 to x = 70 (its centre).
const QByteArray kMovingSquare = R"({"v":"5.5.2","fr":30,"ip":0,"op":30,"w":100,"h":100,"layers":[
 {"ty":4,"ind":1,"ip":0,"op":30,"st":0,"sr":1,
  "ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]},
        "p":{"a":1,"k":[{"t":0,"s":[30,50,0],"e":[70,50,0],"i":{"x":[1],"y":[1]},"o":{"x":[0],"y":[0]}},
                        {"t":29,"s":[70,50,0]}]}},
  "shapes":[{"ty":"rc","d":1,"p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[50,50]},"r":{"a":0,"k":0}},
            {"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100}}]}]})";

// Small tolerances allow for rounding in the renderer; the sample points lie well inside the
// square, away from its smoothed edges.
bool isRed(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.alpha() > 250 && c.red() > 250 && c.green() < 5 && c.blue() < 5;
}
bool isClear(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha() == 0; }
}  // namespace

TEST(LottieAnimation, ReportsTimingAndRendersTheFramesAtTheAskedSize) {
    LottieAnimation animation;
    ASSERT_TRUE(animation.loadFromData(kMovingSquare)) << animation.errorString().toStdString();
    EXPECT_TRUE(animation.isValid());
    EXPECT_EQ(animation.frameCount(), 30);
    EXPECT_DOUBLE_EQ(animation.frameRate(), 30.0);
    // 30 frames at 30 frames per second make 1000 ms.
    EXPECT_EQ(animation.durationMs(), 1000);
    EXPECT_EQ(animation.defaultSize(), QSize(100, 100));

    const QImage first = animation.renderFrame(0, QSize(200, 200));
    ASSERT_EQ(first.size(), QSize(200, 200));
    EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(isRed(first, 20, 100));    // square covers x 10..110 at frame 0
    EXPECT_TRUE(isClear(first, 180, 100));
    EXPECT_TRUE(isClear(first, 100, 10));  // above the square

    // At frame 29 the centre is at 70, so the square spans 45 to 95, which is 90 to 190 at twice
    // the size. The two sample points have therefore swapped their colours.
    const QImage last = animation.renderFrame(29, QSize(200, 200));
    EXPECT_TRUE(isClear(last, 20, 100));
    EXPECT_TRUE(isRed(last, 180, 100));

    // Frames outside the range are clamped rather than read past the end.
    EXPECT_EQ(animation.renderFrame(500, QSize(200, 200)), last);
    EXPECT_EQ(animation.renderFrame(-3, QSize(200, 200)), first);
    // A size with one side of zero gives a null image, not an empty picture.
    EXPECT_TRUE(animation.renderFrame(0, QSize(0, 10)).isNull());
}

TEST(LottieAnimation, FrameAtElapsedTime) {
    LottieAnimation animation;
    ASSERT_TRUE(animation.loadFromData(kMovingSquare));
    // The frame is the elapsed time times 30 / 1000, rounded down: 33 ms gives 0.99 and so frame
    // 0, 34 ms gives 1.02 and so frame 1. Negative times stay at the first frame and 5000 ms,
    // which would be frame 150, at the last.
    const std::pair<qint64, int> cases[] = {{-5, 0}, {0, 0}, {33, 0}, {34, 1}, {500, 15}, {999, 29}, {5000, 29}};
    for (auto [ms, frame] : cases) EXPECT_EQ(animation.frameAt(ms), frame) << ms << " ms";
}

TEST(LottieAnimation, LoadsFromAFileAndReportsBrokenInput) {
    QTemporaryDir dir;
    const QString good = dir.filePath("square.json");
    {
        // The inner scope closes the file, so all its bytes are written before load() reads it.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kMovingSquare);
    }
    LottieAnimation animation;
    ASSERT_TRUE(animation.load(good)) << animation.errorString().toStdString();
    EXPECT_EQ(animation.frameCount(), 30);

    const std::pair<const char*, QByteArray> broken[] = {
        {"not JSON", "{ this is not json"},
        {"JSON but no animation", "{}"},
        {"empty", ""},
        {"cut short", kMovingSquare.left(kMovingSquare.size() / 2)},
    };
    for (const auto& [name, data] : broken) {
        SCOPED_TRACE(name);
        LottieAnimation bad;
        EXPECT_FALSE(bad.loadFromData(data));
        EXPECT_FALSE(bad.isValid());
        EXPECT_FALSE(bad.errorString().isEmpty());
        EXPECT_EQ(bad.frameCount(), 0);
        EXPECT_EQ(bad.durationMs(), 0);
        EXPECT_TRUE(bad.renderFrame(0, QSize(10, 10)).isNull());
    }

    // A failed load leaves a previously loaded animation invalid, not half-replaced.
    EXPECT_FALSE(animation.load(dir.filePath("missing.json")));
    EXPECT_FALSE(animation.isValid());
}
