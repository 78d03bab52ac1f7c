// MySlider: the one-step gesture rule through real mouse events on the window, the shown value, divisions,
// the disabled look, and the rectangles of the track shapes.
#include <cmath>
#include <vector>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include "view/common/my_slider.h"
#include "view/common/slider_shapes.h"
#include "view/common/slider_theme_data.h"

namespace {

// A window holding one slider whose owner applies every reported change, as the screens do.
struct SliderWindow {
    // Deletes the slider with it through the layout. The callbacks below hold this, so the struct
    // has to stay where it was built.
    QWidget window;
    MySlider* slider;
    std::vector<double> changes;
    std::vector<double> ends;

    SliderWindow(double value, double min, double max, int step, bool divisions, bool enabled = true) {
        window.resize(320, 60);
        auto* l = new QVBoxLayout(&window);
        l->setContentsMargins(10, 6, 10, 6);
        // Left empty for a disabled slider: a slider without a change callback is not interactive.
        MySlider::Callback onChange;
        if (enabled)
            onChange = [this](double v) {
                changes.push_back(v);
                // Feeding the value back matters: the next gesture measures its step from the
                // value the slider holds. Without this line a second press on 6 would again step
                // from 3 and report 4 twice. The pointer is read when the event arrives, after the
                // constructor has assigned it.
                slider->setValue(v);
            };
        // The end callback is given to a disabled slider too, so an end it reported by mistake
        // would show up in ends.
        slider = new MySlider(value, onChange, [this](double v) { ends.push_back(v); }, min, max, step, divisions);
        l->addWidget(slider);
        window.show();
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The window position where value lies on the track.
    QPoint at(double value) const { return slider->mapTo(&window, slider->positionOf(value)); }
    // Events go to the native window and not to the slider, so Qt itself finds the receiver. The
    // window handle exists only after show(), and the position is worked out at each call, from
    // the layout of that moment.
    void press(double v) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at(v)); }
    void move(double v) { QTest::mouseMove(window.windowHandle(), at(v)); }
    void release(double v) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at(v)); }
};

// The area each paint of a widget covered.
struct PaintRects : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        // False lets the event go on to the widget, so watching does not stop it from painting.
        return false;
    }
};

// Collects the paint rectangles that follow one setValue() and compares their union with the
// slider's length. The jump from 0 to 16 is the counter-case, where the union has to span the
// whole slider.
TEST(MySliderRepaint, AMoveRepaintsTheStretchBetweenTheThumbsOnly) {
    // One step of sixteen on a wide slider, either way along, in both orientations.
    struct Case {
        Qt::Orientation orientation;
        double from, to;
    };
    for (const Case c : {Case{Qt::Horizontal, 8, 9}, Case{Qt::Horizontal, 9, 8}, Case{Qt::Vertical, 3, 4},
                         Case{Qt::Horizontal, 0, 16}}) {
        QWidget window;
        window.resize(c.orientation == Qt::Horizontal ? 700 : 80, c.orientation == Qt::Horizontal ? 80 : 700);
        auto* slider = new MySlider(c.from, [](double) {}, nullptr, 0, 16, 1, false, &window);
        slider->setOrientation(c.orientation);
        slider->setGeometry(window.rect());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Drains the paints caused by showing the window. The filter goes in afterwards, so only
        // the paints of the value change are counted.
        QCoreApplication::processEvents();
        const QPoint before = slider->positionOf(c.from);
        PaintRects paints;
        slider->installEventFilter(&paints);
        slider->setValue(c.to);
        QCoreApplication::processEvents();
        ASSERT_FALSE(paints.rects.empty()) << c.from << "->" << c.to;
        QRect painted;
        // The union is the bounding box of the pieces, so two distant small paints would count as
        // one long stretch and fail the limit below.
        for (const QRect& r : paints.rects) painted |= r;
        // Both thumb places and the track between them are repainted...
        const QPoint after = slider->positionOf(c.to);
        EXPECT_TRUE(painted.contains(before) && painted.contains(after)) << c.from << "->" << c.to;
        const int along = c.orientation == Qt::Horizontal ? painted.width() : painted.height();
        // The slider is 700 long, so the limit is 233 pixels. One step of sixteen is under 44
        // pixels, which leaves ample room for the thumb at either end.
        const int length = c.orientation == Qt::Horizontal ? slider->width() : slider->height();
        // ...and a single step leaves most of the slider alone.
        if (std::abs(c.to - c.from) == 1) EXPECT_LT(along, length / 3) << c.from << "->" << c.to;
        else EXPECT_EQ(along, length);
    }
}

