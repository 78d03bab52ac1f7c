#pragma once
// The child on a background that pulses while blinking: a linear blend from transparent black to the
// primary colour at alpha 0x33, 0 to 1 in one period and back in the next, over and over. The controller
// starts repeating when the element is made, whatever the flag; setting the flag clear stops it at 0.
#include <QWidget>

#include "platform/scheduler.h"
#include "view/util/frame_ticker.h"

class AnimatedBlink : public QWidget {
    Q_OBJECT
public:
    AnimatedBlink(QWidget* child, bool blinking, Millis period = Millis(500), QWidget* parent = nullptr);
    ~AnimatedBlink() override;

    // A rebuild with a new flag: set repeats back and forth again from the current value; clear stops at 0.
    void setBlinking(bool blinking);
    bool blinking() const { return _blinking; }
    Millis period() const { return _period; }
    QWidget* child() const { return _child; }

    // The controller's value now (0..1) and whether it runs.
    double controllerValue() const;
    bool controllerRunning() const { return _running; }
    QColor backgroundColor() const;

    // Value of a back-and-forth repetition that started at value v0 going forward, elapsed later.
    static double repeatValue(double v0, Millis elapsed, Millis period);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void startRepeating();
    void stop();

    QWidget* _child;
    bool _blinking;
    Millis _period;
    bool _running = false;
    double _startValue = 0;
    Millis _startTime{0};
    double _stoppedValue = 0;
    FrameTicker* _ticker = nullptr;
};
