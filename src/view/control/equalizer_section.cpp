/*
 * Builds one equaliser section, a background image with a row of vertical sliders over it, and
 * handles each slider's input. refresh() decides who gets the gestures: in a custom sound mode the
 * slider reports its values to the view-model, otherwise the event filter swallows the mouse and a
 * short tap shows a notice naming the current mode.
 */
#include "view/control/equalizer_section.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "model/sound_mode.h"
#include "view/common/my_slider.h"
#include "view/control/eq_not_custom_snack_bar.h"
#include "view/theme/my_text_styles.h"
#include "view_model/qor_control_view_model.h"

namespace {
int px(double v) { return int(std::lround(v)); }
// Both ends are included: 6, 7 and 8 are custom, 5 and 9 are not.
bool isCustomId(int id) { return id >= 6 && id <= 8; }
}  // namespace

EqualizerSlider::EqualizerSlider(int band, bool combined, double length, double thickness,
                                 const SliderThemeData& theme, QWidget* parentContext, QorControlViewModel* viewModel,
                                 QWidget* parent)
    : QWidget(parent), _band(band), _combined(combined), _parentContext(parentContext), _viewModel(viewModel) {
    setObjectName(QStringLiteral("EqualizerSlider"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(px(thickness), px(length));
    // The value runs from 0 to 24 and starts at the midpoint 12, which refresh() also uses when
    // the record has no sound mode.
    _slider = new MySlider(12, {}, {}, 0, 24, 1, true, this);
    _slider->setOrientation(Qt::Vertical);
    _slider->setThemeData(theme);
    _slider->setGeometry(rect());
    _slider->installEventFilter(this);
    const CorvaneModelPtr record = vm().state();
    if (record) refresh(*record);
}

// A view-model passed in takes precedence; without one the application-wide one is used.
QorControlViewModel& EqualizerSlider::vm() const { return _viewModel ? *_viewModel : qorControlViewModelProvider(); }

void EqualizerSlider::report(double value) {
    // In the combined section one slider sets its front band and the matching rear band together.
    if (_combined) vm().updateCustomEqValueFrontRear(_band, value);
    else vm().updateCustomEqValue(_band, value);
}

void EqualizerSlider::refresh(const CorvaneModel& record) {
    const bool hasMode = static_cast<bool>(record.soundMode);
    _custom = hasMode && isCustomId(record.soundMode->value);
    _slider->setValue(hasMode ? vm().getEqValue(_band) : 12.0);
    if (_custom) {
        // Without onChanged MySlider passes presses on to this widget; it is never setEnabled(false).
        _slider->setOnChanged([this](double v) { report(v); });
        // While dragging, the raw value is sent; the end settles on a whole step, so 14.6 becomes
        // 15.
        _slider->setOnChangeEnd([this](double v) { report(std::round(v)); });
    } else {
        _slider->setOnChanged({});
        _slider->setOnChangeEnd({});
    }
}

bool EqualizerSlider::eventFilter(QObject* watched, QEvent* event) {
    // In a custom mode the slider handles its own gestures; otherwise its taps are this widget's.
    if (watched != _slider || _custom) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt delivers the second press of a quick pair as a double click, so it has to start a tap as
    // well.
    case QEvent::MouseButtonDblClick:
        _pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        _pressedAt = scheduler().now();
        return true;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The position is relative to the slider, while the tap test uses this widget's rectangle.
        if (e->button() == Qt::LeftButton) onTapReleased(_slider->mapTo(this, e->position().toPoint()));
        return true;
    }
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

void EqualizerSlider::onTapReleased(const QPoint& pos) {
    // A tap needs a left press first, a release inside the widget and less than the long-press
    // time between them.
    const bool tap = _pressed && rect().contains(pos) && scheduler().now() - _pressedAt < longPress;
    _pressed = false;
    if (!tap) return;
    const CorvaneModelPtr record = vm().state();
    // Checked against the current record, since the mode may have changed between press and
    // release.
    if (!record || !record->soundMode || isCustomId(record->soundMode->value)) return;
    showNotCustomModeSnackBar(_parentContext ? _parentContext.data() : this,
                              SoundModeUtils::getCurrentSoundModeName(*record), vm());
}

QWidget* buildEqualizerSection(const EqualizerSectionSpec& spec, QWidget* parentContext, QorControlViewModel* viewModel,
                               std::vector<EqualizerSlider*>& sliders) {
    // Made without a parent: the caller has to put it into a layout or own it. New sliders are
    // appended to the caller's list, so two sections can share one list.
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("EqualizerSection"));
    section->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spec.titleGap);
    if (!spec.title.isEmpty()) {
        auto* title = new QLabel(spec.title);
        title->setObjectName(QStringLiteral("equalizerSectionTitle"));
        title->setTextFormat(Qt::PlainText);
        MyTextStyles::displayMedium().applyTo(title);
        // The section starts where the image does (shiftLeft before the sliders' origin).
        title->setContentsMargins(spec.titleLeft + px(spec.imageShiftLeft), 0, 0, 0);
        column->addWidget(title);
    }
    // The stack: the image behind, the sliders over it. Its width is the slider row's, at least the image's.
    const int bands = spec.lastBand - spec.firstBand + 1;
    const int rowWidth = px(spec.leadingGap + bands * spec.sliderThickness);
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("equalizerStack"));
    const int shift = px(spec.imageShiftLeft);
    // With 12 bands of 46, a leading gap of 30 and a shift of 15, the row needs 582 + 15 = 597,
    // which exceeds an image of 590, so the stack is 597 wide.
    const int stackWidth = std::max(rowWidth + shift, px(spec.imageWidth));
    stack->setFixedSize(stackWidth, std::max(px(spec.imageHeight), px(spec.topMargin + spec.sliderLength)));
    // Created before the sliders, because later siblings are stacked on top in Qt.
    QWidget* image = spec.image.image(spec.imageWidth, spec.imageHeight, std::nullopt, BoxFit::fitWidth,
                                      Qt::AlignCenter, stack);
    image->setObjectName(QStringLiteral("equalizerBackground"));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(0, 0, px(spec.imageWidth), px(spec.imageHeight));
    for (int b = spec.firstBand; b <= spec.lastBand; ++b) {
        auto* s = new EqualizerSlider(b, spec.combined, spec.sliderLength, spec.sliderThickness, spec.theme,
                                      parentContext, viewModel, stack);
        // Counted from the section's first band, so band 13 of a section starting at 12 sits one
        // thickness in: 15 + 30 + 46 = 91.
        s->move(shift + px(spec.leadingGap + (b - spec.firstBand) * spec.sliderThickness), px(spec.topMargin));
        sliders.push_back(s);
    }
    column->addWidget(stack, 0, Qt::AlignLeft);
    return section;
}
