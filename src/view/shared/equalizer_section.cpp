/*
 * Builds the equaliser's band sliders over their background image and ties them to the current
 * sound mode. buildEqualizerSections picks one combined section or a front section above a rear
 * one, and buildEqualizerSection creates the sliders and appends them to the caller's list. In a
 * custom mode a drag runs through the slider's callbacks into report() and on to the view model's
 * actions; otherwise the callbacks are empty and eventFilter turns a short tap into the not-custom
 * bar. refresh() switches between the two paths, so it has to run again after the record changes.
 */
#include "view/shared/equalizer_section.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/sound_mode.h"
#include "view/common/my_slider.h"
#include "view/shared/eq_not_custom_snack_bar.h"
#include "view/theme/my_text_styles.h"
#include "view_model/qor_control_view_model.h"

namespace {
int px(double v) { return int(std::lround(v)); }
// Both ends count: 6, 7 and 8 are custom, 5 and 9 are not.
bool isCustomId(int id) { return id >= 6 && id <= 8; }
}  // namespace

EqualizerSlider::EqualizerSlider(const ControlContext& services, int band, bool combined, double length,
                                 double thickness, const SliderThemeData& theme, QWidget* parentContext,
                                 QWidget* parent)
    : QWidget(parent), _band(band), _combined(combined), _parentContext(parentContext), _services(services) {
    setObjectName(QStringLiteral("EqualizerSlider"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(px(thickness), px(length));
    // Starts at 12 with no callbacks, and stays so until refresh() has a record to work from.
    _slider = new MySlider(12, {}, {}, 0, 24, 1, true, this);
    _slider->setOrientation(Qt::Vertical);
    const AppLocalizations& t = AppLocalizations::of();
    // Bands 0 to 11 are the front's, the rest the rear's; combined, one band sets both.
    _slider->setAccessibleName(t.a11yEqBand(combined ? t.eqFrontRear() : band < 12 ? t.eqFront() : t.eqRear(),
                                            QString::number(band % 12 + 1)));
    _slider->setThemeData(theme);
    // No layout manages the slider. The fixed size set above makes rect() final here, so placing
    // it once is enough.
    _slider->setGeometry(rect());
    _slider->installEventFilter(this);
    const CorvaneModelPtr record = vm().state();
    if (record) refresh(*record);
}

QorControlViewModel& EqualizerSlider::vm() const { return _services.vm; }

// Runs for the raw values of a drag and once more for the rounded value at its end.
void EqualizerSlider::report(double value) {
    if (_combined) vm().actions().updateCustomEqValueFrontRear(_band, value);
    else vm().actions().updateCustomEqValue(_band, value);
}

// The record only decides the kind of mode; the value itself is read from the view model, so the
// record passed in should be its current one.
void EqualizerSlider::refresh(const CorvaneModel& record) {
    const bool hasMode = static_cast<bool>(record.soundMode);
    const bool custom = hasMode && isCustomId(record.soundMode->value);
    _slider->setValue(hasMode ? vm().getEqValue(_band) : 12.0);
    // The slider's callbacks change only with the kind of mode (setting them repaints it).
    if (_wired && custom == _custom) return;
    // _custom starts out false, so without _wired a first refresh in a preset mode would look like
    // no change and return before setting the callbacks.
    _wired = true;
    _custom = custom;
    if (_custom) {
        // Without onChanged MySlider passes presses on to this widget; it is never setEnabled(false).
        _slider->setOnChanged([this](double v) { report(v); });
        // A drag let go at 14.6 has already reported 14.6; this call settles the band on 15.
        _slider->setOnChangeEnd([this](double v) { report(std::round(v)); });
    } else {
        _slider->setOnChanged({});
        _slider->setOnChangeEnd({});
    }
}

// Returning true keeps the event from the slider, so outside a custom mode presses, moves and
// releases never reach it.
bool EqualizerSlider::eventFilter(QObject* watched, QEvent* event) {
    // In a custom mode the slider handles its own gestures; otherwise its taps are this widget's.
    if (watched != _slider || _custom) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to start a tap as well. A
    // press of another button clears _pressed and cancels the tap.
    case QEvent::MouseButtonDblClick:
        _pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        _pressedAt = scheduler().now();
        return true;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The event's position is relative to the slider, while onTapReleased tests it against
        // this widget's rectangle.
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
    // The limit is exclusive: a release after 499 ms is a tap, one after 500 ms is a long press.
    // Sliding off the widget before letting go cancels it too.
    const bool tap = _pressed && rect().contains(pos) && scheduler().now() - _pressedAt < longPress;
    _pressed = false;
    if (!tap) return;
    // The mode is read afresh because it may have changed between press and release, and _custom
    // only tells what the last refresh saw.
    const CorvaneModelPtr record = vm().state();
    if (!record || !record->soundMode || isCustomId(record->soundMode->value)) return;
    // The context is held by a QPointer that turns null when the page is destroyed; the slider
    // then stands in for it.
    showNotCustomModeSnackBar(_services, _parentContext ? _parentContext.data() : this,
                              SoundModeUtils::getCurrentSoundModeName(*record));
}

// The returned section has no parent, so the caller must put it in a layout or give it one. The
// stack owns the sliders; the pointers added to the list are valid only as long as the section
// lives.
QWidget* buildEqualizerSection(const ControlContext& services, const EqualizerSectionLayout& sizes,
                               QWidget* parentContext, std::vector<EqualizerSlider*>& sliders) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("EqualizerSection"));
    section->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sizes.titleGap);
    if (!sizes.title.isEmpty()) {
        auto* title = new QLabel(sizes.title);
        title->setObjectName(QStringLiteral("equalizerSectionTitle"));
        title->setTextFormat(Qt::PlainText);
        MyTextStyles::displayMedium().applyTo(title);
        // The section starts where the image does (shiftLeft before the sliders' origin).
        title->setContentsMargins(sizes.titleLeft + px(sizes.imageShiftLeft), 0, 0, 0);
        column->addWidget(title);
    }
    // The stack: the image behind, the sliders over it. Its width is the slider row's, at least the image's.
    const int bands = sizes.lastBand - sizes.firstBand + 1;
    // lastBand is inclusive, so 0 to 11 gives 12 bands. With a leading gap of 10 and sliders 30
    // thick the row is 370 wide; a shift of 8 makes 378, and an image 400 wide would still set the
    // stack's width.
    const int rowWidth = px(sizes.leadingGap + bands * sizes.sliderThickness);
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("equalizerStack"));
    const int shift = px(sizes.imageShiftLeft);
    const int stackWidth = std::max(rowWidth + shift, px(sizes.imageWidth));
    stack->setFixedSize(stackWidth, std::max(px(sizes.imageHeight), px(sizes.topMargin + sizes.sliderLength)));
    // Created before the sliders, since later siblings are stacked on top of earlier ones.
    QWidget* image = sizes.image.image(sizes.imageWidth, sizes.imageHeight, std::nullopt, sizes.imageFit,
                                      Qt::AlignCenter, stack);
    image->setObjectName(QStringLiteral("equalizerBackground"));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(0, 0, px(sizes.imageWidth), px(sizes.imageHeight));
    for (int b = sizes.firstBand; b <= sizes.lastBand; ++b) {
        auto* s = new EqualizerSlider(services, b, sizes.combined, sizes.sliderLength, sizes.sliderThickness,
                                      sizes.theme, parentContext, stack);
        // The offset is rounded from the exact sum, not added up from rounded widths, so the error
        // does not grow along the row: at a thickness of 30.4 the fourth slider sits 91 from the
        // first, not 90.
        s->move(shift + px(sizes.leadingGap + (b - sizes.firstBand) * sizes.sliderThickness), px(sizes.topMargin));
        sliders.push_back(s);
    }
    column->addWidget(stack, 0, Qt::AlignLeft);
    return section;
}

