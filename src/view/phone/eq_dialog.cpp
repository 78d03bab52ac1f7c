/*
 * Builds the phone's enlarged equaliser as an upright layer and shows it through a view that turns
 * it. New records arrive in sync(), which updates the name and switch, then either refreshes the
 * sliders in place or rebuilds the sections when the combined or split arrangement changes. A new
 * scale, language or primary colour also rebuilds the sections, but only once sync() has made the
 * first set. The switch does not change the arrangement itself: flip() passes the wish to
 * HomeLogic, and the record that follows decides.
 */
#include "view/phone/eq_dialog.h"

#include <cmath>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "model/sound_mode.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/navigation/keyboard_focus.h"
#include "view/common/my_switch.h"
#include "view/common/quarter_turn_view.h"
#include "view/common/tap_button.h"
#include "view/dialogs/my_dialog.h"
#include "view/navigation/navigator.h"
#include "view/shared/equalizer_section.h"
#include "view/shared/home_logic.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {

constexpr AssetGenImage returnImage("images/611_eq_return.png");

// Only rounds; callers scale first, with w() or wMax().
int px(double v) { return int(std::lround(v)); }
// Design lengths scaled to the window, without the clamp of wMax.
double w(double v) { return SizeExtension::scaled(v); }

// A picture that runs its callback when clicked (or on Space, Return).
class TapImage : public TapButton {
public:
    // Draws nothing itself: the picture is a child widget laid out inside it. An empty callback is
    // allowed and makes the click do nothing.
    TapImage(std::function<void()> onTap, QWidget* parent = nullptr) : TapButton(parent), _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (_onTap) _onTap();
        });
    }

private:
    std::function<void()> _onTap;
};

}  // namespace

