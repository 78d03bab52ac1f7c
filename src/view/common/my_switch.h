#pragma once
// The application's on/off switch: wMax(44) by wMax(24), a round knob of wMax(12), corner radius 20 and an
// inner padding of 4. On: primary track, active-toggle knob, no border. Off: card-background track, white
// knob, a light 1-px border. A tap reports the opposite value; the owner sets the value, and a change slides
// the knob in 200 ms at constant speed. Colours are read from the theme variables at every paint. It is a
// button: Tab reaches it and Space or Return toggle it; its owner names it after the setting it switches.
#include <functional>

#include "view/common/tap_button.h"

#include "platform/scheduler.h"
#include "view/util/frame_ticker.h"

class MySwitch : public TapButton {
    Q_OBJECT
public:
    using Callback = std::function<void(bool)>;
    MySwitch(bool value, Callback onToggle, QWidget* parent = nullptr);

    // The switch's width, wMax(44).
    static double width();
    static double height();
    static double knobDiameter();
    static constexpr double cornerRadius = 20;
    static constexpr double padding = 4;
    static constexpr Millis slideDuration{200};

    bool value() const { return _value; }
    void setValue(bool value);
    void setOnToggle(Callback onToggle) { _onToggle = std::move(onToggle); }

    // Knob position: 0 at the left (off) end, 1 at the right (on) end, following the slide.
    double knobPosition() const;
    QRectF knobRect() const;
    QColor trackColor() const;
    QColor knobColor() const;
    // The border colour, or an invalid colour when there is none.
    QColor borderColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void restyle();

    bool _value;
    Callback _onToggle;
    double _from = 0, _to = 0;
    Millis _start{0};
    bool _sliding = false;
    FrameTicker* _ticker = nullptr;
};