// The press on 6 is three steps from 3, so it is cut to a single step and 4 is reported. That
// refusal closes the rest of the gesture: the moves to 5 and 1 change nothing, and the release
// reports no end.
TEST(MySliderGesture, FarClickMovesOneStepAndIgnoresTheRestOfTheGesture) {
    SliderWindow w(3, 0, 6, 1, true);
    w.press(6);
    w.move(5);
    w.move(1);
    w.release(1);
    EXPECT_EQ(w.changes, (std::vector<double>{4}));
    EXPECT_TRUE(w.ends.empty());
    EXPECT_EQ(w.slider->value(), 4);
}

// The same cut downwards: 0 is three steps below 3, so the report is 2 and not 0.
TEST(MySliderGesture, FarClickBelowMovesOneStepDown) {
    SliderWindow w(3, 0, 6, 1, true);
    w.press(0);
    w.release(0);
    EXPECT_EQ(w.changes, (std::vector<double>{2}));
    EXPECT_TRUE(w.ends.empty());
}

// The press on 4 is exactly one step from 3, and the threshold includes that distance. An accepted
// first change opens the gesture, so each later move is reported and the release sends the end.
TEST(MySliderGesture, DragStartingWithinOneStepFollowsAndReportsItsEnd) {
    SliderWindow w(3, 0, 6, 1, true);
    w.press(4);
    w.move(5);
    w.move(6);
    w.release(6);
    EXPECT_EQ(w.changes, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(w.ends, (std::vector<double>{6}));
}

// The owner's write-back carries the state between gestures: 3 becomes 4, then 5, then 6. The
// first two presses are cut short and send no end, so ends holds only the last one.
TEST(MySliderGesture, EachGestureStartsAFreshFirstChange) {
    SliderWindow w(3, 0, 6, 1, true);
    w.press(6);  // far: one step
    w.release(6);
    w.press(6);  // from 4 it is still far: one more step
    w.release(6);
    w.press(6);  // from 5 it is one step: accepted
    w.release(6);
    EXPECT_EQ(w.changes, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(w.ends, (std::vector<double>{6}));
}

// Without divisions the pointer's value is kept as it is, except for the first report. Window
// positions are whole pixels, about 300 for 16 values or some 0.05 each, which is why 10.3 is
// compared with a tolerance.
TEST(MySliderGesture, ContinuousSliderRoundsOnlyTheFirstReport) {
    SliderWindow w(8, 0, 16, 1, false);
    const QPoint start = w.at(8.4);
    QTest::mousePress(w.window.windowHandle(), Qt::LeftButton, {}, start);
    QTest::mouseMove(w.window.windowHandle(), w.at(10.3));
    QTest::mouseRelease(w.window.windowHandle(), Qt::LeftButton, {}, w.at(10.3));
    ASSERT_EQ(w.changes.size(), 2u);
    EXPECT_EQ(w.changes[0], 8);                     // 8.4 rounded
    EXPECT_NE(w.changes[1], std::round(w.changes[1]));  // later positions unrounded
    EXPECT_NEAR(w.changes[1], 10.3, 0.1);
    ASSERT_EQ(w.ends.size(), 1u);
    EXPECT_NEAR(w.ends[0], 10.3, 0.1);
}

// A range of 150 with a step of 10 gives 15 divisions. The press at 47 is measured after snapping,
// 50 against 40. The move to 90 is four steps from 50 and still passes, because the threshold
// guards only the first change.
TEST(MySliderGesture, DivisionsSnapAndUseTheStepAsThreshold) {
    SliderWindow w(40, 0, 150, 10, true);
    EXPECT_EQ(w.slider->divisions(), 15);
    EXPECT_EQ(w.slider->state().stepThreshold(), 10);
    w.press(47);  // snaps to 50: exactly one step away, accepted
    w.move(93);   // snaps to 90
    w.release(93);
    EXPECT_EQ(w.changes, (std::vector<double>{50, 90}));
    EXPECT_EQ(w.ends, (std::vector<double>{90}));
}

// 9 lies outside 0 to 6, so the slider shows (0 + 6) / 2 = 3 and puts the thumb at the centre of
// its box. The far click then reports 3 + 1 = 4; counted from the stored 9 it would leave the
// range.
TEST(MySliderGesture, OutOfRangeShowsTheMiddleAndStepsFromIt) {
    SliderWindow w(9, 0, 6, 1, true);
    EXPECT_EQ(w.slider->shownValue(), 3);
    EXPECT_EQ(w.slider->thumbCenter().x(), w.slider->sliderBox().center().x());
    // A far click steps from the shown middle, never to a value outside the range.
    w.press(6);
    w.release(6);
    EXPECT_EQ(w.changes, (std::vector<double>{4}));
}

TEST(MySliderGesture, DisabledSliderIgnoresThePointerAndPaintsTheDisabledThumb) {
    SliderWindow w(3, 0, 6, 1, true, /*enabled=*/false);
    // Sets a theme whose disabled thumb colour is known, so the pixel below can be compared
    // exactly.
    w.slider->setThemeData(tabletEqSliderThemeData(QColor(0xFF2AD2C9)));
    EXPECT_FALSE(w.slider->interactive());
    w.press(6);
    w.release(6);
    EXPECT_TRUE(w.changes.empty());
    EXPECT_TRUE(w.ends.empty());
    const QImage img = w.slider->grab().toImage();
    // The thumb centre is in widget coordinates and is used as an image position, which fits only
    // at a device pixel ratio of 1.
    const QPoint c = w.slider->thumbCenter().toPoint();
    EXPECT_EQ(img.pixelColor(c).rgba(), 0xFF6E6E6Eu);
}

// The counterpart of the disabled case: the same theme and the same pixel, but with a change
// callback present the thumb is painted white.
TEST(MySliderGesture, EnabledThumbIsWhite) {
    SliderWindow w(3, 0, 6, 1, true);
    w.slider->setThemeData(tabletEqSliderThemeData(QColor(0xFF2AD2C9)));
    const QImage img = w.slider->grab().toImage();
    EXPECT_EQ(img.pixelColor(w.slider->thumbCenter().toPoint()).rgba(), 0xFFFFFFFFu);
}

TEST(MySliderGesture, VerticalSliderRunsUpwards) {
    SliderWindow w(12, 0, 24, 1, true);
    w.window.resize(80, 300);
    w.slider->setOrientation(Qt::Vertical);
    w.slider->setThemeData(phoneEqSliderThemeData(QColor(0xFF2AD2C9)));
    // Delivers the resize and the new layout first, because at() maps values through the slider's
    // current geometry.
    QApplication::processEvents();
    EXPECT_GT(w.at(0).y(), w.at(24).y());  // the minimum at the bottom
    w.press(13);
    w.move(20);
    w.release(20);
    EXPECT_EQ(w.changes, (std::vector<double>{13, 20}));
    EXPECT_EQ(w.ends, (std::vector<double>{20}));
}

// A value outside the range is replaced by the middle and not by the nearest end: 17 in 0 to 16
// shows 8, and -1 in 1 to 5 shows 3. A value inside, such as 2 in 1 to 5, stays.
TEST(MySliderValues, ShownValueAndDivisions) {
    struct Case { double value, min, max, shown; };
    for (const Case& c : std::vector<Case>{{9, 0, 6, 3}, {-1, 1, 5, 3}, {2, 1, 5, 2}, {17, 0, 16, 8}, {11, 0, 10, 5}}) {
        EXPECT_EQ(MySlider::shownValueFor(c.value, c.min, c.max), c.shown) << c.value;
    }
    EXPECT_EQ(MySlider::divisionsFor(0, 150, 10, true), 15);
    EXPECT_EQ(MySlider::divisionsFor(1, 5, 1, true), 4);
    EXPECT_EQ(MySlider::divisionsFor(0, 16, 1, false), std::nullopt);
    EXPECT_EQ(MySlider::divisionsFor(0, 155, 10, true), 15);  // fraction dropped
    // 0.49 of 15 divisions is 7.35, which snaps to the seventh and gives 70. In the next line a
    // fraction above 1, from a pointer past the end, is held at the maximum.
    EXPECT_EQ(MySlider::valueAtFraction(0.49, 0, 150, 15), 70);
    EXPECT_EQ(MySlider::valueAtFraction(1.3, 0, 6, 6), 6);
}

// Drives the rule alone. onChanged() takes the wanted value and then the current one, and returns
// what to report, or nothing when the change is to be ignored.
TEST(MySliderState, RuleWithoutWidget) {
    MySliderState s(1);
    s.onChangeStart();
    EXPECT_EQ(s.onChanged(6, 3), 4);
    EXPECT_EQ(s.onChanged(5, 4), std::nullopt);
    EXPECT_EQ(s.onChangeEnd(5), std::nullopt);
    // The flags are not reset at the end: a later change without a start stays ignored.
    EXPECT_EQ(s.onChanged(2, 4), std::nullopt);
    // A new start clears the refusal. 3.6 is 0.6 from 3 and so within the step; being the first
    // change it is rounded to 4, while 4.2 after it passes unrounded.
    s.onChangeStart();
    EXPECT_EQ(s.onChanged(3.6, 3), 4);  // within a step: accepted, reported rounded
    EXPECT_EQ(s.onChanged(4.2, 4), 4.2);
    EXPECT_EQ(s.onChangeEnd(4.2), 4.2);
}

// --- track shapes ---

SliderThemeData themeWithColours() {
    SliderThemeData t = appSliderThemeData(QColor(0xFF2AD2C9), true);
    // fromRgba() is needed for colours that are not opaque: the QColor constructor taking a QRgb
    // ignores the alpha and would make this one opaque.
    t.disabledInactiveTrackColor = QColor::fromRgba(0x11000000);
    return t;
}

// A box 200 by 48 at the origin, so the track's middle line is y = 24 and its centre x = 100. An
// enable of 1 picks the enabled colours and 0 the disabled ones.
SliderTrackInput input(double thumbX, double enable = 1) {
    SliderTrackInput in;
    in.box = QRectF(0, 0, 200, 48);
    in.offset = QPointF(0, 0);
    in.thumbCenter = QPointF(thumbX, 24);
    in.enable = enable;
    return in;
}

// The track is 2 high in a box of 48, so it runs from y = 23 to 25 and the segment from 22 to 26.
// The thumb at 100 gives a segment of no width that still stays in the list, so the mark keeps
// index 2.
TEST(CustomCenterTrackShape, RectanglesForThumbLeftRightAndAtTheCentre) {
    const SliderThemeData theme = themeWithColours();
    CustomCenterTrackShape shape;
    struct Case { double thumb; QRectF segment; };
    const std::vector<Case> cases{
        {50, QRectF(QPointF(50, 22), QPointF(100, 26))},
        {150, QRectF(QPointF(100, 22), QPointF(150, 26))},
        {100, QRectF(QPointF(100, 22), QPointF(100, 26))},
    };
    for (const Case& c : cases) {
        const auto rects = shape.trackRects(input(c.thumb), theme);
        ASSERT_EQ(rects.size(), 3u) << c.thumb;
        // Base: the whole preferred rectangle, right-hand corners rounded by h / 2.
        EXPECT_EQ(rects[0].rect, QRectF(0, 23, 200, 2));
        EXPECT_EQ(rects[0].topRight, 1);
        EXPECT_EQ(rects[0].bottomRight, 1);
        EXPECT_EQ(rects[0].topLeft, 0);
        EXPECT_EQ(rects[0].color, QColor::fromRgba(0x80FFFFFF));
        // Centre segment: from the centre to the thumb, one pixel beyond the track above and below.
        EXPECT_EQ(rects[1].rect, c.segment) << c.thumb;
        // The segment is 4 high, so its corner radius of half the height is 2, against 1 on the
        // base.
        EXPECT_EQ(rects[1].topLeft, 2);
        EXPECT_EQ(rects[1].color, QColor(0xFF2AD2C9));
        // Centre mark: 2 wide, 14 high, drawn also when the segment is empty.
        EXPECT_EQ(rects[2].rect, QRectF(QPointF(99, 17), QPointF(101, 31)));
        EXPECT_EQ(rects[2].color, QColor::fromRgba(0xE6FFFFFF));
    }
}

TEST(CustomCenterTrackShape, DisabledColoursAndNoTrackHeight) {
    SliderThemeData theme = themeWithColours();
    CustomCenterTrackShape shape;
    const auto rects = shape.trackRects(input(50, 0), theme);
    EXPECT_EQ(rects[0].color, QColor::fromRgba(0x11000000));
    EXPECT_EQ(rects[1].color, QColor(0xFF3F3F3F));
    // A height of zero and an unset height both mean that nothing is drawn, not even the centre
    // mark.
    theme.trackHeight = 0;
    EXPECT_TRUE(shape.trackRects(input(50), theme).empty());
    theme.trackHeight.reset();
    EXPECT_TRUE(shape.trackRects(input(50), theme).empty());
}

// The secondary position adds a fourth rectangle from the thumb at 50 to 120, with the height of
// the base track. At 20 it lies before the thumb, and the list falls back to three.
TEST(CustomCenterTrackShape, SecondarySegmentOnlyAfterTheThumb) {
    const SliderThemeData theme = themeWithColours();
    CustomCenterTrackShape shape;
    SliderTrackInput in = input(50);
    in.secondaryOffset = QPointF(120, 24);
    auto rects = shape.trackRects(in, theme);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[3].rect, QRectF(QPointF(50, 23), QPointF(120, 25)));
    EXPECT_EQ(rects[3].topRight, 1);
    in.secondaryOffset = QPointF(20, 24);
    EXPECT_EQ(shape.trackRects(in, theme).size(), 3u);
}

TEST(CustomTrackShape, PreferredRectSpansTheWholeBox) {
    // The track is centred in the box's height and moved by the offset: 10 + (48 - 2) / 2 = 33.
    // The next line gives (25 - 2) / 2 = 11.5, so half pixels are kept and not rounded.
    EXPECT_EQ(SliderTrackShape::preferredRect(QSizeF(300, 48), QPointF(3, 10), 2), QRectF(3, 33, 300, 2));
    EXPECT_EQ(SliderTrackShape::preferredRect(QSizeF(120, 25), QPointF(0, 0), 2), QRectF(0, 11.5, 120, 2));
    CustomTrackShape shape;
    const auto rects = shape.trackRects(input(50), tabletEqSliderThemeData(QColor(0xFF2AD2C9)));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect, QRectF(QPointF(0, 22), QPointF(50, 26)));  // active, two pixels taller
    EXPECT_EQ(rects[0].topLeft, 2);
    EXPECT_EQ(rects[1].rect, QRectF(QPointF(50, 23), QPointF(200, 25)));
    EXPECT_EQ(rects[1].color, QColor(Qt::transparent));
}