EqDialog::EqDialog(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parent)
    : QWidget(parent), MyConsumerState(services, this), _primaryColor(primaryColor) {
    setObjectName(QStringLiteral("EqDialog"));
    // Lets what lies behind show at the corners outside the rounded background.
    setAttribute(Qt::WA_TranslucentBackground);

    // The upright layer: the equaliser part, a gap of 10, the strip. Shown turned, its left-to-right order
    // runs down the screen.
    _layer = new QWidget;
    _layer->setObjectName(QStringLiteral("eqDialogLayer"));
    auto* row = new QHBoxLayout(_layer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The mode's name over the sections, right-aligned in a box w 380 wide from w 200.
    auto* eqPart = new QWidget;
    eqPart->setObjectName(QStringLiteral("eqDialogEqualizer"));
    auto* grid = new QGridLayout(eqPart);
    grid->setContentsMargins(0, 0, 0, 0);
    _sectionBox = new QWidget;
    auto* sectionColumn = new QVBoxLayout(_sectionBox);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(0);
    grid->addWidget(_sectionBox, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* nameRow = new QWidget;
    // The name row shares grid cell (0, 0) with the sections and lies above them, so it must let
    // presses through to the sliders it covers.
    nameRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* nl = new QHBoxLayout(nameRow);
    // The left margin plus the label's width puts the name's right edge at 580 design units. The
    // rescale handler below repeats these numbers, so change both.
    nl->setContentsMargins(px(w(200)), 0, 0, 0);
    _name = new QLabel;
    _name->setObjectName(QStringLiteral("eqDialogModeName"));
    _name->setTextFormat(Qt::PlainText);
    _name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _name->setFixedWidth(px(w(380)));
    MyTextStyles::displayMedium().applyTo(_name);
    nl->addWidget(_name);
    grid->addWidget(nameRow, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(eqPart, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    // The strip: a gap of 12, the return image, the switch, free space, the next-mode button, a gap of 10.
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("eqDialogStrip"));
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(0);
    sl->addSpacing(12);
    const double side = SizeExtension::wMax(44);
    auto* ret = new TapImage([this] { closeDialog(); });
    ret->setObjectName(QStringLiteral("eqDialogReturn"));
    KeyboardFocus::setAnswersEscape(ret);
    ret->setFixedSize(px(side), px(side));
    auto* rl = new QHBoxLayout(ret);
    rl->setContentsMargins(0, 0, 0, 0);
    QWidget* img = returnImage.image(side, side);
    // Leaves the press to the button around it.
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    rl->addWidget(img);
    _return = ret;
    sl->addWidget(ret, 0, Qt::AlignVCenter);
    // Read once and used for both the switch and the first sync(), so the two start from the same
    // record. Without a record the switch starts on.
    const CorvaneModelPtr record = vm().state();
    _switch = new MySwitch(record ? record->displayBothFrontRearEq : true, [this](bool v) { flip(v); });
    _switch->setObjectName(QStringLiteral("eqDialogSwitch"));
    sl->addWidget(_switch, 0, Qt::AlignVCenter);
    sl->addStretch(1);
    // A fixed place in the strip for a button that is replaced often; the new one lands between
    // the free space and the end gap without the strip being laid out by hand.
    _nextSlot = new QWidget;
    auto* ns = new QHBoxLayout(_nextSlot);
    ns->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(_nextSlot, 0, Qt::AlignVCenter);
    sl->addSpacing(10);
    row->addWidget(strip, 1, Qt::AlignVCenter);

    // The name's box and the return image in the scale of the window; the sections are built again in it.
    SizeExtension::onRescale(this, [this, nl, ret, img] {
        nl->setContentsMargins(px(w(200)), 0, 0, 0);
        _name->setFixedWidth(px(w(380)));
        MyTextStyles::displayMedium().applyTo(_name);
        const double side = SizeExtension::wMax(44);
        ret->setFixedSize(px(side), px(side));
        // The cast is unchecked and holds only while img is the widget that returnImage.image()
        // made.
        static_cast<AssetImageWidget*>(img)->setBox(side, side);
    });
    SizeExtension::onRescaleRebuild(this, [this] {
        // Before the first sync() the arrangement is just the member's default, so building here
        // would ignore the record.
        if (_built) rebuildSections(_combined);
    });

    _view = new QuarterTurnView(_layer);
    _view->setAccessibleName(AppLocalizations::of().eqEqualizer());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(_view);

    vm().holder().watch(this, [this](const CorvaneModelPtr& r) { sync(r); });
    _services.state.locale.watch(this, [this](const QString&) {
        _return->setAccessibleName(AppLocalizations::of().eqDialogReturn());
        _view->setAccessibleName(AppLocalizations::of().eqEqualizer());
        _switch->setAccessibleName(AppLocalizations::of().soundModeShowFrontRearTogether());
        // The sections are built anew for the new language, keeping the current arrangement.
        if (_built) rebuildSections(_combined);
    });
    // The new colour is only a trigger; rebuildSections() reads the colour to use from look().
    _primaryColor.watch(this, [this](const QColor&) {
        if (_built) rebuildSections(_combined);
    });
    _return->setAccessibleName(AppLocalizations::of().eqDialogReturn());
    _switch->setAccessibleName(AppLocalizations::of().soundModeShowFrontRearTogether());
    // Makes the first sections and the next-mode button, so it has to follow the creation of their
    // two containers, whose layouts are used without a null check.
    sync(record);
    onConnectionStateUpdated(vm().holder());
}

QorControlViewModel& EqDialog::vm() const { return _services.vm; }

// Null when no current slider has that band. Don't keep the result: a rebuild replaces the
// sliders.
EqualizerSlider* EqDialog::slider(int band) const {
    for (auto* s : _sliders)
        if (s->band() == band) return s;
    return nullptr;
}

void EqDialog::sync(const CorvaneModelPtr& record) {
    // With no record, the name and the arrangement come from a default model, while the next-mode
    // button is handed the null record itself.
    const CorvaneModel empty;
    const CorvaneModel& r = record ? *record : empty;
    _name->setText(SoundModeUtils::getCurrentSoundModeName(r));
    _switch->setValue(r.displayBothFrontRearEq);
    // Unlike the control page's card, the arrangement changes at once.
    if (!_built || r.displayBothFrontRearEq != _combined) {
        // No refresh is needed on this path, as rebuildSections() fills its new sliders itself.
        rebuildSections(r.displayBothFrontRearEq);
    } else if (record) {
        for (auto* s : _sliders) s->refresh(*record);
    }
    rebuildNextButton(record);
}

void EqDialog::rebuildSections(bool combined) {
    _combined = combined;
    _built = true;
    if (_sections) {
        // Hiding takes the old sections out of the layout at once, so they never share the box
        // with the new ones. Deletion waits for the event loop, since the call may come from an
        // event of a widget inside them.
        _sections->hide();
        _sections->deleteLater();
    }
    // These are plain pointers into the old sections and would dangle after the deletion; the
    // build call below fills the list again.
    _sliders.clear();
    EqualizerSectionLayout section;
    section.titleLeft = 20;
    section.imageWidth = w(590);
    section.leadingGap = w(45);
    section.topMargin = w(8);
    section.sliderThickness = w(46);
    // The colour is fixed into the theme here, which is why a new primary colour calls for a
    // rebuild.
    section.theme = tabletEqSliderThemeData(look().myColorPrimary());
    QWidget* content = buildEqualizerSections(_services, section, combined, w, w(8), 8, this, _sliders);
    _sectionCount = combined ? 1 : 2;
    // New sliders get their values from the view-model's present record; without one they stay as
    // built.
    if (const CorvaneModelPtr record = vm().state())
        for (auto* s : _sliders) s->refresh(*record);
    _sections = content;
    _sectionBox->layout()->addWidget(content);
}

void EqDialog::rebuildNextButton(const CorvaneModelPtr& record) {
    // Runs on every record, even when the mode is the same. Deferred deletion matters if the
    // record arrives while the old button is still handling its click.
    if (_nextButton) {
        _nextButton->hide();
        _nextButton->deleteLater();
    }
    _nextButton = new SoundModeButtonWidget(_services.vm, record);
    _nextSlot->layout()->addWidget(_nextButton);
}

void EqDialog::flip(bool value) {
    // The switch keeps its old position while the question is open; the record decides afterwards.
    QPointer<EqDialog> self(this);
    QorControlViewModel& viewModel = vm();
    // The callback may run after the dialog has gone, so it tests self before touching the switch,
    // and it reads the record only then. If the record still says combined after a wish for split,
    // the switch is set to on. The view-model is held by reference and must outlive the question.
    HomeLogic::handleEqDisplayToggle(this, value, _services, {}, true, [self, &viewModel] {
        if (self && viewModel.state()) self->_switch->setValue(viewModel.state()->displayBothFrontRearEq);
    });
}

void EqDialog::closeDialog() { MyDialog::close(this); }

QSize EqDialog::sizeHint() const {
    // Takes 8 from each side: a parent of 414 by 896 gives 398 by 880, the same as the fallback
    // below.
    if (const QWidget* p = parentWidget(); p && !p->size().isEmpty())
        return p->size().shrunkBy(QMargins(edgeGap, edgeGap, edgeGap, edgeGap));
    return QSize(398, 880);
}

void EqDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(background));
    // Painted behind the turned view, over the whole dialog.
    p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void showEqDialog(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* context) {
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    // Without a navigator the call does nothing.
    if (!nav) return;
    // The builder keeps the colour holder's address, not a copy, so the holder must live as long
    // as the dialog, which watches it.
    nav->showDialog([services, colour = &primaryColor] { return new EqDialog(services, *colour); }, {}, false);
}

// Here, where the button's class is complete (a QPointer converts through its QObject base).
SoundModeButtonWidget* EqDialog::nextModeButton() const { return _nextButton; }
