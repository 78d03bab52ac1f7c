/*
 * Builds the control view-model and joins its parts: they work on one shared selection, and the
 * event applier stays registered with the device manager for as long as the view-model lives.
 * Failed log downloads come back through a reporter that picks the message bar by cause. The
 * helpers read the selected record for the pages, and the provider makes the one instance on first
 * use.
 */
#include "view_model/qor_control_view_model.h"

#include "model/firmware/version_files.h"
#include "model/managers/corvane_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "repositories/device_settings_repository.h"
#include "services/audio_control_service.h"
#include "services/ui_feedback_service.h"
#include "services/device_objects.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view_model/firmware_update_service.h"
#include "view_model/record_edits.h"

namespace {
FeedbackEnvironment feedbackEnvironment(const QorControlViewModelDependencies& deps, DeviceSelection& selection) {
    FeedbackEnvironment env;
    env.registry = &deps.registry;
    env.navigation = &deps.stateHolders.navigation;
    env.firmwareState = deps.firmwareState;
    // The lambdas are called after this function has returned, so they hold the global state and
    // the selection themselves, which must both outlive the environment, and not the local names.
    GlobalStateManager* gsm = &deps.globalState;
    env.pairingGuidanceOpen = [gsm] { return gsm->pairingGuidanceOpen; };
    env.selectDevice = [&selection](const QString& uuid) { selection.selectCorvane(uuid); };
    return env;
}
}  // namespace

// Members are built in the order the header declares them, so _selection and _log exist before the
// parts that take them; keep that order there.
QorControlViewModel::QorControlViewModel(Dependencies deps)
    : _deps(std::move(deps)),
      _holders(_deps.stateHolders),
      _manager(_deps.manager),
      _selection(_deps.registry, _deps.deviceSettings, _deps.theme),
      _log(_holders),
      _check(_selection, _holders, feedbackEnvironment(_deps, _selection)),
      _actions(_selection, _log),
      _events(_selection, _check, _log, _holders, _deps.published) {
    _manager.addListener(&_events);
    _log.setFailureReporter([this](LogDownloadWatch::Failure why) {
        if (why == LogDownloadWatch::Failure::device)
            UIFeedbackService::showSnackBarDiagnosticStopped(_check.homeContext(), _check.feedback());
        else
            UIFeedbackService::showSnackBarDiagnosticFailed(_check.homeContext(), _check.feedback());
    });
}

// Unregisters while _events still exists, as members are destroyed only after this body.
QorControlViewModel::~QorControlViewModel() { _manager.removeListener(&_events); }

double QorControlViewModel::getEqValue(int band) { return AudioControlService::getEqValue(*state(), band); }

QString QorControlViewModel::getSoundModeName(int modeId) {
    const CorvaneModelPtr s = state();
    const SoundModePtr mode = s->getSoundMode(modeId);
    if (!mode) return {};
    if (!record_edits::isCustomMode(*mode)) return mode->name;
    // A negative number becomes a huge size_t here, so the range check below catches it too.
    const auto n = static_cast<size_t>(mode->customNo());
    // A preset not read yet is named by its mode.
    if (n >= s->customEq.size() || !s->customEq[n]) return mode->name;
    const CustomEq& preset = *s->customEq[n];
    if (preset.baseSoundMode && preset.baseSoundMode->name == QLatin1String("Stereo"))
        return QStringLiteral("[Stereo] ") + preset.name;
    return preset.name;
}

QorControlViewModel& qorControlViewModelProvider() {
    static QorControlViewModel* viewModel = [] {
        // The firmware state is fetched at each call, not now, because the update service is made
        // after the view-model.
        auto* vm = new QorControlViewModel(QorControlViewModelDependencies{
            stateHolders(), corvaneListManager(), corvaneManager(), DeviceSettingsRepository::instance(), globalState(),
            themeDataProvider(), [] { return firmwareUpdateServiceProvider().value(); },
            versionFiles()});  // lives for the whole run
        firmwareUpdateServiceProvider();
        return vm;
    }();
    return *viewModel;
}