QWidget* buildEqualizerSections(const ControlContext& services, EqualizerSectionLayout base, bool combined,
                                const std::function<double(double)>& length, double separateTopMargin, int gap,
                                QWidget* parentContext, std::vector<EqualizerSlider*>& sliders) {
    const AppLocalizations& t = AppLocalizations::of();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One working copy serves both arrangements, so whatever is not overwritten below keeps the
    // value from base.
    EqualizerSectionLayout section = std::move(base);
    section.combined = combined;
    if (combined) {
        section.title = t.eqFrontRear();
        section.image = AssetGenImage("images/013_007_equalizer_background_area.png");
        section.imageHeight = length(348);
        section.sliderLength = length(320);
        column->addWidget(buildEqualizerSection(services, section, parentContext, sliders));
        return content;
    }
    section.image = AssetGenImage("images/026_015_equalizer_background_area_front.png");
    section.imageHeight = length(160);
    section.sliderLength = length(130);
    section.topMargin = separateTopMargin;
    section.title = t.eqFront();
    column->addWidget(buildEqualizerSection(services, section, parentContext, sliders));
    column->addSpacing(gap);
    // The image, heights and top margin set for the front carry over; only the title and the band
    // range change. The front uses the range from base, so base should leave it at 0 to 11.
    section.title = t.eqRear();
    section.firstBand = 12;
    section.lastBand = 23;
    column->addWidget(buildEqualizerSection(services, section, parentContext, sliders));
    return content;
}