TEST(SliderThemes, EqualiserThemesAndThumbs) {
    const QColor primary(0xFF5A9CF7);
    for (bool phone : {false, true}) {
        const SliderThemeData t = phone ? phoneEqSliderThemeData(primary) : tabletEqSliderThemeData(primary);
        EXPECT_EQ(t.trackHeight, 2);
        EXPECT_EQ(t.activeTrackColor, primary);
        EXPECT_EQ(t.disabledActiveTrackColor, primary);
        EXPECT_EQ(t.inactiveTrackColor.alpha(), 0);
        EXPECT_EQ(t.disabledThumbColor.rgba(), 0xFF6E6E6Eu);
        EXPECT_EQ(t.thumbShape->preferredSize(), phone ? QSizeF(4, 16) : QSizeF(6, 25));
        // The cast gives null for any other shape, so this checks which shape the theme holds.
        EXPECT_NE(dynamic_cast<const CustomTrackShape*>(t.trackShape.get()), nullptr);
        // Halfway through enabling, the thumb colour has to be the even mix of the disabled grey
        // and white.
        const SliderPaintRect thumb = t.thumbShape->thumbRect(QPointF(10, 20), 0.5, t);
        EXPECT_EQ(thumb.topLeft, 3);
        EXPECT_EQ(thumb.rect.center(), QPointF(10, 20));
        EXPECT_EQ(thumb.color, lerpColor(QColor(0xFF6E6E6E), Qt::white, 0.5));
    }
    const SliderThemeData app = appSliderThemeData(primary, true);
    EXPECT_NE(dynamic_cast<const CustomCenterTrackShape*>(app.trackShape.get()), nullptr);
    EXPECT_EQ(app.overlayColor.rgba(), 0x50FF9800u);
}

