#pragma once
// The application's slider. A tap, or the start of a drag, more than one step away from the current value
// moves the value by a single step and the rest of that gesture is ignored, so a stray click cannot make a
// large jump on the device. Painted with the flat thumb and the full-width track shapes; no value label.
// An interactive slider takes the focus by Tab and steps with the keys as the toolkit's slider does.
#include <functional>
#include <optional>

#include <QWidget>

#include "view/common/slider_theme_data.h"

// The gesture rule: start, changes and end of one gesture, in that order.
class MySliderState {
public:
    explicit MySliderState(int step) : _stepThreshold(static_cast<double>(step)), _step(step) {}

    void onChangeStart() { _firstChange = true; }
    // A change to v while the slider shows current; the value to report to on-change, if any.
    std::optional<double> onChanged(double v, double current);
    // End of the gesture at v; the value to report to on-change-end, if any.
    std::optional<double> onChangeEnd(double v) const;

    double stepThreshold() const { return _stepThreshold; }
    bool accept() const { return _accept; }
    bool firstChange() const { return _firstChange; }

private:
    double _stepThreshold;
    int _step;
    bool _accept = false;
    bool _firstChange = false;
};

class MySlider : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(double)>;

    // Without onChanged the slider is disabled and drawn in the theme's disabled colours.
    MySlider(double value, Callback onChanged, Callback onChangeEnd, double min, double max, int step,
             bool useDivisions, QWidget* parent = nullptr);

    // Rebuild with a new value or new callbacks (the state, with its step threshold, is kept).
    void setValue(double value);
    void setOnChanged(Callback onChanged);
    void setOnChangeEnd(Callback onChangeEnd) { _onChangeEnd = std::move(onChangeEnd); }
    // A theme of its own (the equaliser themes); without one the slider follows the application's slider
    // theme with the current primary colour.
    void setThemeData(const SliderThemeData& theme);
    // The application theme with a CustomCenterTrackShape (balances, chat volume, lamp levels).
    void setCentreTrack(bool centre);
    // Vertical sliders run upwards (the minimum at the bottom).
    void setOrientation(Qt::Orientation o);
    // The colour the slider lies on, flat under its whole area (its card's plate). While that colour is opaque
    // the slider fills itself with it and is marked opaque, so its repaints leave the widgets under it alone.
    void setUnderlay(std::function<QColor()> colour);

    double value() const { return _value; }
    double shownValue() const { return shownValueFor(_value, _min, _max); }
    double minimum() const { return _min; }
    double maximum() const { return _max; }
    int step() const { return _step; }
    std::optional<int> divisions() const { return divisionsFor(_min, _max, _step, _useDivisions); }
    bool interactive() const { return static_cast<bool>(_onChanged); }
    SliderThemeData themeData() const;
    const MySliderState& state() const { return _state; }
    Qt::Orientation orientation() const { return _orientation; }

    // Geometry, in the slider's own (horizontal) coordinates.
    QRectF sliderBox() const;
    QPointF thumbCenter() const;
    // The widget position where the value lies (for tests and hit checks).
    QPoint positionOf(double value) const;
    // The value a key moves to from the shown one (arrows a step, Page Up/Down a page, Home/End the ends), or
    // none for a key that moves nothing.
    std::optional<double> valueForKey(int key) const;
    // A page of Page Up/Down: a tenth of the range in whole steps, at least one step.
    double pageStep() const;

    // Out of range shows the middle, rounded half away from zero.
    static double shownValueFor(double value, double min, double max);
    static std::optional<int> divisionsFor(double min, double max, int step, bool useDivisions);
    // The value at fraction f of the track, snapped to the divisions when there are any.
    static double valueAtFraction(double f, double min, double max, std::optional<int> divisions);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // A key moves the value as a drag of one step does: a change and its end.
    void keyPressEvent(QKeyEvent*) override;

private:
    QSizeF logicalSize() const;
    double sideMargin() const;
    double valueAtWidgetPos(const QPointF& pos) const;
    void handleChanged(double v);
    // Repaints the part of the slider a thumb move between two places (along the track) changes.
    void updateAlong(double from, double to);
    // Marks the slider opaque exactly while its underlay is; returns whether it is.
    bool syncUnderlay();

    double _value;
    Callback _onChanged;
    Callback _onChangeEnd;
    double _min, _max;
    int _step;
    bool _useDivisions;
    MySliderState _state;
    std::optional<SliderThemeData> _theme;
    bool _centreTrack = false;
    Qt::Orientation _orientation = Qt::Horizontal;
    std::function<QColor()> _underlay;
    bool _dragging = false;
    double _dragValue = 0;
};
