// SIGTERM, SIGINT and SIGHUP end the run through its clean end: the device list's pending save and the
// preferences reach their stores before the loop ends, also while a firmware transfer holds closing back.
#include "platform/clean_exit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "model/repositories/corvane_list_manager.h"
#include "platform/close_guard.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"

namespace {

struct SignalCase {
    int signalNumber;
    bool transferRunning;
    // The application's own loop (main says so before its exec): the saves are written once, as it ends.
    bool mainLoop = false;
};
std::ostream& operator<<(std::ostream& out, const SignalCase& c) {
    return out << "signal " << c.signalNumber << (c.transferRunning ? " during a transfer" : "")
               << (c.mainLoop ? " in the main loop" : "");
}

// Runs in the death test's child, on the application's own loop: the signal must end it with the saves written.
int endBySignal(SignalCase c) {
    InMemoryEncryptedStore store;
    InMemoryPreferencesStore prefs;
    ScopedFakeScheduler clock;  // the save timer never ends on its own here: only the clean end can write
    CorvaneListManager registry(store);
    int saves = 0;
    CleanExit cleanExit([&] {
        ++saves;
        prefs.sync();
        registry.flushPendingSave();
    });
    if (!cleanExit.signalsCaught()) return 2;
    if (c.mainLoop) cleanExit.mainLoopRuns();
    closeGuard().setPreventClose(c.transferRunning);
    auto changed = std::make_shared<CorvaneModel>();
    changed->uuid = QStringLiteral("SN-A");
    changed->volume = 17;
    registry.registerModel(changed);
    if (!registry.savePending()) return 3;

    QTimer::singleShot(0, [c] { std::raise(c.signalNumber); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });  // the signal was not handled
    const int code = QCoreApplication::exec();
    const bool saved = store.values.value(CorvaneListManager::listKey).contains(QStringLiteral("SN-A"));
    std::fprintf(stderr, "loop %d, list saved %d, still pending %d, preferences synced %d, saves %d\n", code, saved,
                 registry.savePending(), prefs.syncCount(), saves);
    // Outside the main loop the saves are written at the signal (the loop ending may be a start-up wait) and
    // again as the exec ends; in it, once.
    return code == 0 && saved && !registry.savePending() && prefs.syncCount() >= 1 && (!c.mainLoop || saves == 1) ? 0 : 1;
}

class CleanExitOnSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CleanExitOnSignal, EndsTheLoopWithThePendingSavesWritten) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(endBySignal(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, CleanExitOnSignal,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGINT, false},
                                           SignalCase{SIGHUP, false}, SignalCase{SIGTERM, true},
                                           SignalCase{SIGTERM, false, true}, SignalCase{SIGHUP, true, true}));

}  // namespace
