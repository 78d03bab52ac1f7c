/*
 * The flag is set only after the repositories' init returns, so an exception there leaves the next
 * call free to try again.
 */
#include "state/preferences_service.h"

#include "repositories/base_preferences_repository.h"

void PreferencesService::init() {
    if (_initialized) return;
    BasePreferencesRepository::init();
    _initialized = true;
}

void PreferencesService::clearAll() { BasePreferencesRepository::clearAll(); }
