#include "view/shared/sound_mode_button_row.h"

#include <QHBoxLayout>

#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "model/sound_mode.h"
#include "view/common/my_tooltip.h"
#include "view/shared/custom_registration.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/util/size_extension.h"

SoundModeButtonRow::SoundModeButtonRow(QorControlViewModel& vm, QMargins margins, int spacing,
                                       std::function<void()> onCustom, QWidget* parent)
    : QWidget(parent), _vm(vm), _margins(margins), _spacing(spacing), _onCustom(std::move(onCustom)) {
    setObjectName(QStringLiteral("soundModeButtonRow"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // On the next turn after a rescale: never inside the teardown of the window (a layout pin let go there
    // tells of a change too).
    SizeExtension::onRescaleRebuild(this, [this] { rebuild(); });
}

QString SoundModeButtonRow::keyFor(const CorvaneModelPtr& record) {
    const CorvaneModel empty;
    const CorvaneModel& r = record ? *record : empty;
    const AppLocalizations& t = AppLocalizations::of();
    return QStringLiteral("%1\n%2\n%3")
        .arg(int(DeviceFeatureConfig::isFeatureSupported(r, DeviceFeatureKind::duskmireTheme)))
        .arg(t.soundModeCustomRegistration(), t.soundModeNextButtonTooltip());
}

QString SoundModeButtonRow::hintFor(const CorvaneModelPtr& record) {
    const CorvaneModel empty;
    return AppLocalizations::of().soundModeCustomRegistrationHint(
        SoundModeUtils::getCurrentSoundModeName(record ? *record : empty));
}

void SoundModeButtonRow::setRecord(const CorvaneModelPtr& record) {
    _record = record;
    // The same buttons for this record: they stay (the next-mode press goes from the new record, the hint
    // names the new current mode). A device that changes its mode a thousand times a second makes no widget.
    const QString key = keyFor(record);
    if (_buttons && _nextButton && _customTip && key == _key) {
        _nextButton->setModel(record);
        const QString hint = hintFor(record);
        if (_customTip->message() != hint) _customTip->setMessage(hint);
        return;
    }
    _key = key;
    rebuild();
}

void SoundModeButtonRow::rebuild() {
    _key = keyFor(_record);
    if (_buttons) {
        _buttons->hide();
        _buttons->deleteLater();
    }
    const CorvaneModel empty;
    const CorvaneModel& r = _record ? *_record : empty;
    auto* buttons = new QWidget;
    auto* l = new QHBoxLayout(buttons);
    l->setContentsMargins(_margins);
    l->setSpacing(_spacing);
    QWidget* custom = nullptr;
    auto* tip = makeCustomRegistrationButton(r, _onCustom, &custom);
    l->addWidget(tip, 1);
    auto* next = new SoundModeButtonWidget(_vm, _record);
    l->addWidget(next);
    _buttons = buttons;
    _customButton = custom;
    _customTip = tip;
    _nextButton = next;
    layout()->addWidget(buttons);
}

// Here, where the pointed-to classes are complete (a QPointer converts through their QObject base).
MyTooltip* SoundModeButtonRow::customRegistrationTooltip() const { return _customTip; }
SoundModeButtonWidget* SoundModeButtonRow::nextModeButton() const { return _nextButton; }
