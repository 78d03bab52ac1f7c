#include "view/phone/phone_control_mic_test_card.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "services/mic_test/mic_test_service.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_tooltip.h"
#include "view/shared/control_card.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_widgets.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
int px(double v) { return int(std::lround(v)); }
}

double PhoneMicTestCard::heightFor(bool isTablet) { return SizeExtension::wMax(isTablet ? 80 : 72); }

PhoneMicTestCard::PhoneMicTestCard(QWidget* page, MicTestService* service, QWidget* parent)
    : QWidget(parent), _page(page ? page : this), _service(service) {
    setObjectName(QStringLiteral("PhoneMicTestCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(px(heightFor(BuildContextExtension::isTablet())));
    SizeExtension::onRescale(this, [this] { setFixedHeight(px(heightFor(BuildContextExtension::isTablet()))); });
    const AppLocalizations& t = AppLocalizations::of();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ControlCard::innerMargin, 8, ControlCard::innerMargin, 8);
    row->setSpacing(0);

    auto* left = new QWidget;
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    _title = new QLabel(t.micTestTitle());
    _title->setTextFormat(Qt::PlainText);
    MyTextStyles::displayMedium().applyTo(_title);
    titleRow->addWidget(_title);
    _info = new MyTooltipInfoIcon(t.micTestInfo());
    titleRow->addWidget(_info);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addStretch(1);
    _progress = static_cast<MicTestProgressIndicator*>(
        MicTestWidgets::progressIndicator(0, MyTextStyles::baseTextStyle()));
    column->addWidget(_progress);
    row->addWidget(left, 1);
    row->addSpacing(10);
    _buttonHolder = new QWidget;
    auto* bh = new QHBoxLayout(_buttonHolder);
    bh->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_buttonHolder, 0, Qt::AlignVCenter);

    localeProvider().watch(this, [this](const QString&) {
        _title->setText(AppLocalizations::of().micTestTitle());
        _info->setMessage(AppLocalizations::of().micTestInfo());
    });
    this->service().state().watch(this, [this](const MicTestState&) { sync(); });
    qorControlViewModelProvider().holder().watch(this, [this](const CorvaneModelPtr&) { sync(); });
    sync();
}

MicTestService& PhoneMicTestCard::service() const { return _service ? *_service : micTestServiceProvider(); }

void PhoneMicTestCard::sync() {
    const MicTestState state = service().value();
    _progress->setMilliseconds(state.progressMiliseconds);
    const CorvaneModelPtr record = qorControlViewModelProvider().state();
    const CorvaneModel empty;
    const CorvaneModel& r = record ? *record : empty;
    const bool duskmire = DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::duskmireTheme);
    const auto key = std::make_pair(state.stage, duskmire);
    if (_builtFor == key) return;
    _builtFor = key;
    if (_buttons) {
        _buttons->hide();
        _buttons->deleteLater();
    }
    auto* buttons = new QWidget;
    auto* l = new QHBoxLayout(buttons);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    QPointer<QWidget> page = _page;
    MicTestService* svc = _service;
    std::function<void()> onRecord, onPlayStop;
    // Both handlers act for the page; once it is gone they do nothing.
    if (MicTestHandlers::recordEnabled(state.stage))
        onRecord = [page, svc] {
            if (page) MicTestHandlers::onRecordPressed(page, nullptr, svc);
        };
    if (MicTestHandlers::playStopEnabled(state.stage))
        onPlayStop = [page, svc] {
            if (page) MicTestHandlers::onPlayStopPressed(page, nullptr, svc);
        };
    _record = MicTestWidgets::micTestButton(MicTestButtonType::record, state.stage, onRecord, r);
    _playStop = MicTestWidgets::micTestButton(MicTestButtonType::playStop, state.stage, onPlayStop, r);
    _record->setObjectName(QStringLiteral("micTestRecordButton"));
    _playStop->setObjectName(QStringLiteral("micTestPlayStopButton"));
    l->addWidget(_record);
    l->addWidget(_playStop);
    _buttons = buttons;
    _buttonHolder->layout()->addWidget(buttons);
}

void PhoneMicTestCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look().myColorCardBackground());
    p.drawRoundedRect(QRectF(rect()), ControlCard::cornerRadius, ControlCard::cornerRadius);
}
