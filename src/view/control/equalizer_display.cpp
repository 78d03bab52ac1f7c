#include "view/control/equalizer_display.h"

#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/app_theme.h"
#include "view/control/equalizer_section.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

EqualizerDisplay::EqualizerDisplay(QWidget* parentContext, QorControlViewModel* viewModel, QWidget* parent)
    : QWidget(parent), _parentContext(parentContext), _viewModel(viewModel) {
    setObjectName(QStringLiteral("EqualizerDisplay"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    vm().holder().watch(this, [this](const CorvaneModelPtr& r) { sync(r); });
    myColorPrimaryProvider().watch(this, [this](const QColor&) {
        if (_built) rebuild(_combined);
    });
    sync(vm().state());
}

QorControlViewModel& EqualizerDisplay::vm() const { return _viewModel ? *_viewModel : qorControlViewModelProvider(); }

EqualizerSlider* EqualizerDisplay::slider(int band) const {
    for (auto* s : _sliders)
        if (s->band() == band) return s;
    return nullptr;
}

void EqualizerDisplay::sync(const CorvaneModelPtr& record) {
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
        _content->hide();
        _content->deleteLater();
    }
    _sliders.clear();
    const AppLocalizations& t = AppLocalizations::of();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto w = [](double v) { return SizeExtension::wMax(v); };
    EqualizerSectionSpec spec;
    spec.imageWidth = w(590);
    spec.imageShiftLeft = w(15);
    spec.leadingGap = w(30);
    spec.sliderThickness = w(46);
    spec.theme = tabletEqSliderThemeData(myColorPrimary());
    if (combined) {
        spec.title = t.eqFrontRear();
        spec.combined = true;
        spec.image = AssetGenImage("images/013_007_equalizer_background_area.png");
        spec.imageHeight = w(348);
        spec.sliderLength = w(320);
        spec.topMargin = w(8);
        column->addWidget(buildEqualizerSection(spec, _parentContext, _viewModel, _sliders));
        _sectionCount = 1;
    } else {
        spec.combined = false;
        spec.image = AssetGenImage("images/026_015_equalizer_background_area_front.png");
        spec.imageHeight = w(160);
        spec.sliderLength = w(130);
        spec.topMargin = w(9);
        spec.title = t.eqFront();
        column->addWidget(buildEqualizerSection(spec, _parentContext, _viewModel, _sliders));
        column->addSpacing(int(std::lround(w(8))));
        spec.title = t.eqRear();
        spec.firstBand = 12;
        spec.lastBand = 23;
        column->addWidget(buildEqualizerSection(spec, _parentContext, _viewModel, _sliders));
        _sectionCount = 2;
    }
    _content = content;
    layout()->addWidget(content);
}
