/*
 * Collects the process-wide objects into one PageServices value, asking each provider or instance
 * function for its object. Pages then get their dependencies from that value instead of calling
 * the providers themselves.
 */
#include "view/shell/process_services.h"

#include "model/firmware/version_files.h"
#include "model/managers/ble_manager.h"
#include "model/managers/corvane_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "repositories/app_settings_repository.h"
#include "repositories/window_settings_repository.h"
#include "services/device_objects.h"
#include "services/mic_test/mic_test_run.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view/util/window_service.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

PageServices processWideServices() {
    // The view-model first: it and the firmware-update service listen before discovery starts.
    QorControlViewModel& vm = qorControlViewModelProvider();
    // The values are matched by position, so this order must follow PageServices. A braced list is
    // also evaluated from left to right: corvaneListManager() is called before corvaneManager(),
    // and moving a line changes when its object is first asked for.
    return PageServices{vm,
                        corvaneListManager(),
                        corvaneManager(),
                        firmwareUpdateServiceProvider(),
                        micTestServiceProvider(),
                        stateHolders(),
                        globalState(),
                        themeDataProvider(),
                        myColorPrimaryProvider(),
                        AppSettingsRepository::instance(),
                        WindowSettingsRepository::instance(),
                        windowService(),
                        bleManager(),
                        versionFiles()};
}
