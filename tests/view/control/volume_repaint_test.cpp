// A volume change on the device repaints what shows the volume and nothing else: on the desktop control page
// (tall enough to show every card) only the volume card's slider, its number and, when the picture changes, the
// icon's holder and the icon get paint events; no other card, nor the card's plate or the page under it. A new
// value while the number still rolls starts the roll's frames over from the change.
#include <QPaintEvent>
#include <QSet>

#include "view/common/my_slider.h"
#include "view/control/control_screen.h"
#include "view/home/home_fixture.h"
#include "view/shared/slider_card.h"
#include "view/util/frame_ticker.h"
#include "view/util/size_extension.h"

namespace {
using Profile = VirtualTransmitter::Profile;

// Every widget that gets a paint event while installed.
struct PaintRecorder : QObject {
    QSet<QWidget*> painted;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(o)) painted.insert(w);
        return false;
    }
};

QString describe(QWidget* w) {
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) d += '#' + w->objectName();
    if (w->parentWidget()) d += " in " + QString::fromLatin1(w->parentWidget()->metaObject()->className());
    return d;
}

class VolumeRepaintTest : public HomeFixture {
protected:
    // The fake clock in frame steps, with the window's posted updates painted after each.
    void settle(int ms) {
        for (int t = 0; t < ms; t += 10) {
            clock->advance(Millis(10));
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(VolumeRepaintTest, ADeviceVolumeChangePaintsOnlyTheSliderTheNumberAndTheIcon) {
    auto dev = connect(Profile::vrm40, "REPAINT-40");
    dev->changeVolume(8);
    HomeTablet* home = openHome(QSize(1280, 1100));
    settle(3000);
    auto* page = qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control));
    ASSERT_TRUE(page && page->connectedContent()->isVisible());
    auto* card = page->findChild<SliderCard*>(QStringLiteral("volumeCard"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->isVisible() && !card->visibleRegion().isEmpty()) << "the volume card is on screen";
    ASSERT_TRUE(card->icon());
    QWidget* holder = card->icon()->parentWidget();

    // Steps within a picture's level and across levels, up and down, as a knob turned to and fro.
    for (int volume : {9, 8, 12, 8, 16, 3, 4, 0, 8}) {
        SCOPED_TRACE(volume);
        PaintRecorder recorder;
        qApp->installEventFilter(&recorder);
        dev->changeVolume(volume);
        settle(400);
        qApp->removeEventFilter(&recorder);
        EXPECT_EQ(card->slider()->value(), volume);
        EXPECT_TRUE(recorder.painted.contains(card->slider()));
        EXPECT_TRUE(recorder.painted.contains(card->number()));
        for (QWidget* w : std::as_const(recorder.painted)) {
            const bool showsVolume = w == card->slider() || w == card->number() || w == holder || holder->isAncestorOf(w);
            EXPECT_TRUE(showsVolume) << "painted: " << describe(w).toStdString();
        }
    }
}

// Changes faster than a roll (a knob turned): each change paints a frame, and the next frame comes a frame's
// interval after it, not on the beat of the roll it replaced.
TEST_F(VolumeRepaintTest, ANewValueMidRollPaintsItsNextFrameAFrameIntervalLater) {
    SizeExtension::setWindowSize({1024, 768});
    SliderCard card("Volume", 8, 0, 16, nullptr, nullptr, nullptr, true);
    card.resize(380, card.height());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    settle(400);
    struct Frames : QObject {
        QWidget* number = nullptr;
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == number && e->type() == QEvent::Paint) ++count;
            return false;
        }
    } frames;
    frames.number = card.number();
    card.number()->installEventFilter(&frames);
    for (int value : {9, 10, 9, 12}) {
        SCOPED_TRACE(value);
        card.setValue(value);
        QCoreApplication::processEvents();
        const int atChange = frames.count;
        EXPECT_GE(atChange, 1) << "the change itself is painted at once";
        frames.count = 0;
        // Within the interval after the change no frame; at its end the next one.
        for (int ms = 1; ms < FrameTicker::frameInterval.count(); ++ms) {
            clock->advance(Millis(1));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(frames.count, 0);
        clock->advance(Millis(1));
        QCoreApplication::processEvents();
        EXPECT_EQ(frames.count, 1);
        // The next change comes mid-roll, off the beat of the frames so far.
        clock->advance(Millis(5));
        QCoreApplication::processEvents();
        frames.count = 0;
    }
    card.number()->removeEventFilter(&frames);
}

}  // namespace
