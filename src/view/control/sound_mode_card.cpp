/*
 * Assembles the sound-mode card and keeps its parts in step with the device record, the language
 * and the window scale. The constructor builds the title row, the list with its buttons, the
 * divider and the equaliser, then registers one follower for each of those three sources. Record
 * changes go through sync to the switch and the buttons, while the list and the equaliser get the
 * view model or services themselves. A flip of the switch goes out to HomeLogic, along with the
 * completion the title row needs to settle its position.
 */
#include "view/control/sound_mode_card.h"

#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_tooltip.h"
#include "view/control/equalizer_display.h"
#include "view/control/sound_mode_card_title_row.h"
#include "view/shared/custom_registration.h"
#include "view/shared/home_logic.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/shared/sound_mode_reorderable_list.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
int px(double v) { return int(std::lround(v)); }
}

// Without a parentContext the card itself serves as the place for dialogs. The pointer is guarded,
// so it turns null if that widget is destroyed first.
SoundModeCard::SoundModeCard(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parentContext,
                             QWidget* parent)
    : QWidget(parent), _parentContext(parentContext ? parentContext : this), _services(services) {
    setObjectName(QStringLiteral("SoundModeCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    const AppLocalizations& t = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);

    // The record may be null here; the switch then starts on.
    const CorvaneModelPtr record = vm().state();
    _titleRow = new SoundModeCardTitleRow(
        t.soundModeTitle(), t.soundModeShowFrontRearTogether(), record ? record->displayBothFrontRearEq : true,
        [this](bool value, std::function<void()> done) {
            HomeLogic::handleEqDisplayToggle(_parentContext, value, _services, {}, false, std::move(done));
        });
    column->addWidget(_titleRow);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row);

    auto* left = new QWidget;
    // Both columns ignore their width hints, so the stretches 1 and 2 alone divide the row. At 969
    // px, less the 1 px divider, that is about 323 and 646.
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 20);
    leftColumn->setSpacing(0);
    _list = new SoundModeReorderableList(_services.vm, primaryColor, _parentContext, 10, 20);
    leftColumn->addWidget(_list);
    _buttons = new SoundModeButtonRow(_services.vm, QMargins(16, 0, 8, 0), 8, [this] { openCustomRegistration(); });
    leftColumn->addWidget(_buttons);
    leftColumn->addStretch(1);
    row->addWidget(left, 1, Qt::AlignTop);

    _divider = new QWidget;
    _divider->setObjectName(QStringLiteral("soundModeDivider"));
    _divider->setFixedSize(1, px(SizeExtension::wMax(350)));
    _divider->setAutoFillBackground(true);
    QPalette pal = _divider->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFF707070));
    _divider->setPalette(pal);
    row->addWidget(_divider, 0, Qt::AlignTop);

    auto* right = new QWidget;
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 20);
    _eq = new EqualizerDisplay(_services, primaryColor, _parentContext);
    rightColumn->addWidget(_eq, 0, Qt::AlignTop);
    row->addWidget(right, 2, Qt::AlignTop);

    // Changes that touch only levels are skipped, as neither the switch nor the buttons need them.
    new RecordFollower(this, vm().holder(), [this](const CorvaneModel&, const RecordChanges& c) {
        if (!c.onlyLevels()) sync(vm().state());
    });
    // The strings are fetched again inside the callback, because the ones read at construction
    // belong to the earlier language.
    _services.state.locale.watch(this, [this](const QString&) {
        const AppLocalizations& tr = AppLocalizations::of();
        _titleRow->setTexts(tr.soundModeTitle(), tr.soundModeShowFrontRearTogether());
        _list->retext();
        _eq->retext();
        _buttons->rebuild();
    });
    connect(&sizeScaling(), &SizeScaling::changed, this, [this] { restyle(); });
    // Comes last because sync uses the title row and the buttons, which must exist by then.
    sync(record);
}

QorControlViewModel& SoundModeCard::vm() const { return _services.vm; }

// With a null record the switch keeps its last position, but the buttons are still told that there
// is none.
void SoundModeCard::sync(const CorvaneModelPtr& record) {
    if (record) _titleRow->setValue(record->displayBothFrontRearEq);
    _buttons->setRecord(record);
}

// The divider's height is fixed in pixels and has to be computed again. updateGeometry makes the
// parent layout ask for sizeHint anew, as its width depends on the scale.
void SoundModeCard::restyle() {
    _titleRow->restyle();
    _divider->setFixedSize(1, px(SizeExtension::wMax(350)));
    _list->retext();
    updateGeometry();
}

void SoundModeCard::openCustomRegistration() {
    openCustomRegistrationDialog(_services, _parentContext);
}

// Only the width is prescribed; the height is what the card's layout asks for.
QSize SoundModeCard::sizeHint() const {
    return QSize(px(SizeExtension::wMax(969)), QWidget::sizeHint().height());
}

// Fills the whole card with the card colour and leaves the corners outside the 8 px radius
// unpainted. The colour is read at each paint, so a repaint is enough to show a new one.
void SoundModeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look().myColorCardBackground());
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}
