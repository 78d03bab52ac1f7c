/*
 * Weighs the record, the notice setting, the run's flag and the navigator together, then opens the
 * advice dialog or goes straight on; either way can lead to done, where a caller chains its next
 * step.
 */
#include "view/shared/windows_speaker_dialog_handler.h"

#include <QPointer>

#include "state/global_state_manager.h"
#include "state/providers.h"
#include "view/navigation/navigator.h"
#include "view/shared/windows_speaker_setting_guidance_dialog.h"
#include "view/util/my_consumer_state.h"
#include "view/util/control_context.h"
#include "view_model/qor_control_view_model.h"

void WindowsSpeakerDialogHandler::showSpeakerSettingDialogIfNeeded(const ControlContext& services,
                                                                   GlobalStateManager& globalState, QWidget* context,
                                                                   std::function<void()> done) {
    const CorvaneModelPtr record = services.vm.state();
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    // Without a navigator nothing is due and the flag stays false, so a later call with one can
    // still show the advice.
    const bool due = record && MyConsumerState::isReady(*record) && services.state.speakerSettingNotice.value() &&
                     !globalState.speakerSettingDialogShown && nav;
    if (!due) {
        if (done) done();
        return;
    }
    globalState.speakerSettingDialogShown = true;
    // The page may be destroyed while the dialog is open; this pointer then turns null.
    QPointer<QWidget> alive(context);
    nav->showDialog([services] { return new WindowsSpeakerSettingGuidanceDialog(services); },
                    [alive, done](const QVariant&) {
                        if (alive && done) done();
                    },
                    false);
}
