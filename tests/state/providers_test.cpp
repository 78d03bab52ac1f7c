// The application-wide holders: first values, what they store, and their timers on the fake clock.
#include <gtest/gtest.h>

#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "state/global_state_manager.h"
#include "state/providers.h"

namespace {

using namespace std::chrono_literals;

// Drives the application-wide state holders on a fake clock, so that delays of many seconds are
// tested by advancing it. A holder takes its first value from GlobalStateManager or a fixed
// default, and an update publishes to watchers and, for settings, writes through to the store. The
// timed holders put their work on the scheduler, where pendingCount shows what is still waiting.
// The locale tests at the end cover the choice between a stored language and the system's.
class ProvidersTest : public ::testing::Test {
protected:
    // Declared first so that the fake scheduler is in place before the holders are built and is
    // still there when they are destroyed and drop their timers.
    ScopedFakeScheduler clock;
    InMemoryPreferencesStore store;
    GlobalStateManager state{&store};
    QString systemLocale = QStringLiteral("en_US");
    // Depends on state, which in turn depends on store, so the order of these members matters. The
    // lambda reads systemLocale when it is called, which lets a test change the system language
    // before the first read of the locale.
    StateHolders holders{state, [this] { return systemLocale; }};
};

TEST_F(ProvidersTest, FirstValuesWithNoPreferences) {
    EXPECT_EQ(holders.navigation.value(), NavigationSection::control);
    EXPECT_EQ(holders.settingSubDisplay.value(), SettingSubDisplay::init);
    EXPECT_FALSE(holders.diagnostic.value());
    EXPECT_FALSE(holders.privacyPolicyAgreement.value());
    EXPECT_FALSE(holders.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->value());
    EXPECT_FALSE(holders.editionsConnected.find(Model::tkvrm20x, Region::duskmire)->value());
    EXPECT_TRUE(holders.pombitAnimation.value());
    EXPECT_TRUE(holders.pombitAppearance.value());
    EXPECT_FALSE(holders.pombitMenuHighlight.value());
    EXPECT_TRUE(holders.speakerSettingNotice.value());
    EXPECT_FALSE(holders.loading.value());
    EXPECT_EQ(holders.loadingProgress.value(), 0.0);
    EXPECT_TRUE(holders.bluetoothAdapter.value());
    EXPECT_FALSE(holders.bluetoothPairingGuidance.value());
    EXPECT_FALSE(holders.forceDisplayCheckingForReady.value());
    // Building the holders and reading their first values must not start a timer.
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ProvidersTest, StoredSettingsGiveTheFirstValues) {
    // Each stored value is the opposite of its default, so a holder that ignored the store would
    // fail below.
    state.setPrivacyPolicyAgreement(true);
    state.setEditionConnected(QStringLiteral("lmModelConnected"));
    state.setEditionConnected(QStringLiteral("duskmireModelConnected"));
    state.setPombitAnimation(false);
    state.setPombitAppearance(false);
    state.setSpeakerSettingNotice(false);
    StateHolders fresh(state, [] { return QStringLiteral("en"); });
    EXPECT_TRUE(fresh.privacyPolicyAgreement.value());
    EXPECT_TRUE(fresh.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->value());
    EXPECT_TRUE(fresh.editionsConnected.find(Model::tkvrm20x, Region::duskmire)->value());
    EXPECT_FALSE(fresh.pombitAnimation.value());
    EXPECT_FALSE(fresh.pombitAppearance.value());
    EXPECT_FALSE(fresh.speakerSettingNotice.value());
}

TEST_F(ProvidersTest, StoredValueIsReadOnlyAtTheFirstRead) {
    // This read is part of the test: it fixes the holder's value, and the later change made behind
    // its back is not picked up. Code that wants watchers and readers to see a change has to go
    // through the holder's update.
    EXPECT_FALSE(holders.privacyPolicyAgreement.value());
    state.setPrivacyPolicyAgreement(true);  // another path changes the store later
    EXPECT_FALSE(holders.privacyPolicyAgreement.value());
}

TEST_F(ProvidersTest, SwitchUpdatesPublishAndStore) {
    std::vector<bool> seen;
    QObject owner;
    // Registering does not deliver the current value; the list checked below holds the one update
    // and nothing before it.
    holders.pombitAnimation.watch(&owner, [&](bool v) { seen.push_back(v); });

    holders.privacyPolicyAgreement.update(true);
    holders.pombitAnimation.update(false);
    holders.pombitAppearance.update(false);
    holders.speakerSettingNotice.update(false);
    EXPECT_TRUE(holders.privacyPolicyAgreement.value());
    EXPECT_FALSE(holders.pombitAppearance.value());
    EXPECT_FALSE(holders.speakerSettingNotice.value());
    EXPECT_EQ(store.getBool(QStringLiteral("privacyPolicyAgreement")), true);
    EXPECT_EQ(store.getBool(QStringLiteral("pombitAnimation")), false);
    EXPECT_EQ(store.getBool(QStringLiteral("pombitAppearance")), false);
    EXPECT_EQ(store.getBool(QStringLiteral("speakerSettingNotice")), false);
    EXPECT_EQ(seen, std::vector<bool>{false});

    holders.privacyPolicyAgreement.update(false);
    EXPECT_EQ(store.getBool(QStringLiteral("privacyPolicyAgreement")), false);  // stored false, not removed
}

// The update takes no argument, so there is no way to switch back through it. Lumenfall is updated
// twice to show that a repeat does not toggle it, and each edition writes its own key.
TEST_F(ProvidersTest, EditionHoldersOnlyEverBecomeTrue) {
    holders.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->update();
    holders.editionsConnected.find(Model::tkvrm20x, Region::duskmire)->update();
    holders.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->update();
    EXPECT_TRUE(holders.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->value());
    EXPECT_TRUE(holders.editionsConnected.find(Model::tkvrm20x, Region::duskmire)->value());
    EXPECT_EQ(store.getBool(QStringLiteral("lmModelConnected")), true);
    EXPECT_EQ(store.getBool(QStringLiteral("duskmireModelConnected")), true);
}

TEST_F(ProvidersTest, DiagnosticModeStaysOn) {
    holders.diagnostic.update();
    // The second call would turn the mode off again if update were a toggle.
    holders.diagnostic.update();
    EXPECT_TRUE(holders.diagnostic.value());
}

// A repeated call does not extend the highlight. The call at 0 s ends it at 3 s and the call at 2
// s leaves its own delay for 5 s, so at 2.999 s the value is still true and one millisecond later
// it is false. The loading overlay and the ready check behave differently: there a new call
// restarts the time.
TEST_F(ProvidersTest, HighlightEndsThreeSecondsAfterTheFirstCall) {
    holders.pombitMenuHighlight.highlight();
    clock->advance(2s);
    holders.pombitMenuHighlight.highlight();
    EXPECT_TRUE(holders.pombitMenuHighlight.value());
    clock->advance(999ms);
    EXPECT_TRUE(holders.pombitMenuHighlight.value());
    clock->advance(1ms);  // 3 s
    EXPECT_FALSE(holders.pombitMenuHighlight.value());
    clock->advance(2s);  // the second delay fires at 5 s and keeps it false
    EXPECT_FALSE(holders.pombitMenuHighlight.value());
}

TEST_F(ProvidersTest, LoadingOnHidesTheProgressBar) {
    // Given a value first, so that the -1 after switching on is seen to replace it. Progress set
    // while the overlay is on is accepted, and 20 then survives the switching off.
    holders.loadingProgress.update(50);
    EXPECT_EQ(holders.loadingProgress.value(), 50.0);
    holders.loading.update(true);
    EXPECT_TRUE(holders.loading.value());
    EXPECT_EQ(holders.loadingProgress.value(), -1.0);
    EXPECT_EQ(clock->pendingCount(), 0);  // no time-out asked
    holders.loadingProgress.update(20);
    holders.loading.update(false);
    EXPECT_EQ(holders.loadingProgress.value(), 20.0);  // switching off leaves the progress
}

TEST_F(ProvidersTest, LoadingTimeOutEndsTheOverlay) {
    // The second argument is in seconds. The two steps around 10 s show that the overlay lasts the
    // full time and ends exactly on it.
    holders.loading.update(true, 10);
    clock->advance(9999ms);
    EXPECT_TRUE(holders.loading.value());
    clock->advance(1ms);
    EXPECT_FALSE(holders.loading.value());
}

TEST_F(ProvidersTest, LoadingTimeOutIsRestartedByANewTimeOut) {
    holders.loading.update(true, 10);
    clock->advance(4s);
    holders.loading.update(true, 10);
    // Now at 13 s, past the 10 s of the first call. The overlay is still on because the second
    // call at 4 s moved the end to 14 s.
    clock->advance(9s);
    EXPECT_TRUE(holders.loading.value());
    clock->advance(1s);
    EXPECT_FALSE(holders.loading.value());
}

TEST_F(ProvidersTest, SwitchingLoadingOffCancelsItsTimeOut) {
    // A time-out of an overlay that was switched off must not end a later overlay without a time-out.
    holders.loading.update(true, 10);
    // The first time-out would be due at 10 s. The overlay is switched off at 2 s and on again at
    // 5 s, and the clock then runs to 15 s, so a timer left over would have ended the second
    // overlay halfway.
    clock->advance(2s);
    holders.loading.update(false);
    EXPECT_FALSE(holders.loading.value());
    clock->advance(3s);
    holders.loading.update(true);
    clock->advance(10s);
    EXPECT_TRUE(holders.loading.value());
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ProvidersTest, CheckingForReadyEndsThirtySecondsAfterTheLastSwitchOn) {
    holders.forceDisplayCheckingForReady.update(true);
    clock->advance(20s);
    holders.forceDisplayCheckingForReady.update(true);
    // Now at 49 s. The first switch-on alone would have ended at 30 s, but the second at 20 s
    // moved the end to 50 s.
    clock->advance(29s);
    EXPECT_TRUE(holders.forceDisplayCheckingForReady.value());
    clock->advance(1s);  // 50 s
    EXPECT_FALSE(holders.forceDisplayCheckingForReady.value());
}

TEST_F(ProvidersTest, CheckingForReadySwitchedOffLeavesNoTimer) {
    holders.forceDisplayCheckingForReady.update(true);
    clock->advance(20s);
    holders.forceDisplayCheckingForReady.update(true);
    clock->advance(20s);
    holders.forceDisplayCheckingForReady.update(false);
    EXPECT_FALSE(holders.forceDisplayCheckingForReady.value());
    // The restarted timer was due at 50 s and the switch-off comes at 40 s, so a timer that was
    // not cancelled would still be counted here.
    EXPECT_EQ(clock->pendingCount(), 0);
    std::vector<bool> seen;
    QObject owner;
    // Watched only after the switch-off, so anything recorded during the next minute would be a
    // late timer publishing again.
    holders.forceDisplayCheckingForReady.watch(&owner, [&](bool v) { seen.push_back(v); });
    clock->advance(60s);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ProvidersTest, EndingThePairingGuidanceKeepsCheckingForAWhile) {
    holders.bluetoothPairingGuidance.set(true);
    // Without an argument this ends the guidance and also switches on
    // forceDisplayCheckingForReady, whose own 30 s timer then ends it. One holder acts on the
    // other here, so a change to either affects both.
    holders.bluetoothPairingGuidance.update();
    EXPECT_FALSE(holders.bluetoothPairingGuidance.value());
    EXPECT_TRUE(holders.forceDisplayCheckingForReady.value());
    clock->advance(30s);
    EXPECT_FALSE(holders.forceDisplayCheckingForReady.value());
}

TEST_F(ProvidersTest, ATimerOfADestroyedHolderDoesNotRun) {
    {
        // Starts one timer on each of the three timed holders, then lets the scope destroy them.
        // The timers must go with their holders, because their callbacks would otherwise reach
        // into freed memory.
        StateHolders shortLived(state, [] { return QStringLiteral("en"); });
        shortLived.loading.update(true, 10);
        shortLived.pombitMenuHighlight.highlight();
        shortLived.forceDisplayCheckingForReady.update(true);
    }
    EXPECT_EQ(clock->pendingCount(), 0);
    clock->advance(60s);  // nothing runs on freed holders (the sanitizer would tell)
}

// ---- language

struct LocaleCase {
    const char* stored;  // nullptr: nothing stored
    const char* system;
    const char* expected;
};

// Does not build on ProvidersTest: each case needs an empty store and its own system language, so
// the test body creates them.
class LocaleChoiceTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleChoiceTest, FirstValueAndWhatIsStored) {
    const auto& c = GetParam();
    InMemoryPreferencesStore store;
    GlobalStateManager state(&store);
    if (c.stored) state.setLanguage(QLatin1String(c.stored));
    // Building the notifier neither chooses nor stores a language. That happens at the first
    // value() call, so the check of the empty store has to stand before it.
    LocaleNotifier locale(state, [&] { return QLatin1String(c.system); });
    // Can fail only for cases that stored nothing; where a language was stored beforehand, the
    // entry is expected.
    EXPECT_FALSE(store.getString(QStringLiteral("language")) && !c.stored);  // nothing before the first read
    EXPECT_EQ(locale.value(), QLatin1String(c.expected));
    // Stored at the first read: the next run finds the choice.
    EXPECT_EQ(store.getString(QStringLiteral("language")), QLatin1String(c.stored ? c.stored : c.expected));
}

