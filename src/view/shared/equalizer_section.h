#pragma once
// The equaliser sliders, shared by the desktop card, the phone card and the enlarged phone equaliser: one
// section builder that takes the sizes and the background image, and the vertical band slider.
#include <functional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "gen/asset_gen_image.h"
#include "model/corvane_model.h"
#include "platform/scheduler.h"
#include "view/common/slider_theme_data.h"
#include "view/util/control_context.h"

class MySlider;
class QorControlViewModel;

// One band's vertical slider (minimum at the bottom), 0..24 in whole steps, 12 flat. It moves only while a
// custom mode is current: raw values while dragging, the rounded value at the end, to the combined (band and
// band + 12) or the single-band operation. Otherwise it is shown disabled and flat-less: a tap released on it
// shows the not-custom bar; a long press does nothing. Without a current mode it is disabled and flat.
class EqualizerSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr Millis longPress{500};

    EqualizerSlider(const ControlContext& services, int band, bool combined, double length, double thickness,
                    const SliderThemeData& theme, QWidget* parentContext, QWidget* parent = nullptr);

    void refresh(const CorvaneModel& record);
    int band() const { return _band; }
    bool combined() const { return _combined; }
    MySlider* slider() const { return _slider; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTapReleased(const QPoint& pos);
    QorControlViewModel& vm() const;
    void report(double value);

    int _band;
    bool _combined;
    QPointer<QWidget> _parentContext;
    ControlContext _services;
    MySlider* _slider = nullptr;
    bool _custom = false;
    bool _wired = false;  // the slider's callbacks set for _custom
    bool _pressed = false;
    Millis _pressedAt{0};
};

struct EqualizerSectionLayout {
    QString title;  // empty: no title
    int titleLeft = 20;
    int titleGap = 0;  // between the title and the image
    int firstBand = 0;
    int lastBand = 11;
    bool combined = true;
    AssetGenImage image{"images/026_015_equalizer_background_area_front.png"};
    double imageWidth = 0;
    double imageHeight = 0;
    BoxFit imageFit = BoxFit::fitWidth;
    double imageShiftLeft = 0;
    double topMargin = 0;
    double leadingGap = 0;
    double sliderLength = 0;
    double sliderThickness = 0;
    SliderThemeData theme;
};

// A section: the title above a stack of the background image and, after the top margin, the row of the
// leading gap and one slider per band. The section's sliders are appended to sliders.
QWidget* buildEqualizerSection(const ControlContext& services, const EqualizerSectionLayout& sizes,
                               QWidget* parentContext, std::vector<EqualizerSlider*>& sliders);

// The equaliser in one arrangement, as a column. Combined: one section of front and rear together (its
// image length(348) high, sliders length(320) long, base's top margin). Else the front section over the rear
// one, gap apart (images length(160) high, sliders length(130) long, separateTopMargin). base gives the rest.
QWidget* buildEqualizerSections(const ControlContext& services, EqualizerSectionLayout base, bool combined,
                                const std::function<double(double)>& length, double separateTopMargin, int gap,
                                QWidget* parentContext, std::vector<EqualizerSlider*>& sliders);
