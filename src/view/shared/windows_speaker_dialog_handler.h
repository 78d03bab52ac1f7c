#pragma once
// Shows the playback-device advice once per run: when the selected device is ready, the notice setting is on
// and the advice has not been shown in this run. The shown flag is set before the dialog opens, so a call
// made while it is open opens no second one.
#include <functional>

class QWidget;
class GlobalStateManager;
struct ControlContext;

class WindowsSpeakerDialogHandler {
public:
    // globalState: where the shown flag lives. done runs when nothing was due or when the dialog has been
    // closed (not once context is gone).
    static void showSpeakerSettingDialogIfNeeded(const ControlContext& services, GlobalStateManager& globalState,
                                                 QWidget* context, std::function<void()> done = {});
};
