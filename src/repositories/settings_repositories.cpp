/*
 * Gives each repository class one process-wide object, built on the first call to its instance(),
 * with thread-safe initialisation. Built without a store of their own, they follow the shared one,
 * even if it is set later.
 */
#include "repositories/app_settings_repository.h"
#include "repositories/device_settings_repository.h"
#include "repositories/ui_settings_repository.h"
#include "repositories/window_settings_repository.h"

AppSettingsRepository& AppSettingsRepository::instance() {
    static AppSettingsRepository repository;
    return repository;
}

DeviceSettingsRepository& DeviceSettingsRepository::instance() {
    static DeviceSettingsRepository repository;
    return repository;
}

UISettingsRepository& UISettingsRepository::instance() {
    static UISettingsRepository repository;
    return repository;
}

WindowSettingsRepository& WindowSettingsRepository::instance() {
    static WindowSettingsRepository repository;
    return repository;
}