// Without a stored choice the language part of the system locale decides: ja gives ja with an
// underscore, a hyphen or no region at all, and everything else listed gives en, including "C" and
// an empty name. In the last two cases the stored language wins over a system that points the
// other way.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleChoiceTest,
                         ::testing::Values(LocaleCase{nullptr, "ja", "ja"}, LocaleCase{nullptr, "ja_JP", "ja"},
                                           LocaleCase{nullptr, "ja-JP", "ja"}, LocaleCase{nullptr, "fr_FR", "en"},
                                           LocaleCase{nullptr, "en_US", "en"}, LocaleCase{nullptr, "iw_IL", "en"},
                                           LocaleCase{nullptr, "C", "en"}, LocaleCase{nullptr, "", "en"},
                                           LocaleCase{"en", "ja_JP", "en"}, LocaleCase{"ja", "fr_FR", "ja"}));

TEST_F(ProvidersTest, LocaleUpdateSetsAndStoresTheLanguageCode) {
    systemLocale = QStringLiteral("ja_JP");
    // Stored before the locale is first read, so en is expected although the system says ja_JP.
    state.setLanguage(QStringLiteral("en"));
    std::vector<QString> seen;
    QObject owner;
    holders.locale.watch(&owner, [&](const QString& v) { seen.push_back(v); });
    EXPECT_EQ(holders.locale.value(), QStringLiteral("en"));
    holders.locale.update(QStringLiteral("ja"));
    EXPECT_EQ(holders.locale.value(), QStringLiteral("ja"));
    EXPECT_EQ(store.getString(QStringLiteral("language")), QStringLiteral("ja"));
    // The first read settled on en without publishing it; watchers hear of the update to ja alone.
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("ja")});
}

}  // namespace
