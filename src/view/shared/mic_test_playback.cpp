/*
 * Starts playback once the record names the wanted selector. If it already does, playback begins
 * at once. Otherwise the user is asked, the change is sent, and the record is read again at
 * one-second intervals until it shows the target. Both ways end in startPlayback followed by the
 * notice check.
 */
#include "view/shared/mic_test_playback.h"

#include <QPointer>
#include <QWidget>

#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "model/product_identity.h"
#include "platform/scheduler.h"
#include "services/message_bar_host.h"
#include "services/mic_test/mic_test_service.h"
#include "view/common/message_bar_host_widget.h"
#include "view/shared/mic_test_dialogs.h"
#include "view/util/my_consumer_state.h"
#include "view_model/qor_control_view_model.h"

QString MicTestPlayback::modelName(const CorvaneModel& record) {
    return productIdentity(record.model, record.region).modelNumber.toString();
}

QString MicTestPlayback::selectorName(Selector target) {
    return target == Selector::usb ? QStringLiteral("USB") : QStringLiteral("Bluetooth");
}

void MicTestPlayback::_showPlaybackNoticeIfNeeded(QWidget* context, const CorvaneModel& record,
                                                  QorControlViewModel& vm) {
    // Both conditions must hold; any other pairing leaves the present message bar untouched.
    if (record.selector != Selector::usb || record.currentChatSelector != ChatSelector::bluetooth) return;
    MessageBarHost* host = vm.homeContext();
    if (!host && context) host = MessageBarHostWidget::of(context);
    if (!host) return;
    host->hideCurrentMessageBar();
    MessageBar bar;
    bar.text = AppLocalizations::of().micTestPlaybackNotice(modelName(record));
    bar.durationS = 5;
    host->showMessageBar(bar);
}

void MicTestPlayback::ensureTargetSelectorAndPlay(const MicTestServices& services, QWidget* context, Selector target) {
    QorControlViewModel& vm = services.vm;
    const CorvaneModelPtr record = vm.state();
    if (!record) return;
    if (record->selector == target) {
        services.micTest.startPlayback();
        _showPlaybackNoticeIfNeeded(context, *record, vm);
        return;
    }
    QPointer<QWidget> page = context;
    // The dialog gets a plain pointer to the view-model's holder, so the view-model must outlive
    // it.
    StateHolder<CorvaneModelPtr>* source = &vm.holder();
    const QString name = selectorName(target);
    showControlDialog(
        context,
        [services, name, source] {
            return new MicTestSelectorChangeDialog({services.vm, services.state}, name, source);
        },
        [services, page, target](const QVariant& result) {
            // Compared with true, so a refusal and a dialog closed without an answer both end
            // here, with the selector unchanged.
            if (SoundModeConfirmDialog::answerFrom(result) != true) return;
            // The change is sent even if the page has gone meanwhile; only the playback that
            // follows needs the page.
            services.vm.actions().setSelector(target);
            if (page) _playbackOnTargetSelector(services, page, target, 0);
        });
}

// Each call plans one check and, if that fails, the check calls it again with the next number.
// Counters 0 to 10 give checks after about 1, 2 and up to 11 seconds; the call with 11 returns
// without a message or playback.
void MicTestPlayback::_playbackOnTargetSelector(const MicTestServices& services, QWidget* context, Selector target,
                                                int counter) {
    if (counter > maxCounter || !context) return;
    QPointer<QWidget> page = context;
    // Tied to the page: a check due after it has gone does not run.
    scheduler().singleShot(Millis(1000), context, [services, page, target, counter] {
        if (!page) return;
        // Read afresh at each check, since the record from the time of the press still names the
        // old selector.
        const CorvaneModelPtr record = services.vm.state();
        if (record && record->selector == target) {
            services.micTest.startPlayback();
            _showPlaybackNoticeIfNeeded(page, *record, services.vm);
        } else {
            _playbackOnTargetSelector(services, page, target, counter + 1);
        }
    });
}

bool isRightsLineShown(const CorvaneModel& record) {
    return MyConsumerState::isReady(record) &&
           DeviceFeatureConfig::isFeatureSupported(record, DeviceFeatureKind::lumenfallTheme);
}
