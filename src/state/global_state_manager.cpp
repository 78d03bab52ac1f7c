/*
 * Hands one store pointer to all three repositories; the shared instance is built on first use
 * with a null store.
 */
#include "state/global_state_manager.h"

GlobalStateManager::GlobalStateManager(PreferencesStore* store) : _app(store), _device(store), _ui(store) {}

GlobalStateManager& GlobalStateManager::instance() {
    static GlobalStateManager manager;
    return manager;
}

GlobalStateManager& globalState() { return GlobalStateManager::instance(); }
