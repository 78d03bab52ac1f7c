#pragma once
// A set of page services that differs from another in a few members: tests hand a page their own view-model,
// registry, services, holders or version files and the run's set for the rest.
#include "model/firmware/version_files.h"
#include "model/repositories/corvane_list_manager.h"
#include "services/mic_test/mic_test_service.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "view/about/about_app.h"
#include "view/shared/mic_test_playback.h"
#include "view/util/control_context.h"
#include "view/util/page_services.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

// The members to replace; a null one keeps the base set's.
struct ServiceSwaps {
    QorControlViewModel* vm = nullptr;
    CorvaneListManager* registry = nullptr;
    FirmwareUpdateService* firmware = nullptr;
    MicTestService* micTest = nullptr;
    StateHolders* state = nullptr;
    GlobalStateManager* globalState = nullptr;
    StateHolder<QColor>* primaryColor = nullptr;
    VersionFiles* versionFiles = nullptr;
};

inline PageServices servicesWith(const PageServices& base, const ServiceSwaps& swaps) {
    return PageServices{swaps.vm ? *swaps.vm : base.vm,
                        swaps.registry ? *swaps.registry : base.registry,
                        base.manager,
                        swaps.firmware ? *swaps.firmware : base.firmware,
                        swaps.micTest ? *swaps.micTest : base.micTest,
                        swaps.state ? *swaps.state : base.state,
                        swaps.globalState ? *swaps.globalState : base.globalState,
                        base.theme,
                        swaps.primaryColor ? *swaps.primaryColor : base.primaryColor,
                        base.appSettings,
                        base.windowSettings,
                        base.window,
                        base.bluetooth,
                        swaps.versionFiles ? *swaps.versionFiles : base.versionFiles};
}

// The parts of a set the shared widgets and dialogs take.
inline ControlContext controlOf(const PageServices& s) { return {s.vm, s.state}; }
inline MicTestServices micTestOf(const PageServices& s) { return {s.vm, s.state, s.micTest}; }
inline AboutServices aboutOf(const PageServices& s) { return {s.state, s.primaryColor, s.globalState, s.registry}; }
