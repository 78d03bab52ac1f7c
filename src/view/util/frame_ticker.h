#pragma once
// The frame clock of one widget's animation: a periodic tick on the Scheduler that runs only while the
// animation wants frames and the widget is on screen (shown, in a window that is not minimized). Hidden, the
// tick stops; shown again, it resumes if the animation still runs. Animations read their progress from the
// scheduler's clock, so a pause only skips frames nobody sees.
#include <functional>

#include <QObject>
#include <QPointer>

#include "platform/scheduler.h"

class QWidget;

class FrameTicker : public QObject {
public:
    // frame runs at every tick and returns whether more frames are wanted (false ends the run).
    using Frame = std::function<bool()>;
    static constexpr Millis frameInterval{16};

    FrameTicker(QWidget* widget, Frame frame, Millis interval = frameInterval);
    ~FrameTicker() override;

    // The animation wants frames / no longer wants them.
    void start();
    void stop();
    // The animation starts over: frames from now on, the next one an interval away (not on the old run's beat,
    // which would paint a frame again just after the one the new start paints).
    void restart();
    bool wanted() const { return _wanted; }
    // The periodic tick is active (wanted and on screen).
    bool ticking() const { return _timer.isActive(); }

    // Whether w is on screen: visible and not in a minimized window.
    static bool onScreen(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void sync();
    void watchWindow();

    QWidget* _widget;
    Frame _frame;
    Millis _interval;
    bool _wanted = false;
    TimerHandle _timer;
    QPointer<QWidget> _window;
};
