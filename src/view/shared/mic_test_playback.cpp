#include "view/shared/mic_test_playback.h"

#include <QPointer>
#include <QWidget>

#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "platform/scheduler.h"
#include "services/message_bar_host.h"
#include "services/mic_test/mic_test_service.h"
#include "view/common/message_bar_host_widget.h"
#include "view/shared/mic_test_dialogs.h"
#include "view/util/my_consumer_state.h"
#include "view_model/qor_control_view_model.h"

namespace {
QorControlViewModel& vmOr(QorControlViewModel* vm) { return vm ? *vm : qorControlViewModelProvider(); }
MicTestService& serviceOr(MicTestService* s) { return s ? *s : micTestServiceProvider(); }
}  // namespace

QString MicTestPlayback::modelName(const CorvaneModel& record) {
    switch (record.model) {
    case Model::tkvrm20: return QStringLiteral("TK-VRM20");
    case Model::tkvrm40: return QStringLiteral("TK-VRM40");
    case Model::tkvrm20x:
        if (record.region == Region::lumenfall) return QStringLiteral("TK-VRM20X-LM");
        if (record.region == Region::duskmire) return QStringLiteral("TK-VRM20X-DK");
        return QStringLiteral("TK-VRM20X");
    }
    return QStringLiteral("TK-VRM20X");
}

QString MicTestPlayback::selectorName(Selector target) {
    return target == Selector::usb ? QStringLiteral("USB") : QStringLiteral("Bluetooth");
}

void MicTestPlayback::_showPlaybackNoticeIfNeeded(QWidget* context, const CorvaneModel& record,
                                                  QorControlViewModel* viewModel) {
    if (record.selector != Selector::usb || record.currentChatSelector != ChatSelector::bluetooth) return;
    QorControlViewModel& vm = vmOr(viewModel);
    MessageBarHost* host = vm.homeContext();
    if (!host && context) host = MessageBarHostWidget::of(context);
    if (!host) return;
    host->hideCurrentMessageBar();
    MessageBar bar;
    bar.text = AppLocalizations::of().micTestPlaybackNotice(modelName(record));
    bar.durationS = 5;
    host->showMessageBar(bar);
}

void MicTestPlayback::ensureTargetSelectorAndPlay(QWidget* context, Selector target, QorControlViewModel* viewModel,
                                                  MicTestService* service) {
    QorControlViewModel& vm = vmOr(viewModel);
    const CorvaneModelPtr record = vm.state();
    if (!record) return;
    if (record->selector == target) {
        serviceOr(service).startPlayback();
        _showPlaybackNoticeIfNeeded(context, *record, viewModel);
        return;
    }
    QPointer<QWidget> page = context;
    StateHolder<CorvaneModelPtr>* source = &vm.holder();
    const QString name = selectorName(target);
    showControlDialog(context, [name, source] { return new MicTestSelectorChangeDialog(name, source); },
                      [page, target, viewModel, service](const QVariant& result) {
                          if (SoundModeConfirmDialog::answerFrom(result) != true) return;
                          vmOr(viewModel).actions().setSelector(target);
                          if (page) _playbackOnTargetSelector(page, target, 0, viewModel, service);
                      });
}

void MicTestPlayback::_playbackOnTargetSelector(QWidget* context, Selector target, int counter,
                                                QorControlViewModel* viewModel, MicTestService* service) {
    if (counter > maxCounter || !context) return;
    QPointer<QWidget> page = context;
    // Tied to the page: a check due after it has gone does not run.
    scheduler().singleShot(Millis(1000), context, [page, target, counter, viewModel, service] {
        if (!page) return;
        const CorvaneModelPtr record = vmOr(viewModel).state();
        if (record && record->selector == target) {
            serviceOr(service).startPlayback();
            _showPlaybackNoticeIfNeeded(page, *record, viewModel);
        } else {
            _playbackOnTargetSelector(page, target, counter + 1, viewModel, service);
        }
    });
}

bool isRightsLineShown(const CorvaneModel& record) {
    return MyConsumerState::isReady(record) &&
           DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::lumenfallTheme);
}
