#pragma once
// Shared set-up of the shell's widget tests: fresh in-memory preferences, the fake clock, no page
// transitions (unless a test turns them on), discovery replaced by a counter, and the services pages are handed.
#include <gtest/gtest.h>

#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "repositories/base_preferences_repository.h"
#include "state/global_state_manager.h"
#include "view/home/start_discovery_once.h"
#include "view/navigation/navigator.h"
#include "view/shell/process_services.h"
#include "view/util/size_extension.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPreferencesStore(&prefs);
        BasePreferencesRepository::setSharedStore(&prefs);
        Navigator::setTransitionsEnabled(false);
        SizeExtension::setWindowSize(QSizeF(1024, 768));
        discoveryStarter() = [this](CorvaneManager&) { ++discoveryStarts; };
        resetDiscoveryOnceForTesting();
        globalState().pairingGuidanceOpen = false;
    }
    void TearDown() override {
        discoveryStarter() = nullptr;
        Navigator::setTransitionsEnabled(true);
        BasePreferencesRepository::setSharedStore(nullptr);
        setPreferencesStore(nullptr);
    }

    // What the pages under test are handed: the run's set.
    static PageServices services() { return processWideServices(); }

    InMemoryPreferencesStore prefs;
    ScopedFakeScheduler clock;
    int discoveryStarts = 0;
};