// Keys step the slider as a drag of one step does: the same change and the same end; the bigger keys move a
// page or to an end, reported the same way; a disabled slider takes no focus.
TEST(MySliderKeys, EachKeySendsWhatADragToItsValueSends) {
    struct Case {
        const char* what;
        double value, min, max;
        int step;
        bool vertical;
        Qt::Key key;
        double to;
    };
    // Each key sends one change and one end, however far it goes. A page is two steps here, from
    // 40 to 60 by tens and from 8 to 6 by ones. Home and End go straight to the limits, without
    // the one-step cut of a far click.
    const Case cases[] = {
        {"right on a balance", 3, 0, 6, 1, false, Qt::Key_Right, 4},
        {"left on a balance", 3, 0, 6, 1, false, Qt::Key_Left, 2},
        {"up on a delay", 40, 0, 150, 10, false, Qt::Key_Up, 50},
        {"down on an equaliser band", 12, 0, 24, 1, true, Qt::Key_Down, 11},
        {"up on an equaliser band", 12, 0, 24, 1, true, Qt::Key_Up, 13},
        {"page up on a delay", 40, 0, 150, 10, false, Qt::Key_PageUp, 60},
        {"page down on the volume", 8, 0, 16, 1, false, Qt::Key_PageDown, 6},
        {"home on the bass", 3, 1, 5, 1, false, Qt::Key_Home, 1},
        {"end on a band", 12, 0, 24, 1, true, Qt::Key_End, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderWindow byKey(c.value, c.min, c.max, c.step, true);
        if (c.vertical) byKey.slider->setOrientation(Qt::Vertical);
        // Masked and not compared for equality, because other focus bits may be set along with the
        // tab bit.
        EXPECT_TRUE(byKey.slider->focusPolicy() & Qt::TabFocus);
        byKey.slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(byKey.slider, c.key);
        EXPECT_EQ(byKey.changes, std::vector<double>{c.to});
        EXPECT_EQ(byKey.ends, std::vector<double>{c.to});
        // Only single steps on horizontal sliders are compared with a drag.
        if (std::abs(c.to - c.value) == c.step && !c.vertical) {
            // A drag from the thumb to the next value: the same reports.
            SliderWindow byDrag(c.value, c.min, c.max, c.step, true);
            QApplication::processEvents();
            // The press lands on the thumb's own value and must not report a change, or the drag
            // would have one entry more than the key.
            byDrag.press(c.value);
            byDrag.move(c.to);
            byDrag.release(c.to);
            EXPECT_EQ(byKey.changes, byDrag.changes);
            EXPECT_EQ(byKey.ends, byDrag.ends);
        }
    }
}

// A key that cannot move the value sends neither a change nor an end: Right and End at 6 of 6 are
// both silent.
TEST(MySliderKeys, AtTheEndOrDisabledNothingIsSent) {
    SliderWindow atEnd(6, 0, 6, 1, true);
    atEnd.slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(atEnd.slider, Qt::Key_Right);
    QTest::keyClick(atEnd.slider, Qt::Key_End);
    EXPECT_TRUE(atEnd.changes.empty());
    EXPECT_TRUE(atEnd.ends.empty());
    SliderWindow disabled(3, 0, 6, 1, true, false);
    EXPECT_EQ(disabled.slider->focusPolicy(), Qt::NoFocus);
    // The key is sent to the widget directly, without focus, so the slider has to refuse it by
    // itself. Only ends can show a report here, as there is no change callback.
    QTest::keyClick(disabled.slider, Qt::Key_Right);
    EXPECT_TRUE(disabled.ends.empty());
}

}  // namespace
