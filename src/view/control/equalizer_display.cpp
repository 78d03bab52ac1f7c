/*
 * Keeps the equaliser sections in step with the selected device's record. A change of combined
 * mode, colour, language or size rebuilds all sections, while other record changes only refresh
 * the existing sliders. Rebuilds caused by sizes are put off to the next turn and merged, so a
 * burst of resize events costs one rebuild.
 */
#include "view/control/equalizer_display.h"

#include <algorithm>
#include <cmath>

#include <QVBoxLayout>

#include "platform/scheduler.h"

#include "l10n/app_localizations.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/shared/equalizer_section.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

EqualizerDisplay::EqualizerDisplay(const ControlContext& services, StateHolder<QColor>& primaryColor,
                                   QWidget* parentContext, QWidget* parent)
    : QWidget(parent), _parentContext(parentContext), _services(services) {
    setObjectName(QStringLiteral("EqualizerDisplay"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The width hint is ignored, so the card decides the width and the sections shrink to it
    // through _fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    new RecordFollower(this, vm().holder(), [this](const CorvaneModel&, const RecordChanges& c) {
        // Changes that concern only levels are skipped, as nothing drawn here depends on them.
        if (!c.onlyLevels()) sync(vm().state());
    });
    primaryColor.watch(this, [this](const QColor&) {
        if (_built) rebuild(_combined);
    });
    sync(vm().state());
    // Heights and fonts follow the window: built again at once after a rescale, within the same turn's end.
    connect(&sizeScaling(), &SizeScaling::changed, this, [this] {
        if (!_built || _rescaleQueued) return;
        _rescaleQueued = true;
        QPointer<EqualizerDisplay> self(this);
        scheduler().nextTurn(this, [self] {
            if (!self) return;
            // Cleared before rebuilding, so a change that arrives from then on can queue another
            // turn.
            self->_rescaleQueued = false;
            // The scale has changed, so the natural width has too, and the fit is worked out again
            // even if the widget kept its width.
            const double natural = SizeExtension::wMax(15 + 30 + 12 * 46);
            self->_fit = std::clamp(self->width() / natural, 0.5, 1.0);
            self->rebuild(self->_combined);
        });
    });
}

QorControlViewModel& EqualizerDisplay::vm() const { return _services.vm; }

EqualizerSlider* EqualizerDisplay::slider(int band) const {
    for (auto* s : _sliders)
        if (s->band() == band) return s;
    return nullptr;
}

void EqualizerDisplay::resizeEvent(QResizeEvent*) {
    // The designed width: the image, or the slider row after its shift, whichever is wider.
    const double natural = SizeExtension::wMax(15 + 30 + 12 * 46);
    // At scale 1 the natural width is 15 + 30 + 552 = 597: a width of 480 gives about 0.80, 700 is
    // capped at 1, and anything under about 299 stays at 0.5.
    const double fit = std::clamp(width() / natural, 0.5, 1.0);
    // Differences under 0.01, about 6 pixels at scale 1, are not worth a rebuild.
    if (std::abs(fit - _fit) < 0.01 || _refitQueued) return;
    _refitQueued = true;
    QPointer<EqualizerDisplay> self(this);
    scheduler().nextTurn(this, [self] {
        if (!self) return;
        self->_refitQueued = false;
        const double natural = SizeExtension::wMax(15 + 30 + 12 * 46);
        self->_fit = std::clamp(self->width() / natural, 0.5, 1.0);
        self->rebuild(self->_combined);
    });
}

void EqualizerDisplay::sync(const CorvaneModelPtr& record) {
    // Without a record the combined section is shown.
    const bool combined = record ? record->displayBothFrontRearEq : true;
    if (!_built || combined != _combined) {
        rebuild(combined);
        return;
    }
    if (record)
        for (auto* s : _sliders) s->refresh(*record);
}

void EqualizerDisplay::rebuild(bool combined) {
    _combined = combined;
    _built = true;
    if (_content) {
        // Deletion waits for the event loop, so the old content is hidden at once to leave the
        // layout and the screen.
        _content->hide();
        _content->deleteLater();
    }
    // These raw pointers belong to the old content and would dangle once it is deleted; the
    // builder below fills the list again.
    _sliders.clear();
    auto w = [](double v) { return SizeExtension::wMax(v); };
    // Widths follow the room the card gives (its two thirds); heights keep their design lengths.
    auto across = [this, w](double v) { return w(v) * _fit; };
    EqualizerSectionLayout section;
    section.imageWidth = across(590);
    section.imageShiftLeft = across(15);
    section.leadingGap = across(30);
    section.sliderThickness = across(46);
    section.topMargin = w(8);
    section.theme = tabletEqSliderThemeData(look().myColorPrimary());
    QWidget* content = buildEqualizerSections(_services, section, combined, w, w(9), int(std::lround(w(8))),
                                              _parentContext, _sliders);
    _sectionCount = combined ? 1 : 2;
    _content = content;
    layout()->addWidget(content);
}
