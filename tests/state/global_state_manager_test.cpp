// Defaults applied above the repositories, and the two run-time flags.
#include <gtest/gtest.h>

#include "platform/preferences_store.h"
#include "state/global_state_manager.h"

namespace {

// Checks GlobalStateManager over an in-memory preferences store: the defaults it gives for missing
// entries, the entries its setters write, and the two flags that live in the object alone.
// Persistence is tested by building a second manager over the same store, which stands for the
// next run of the application.
TEST(GlobalStateManager, DefaultsWithNoPreferencesAtAll) {
    InMemoryPreferencesStore store;
    GlobalStateManager state(&store);
    EXPECT_FALSE(state.language());
    EXPECT_TRUE(state.speakerSettingNotice());
    EXPECT_TRUE(state.pombitAppearance());
    EXPECT_TRUE(state.pombitAnimation());
    EXPECT_FALSE(state.privacyPolicyAgreement());
    EXPECT_FALSE(state.editionConnected(QStringLiteral("lmModelConnected")));
    EXPECT_FALSE(state.editionConnected(QStringLiteral("duskmireModelConnected")));
    EXPECT_FALSE(state.speakerSettingDialogShown);
    EXPECT_FALSE(state.pairingGuidanceOpen);
}

TEST(GlobalStateManager, StoredValuesOverrideTheDefaults) {
    InMemoryPreferencesStore store;
    GlobalStateManager state(&store);
    // Each value differs from the default checked in the test above, so a setter that stored
    // nothing would be noticed.
    state.setLanguage(QStringLiteral("ja"));
    state.setSpeakerSettingNotice(false);
    state.setPombitAppearance(false);
    state.setPombitAnimation(false);
    state.setPrivacyPolicyAgreement(true);
    state.setEditionConnected(QStringLiteral("lmModelConnected"));
    state.setEditionConnected(QStringLiteral("duskmireModelConnected"));

    // A second manager over the same store reads the same (nothing is cached).
    GlobalStateManager again(&store);
    EXPECT_EQ(again.language(), QStringLiteral("ja"));
    EXPECT_FALSE(again.speakerSettingNotice());
    EXPECT_FALSE(again.pombitAppearance());
    EXPECT_FALSE(again.pombitAnimation());
    EXPECT_TRUE(again.privacyPolicyAgreement());
    EXPECT_TRUE(again.editionConnected(QStringLiteral("lmModelConnected")));
    EXPECT_TRUE(again.editionConnected(QStringLiteral("duskmireModelConnected")));
    // Reads the store directly to pin the key: the edition name passed to the manager is itself
    // the preference key, and renaming it would lose what existing users have stored.
    EXPECT_EQ(store.getBool(QStringLiteral("lmModelConnected")), true);
    EXPECT_EQ(store.getBool(QStringLiteral("duskmireModelConnected")), true);
}

TEST(GlobalStateManager, PrivacyAgreementFalseIsStoredNotAbsent) {
    InMemoryPreferencesStore store;
    GlobalStateManager state(&store);
    state.setPrivacyPolicyAgreement(false);
    // Through the manager a stored false and a missing entry look alike, since both read as false,
    // so the store itself is asked.
    EXPECT_EQ(store.getBool(QStringLiteral("privacyPolicyAgreement")), false);
    EXPECT_FALSE(state.privacyPolicyAgreement());

    // Stored as true first, so that the false read after the removal can come only from the
    // missing entry.
    state.setPrivacyPolicyAgreement(true);
    // A temporary repository is enough, because the state lives in the store and the manager sees
    // the removal at its next read.
    AppSettingsRepository(&store).removePrivacyPolicyAgreement();
    EXPECT_FALSE(AppSettingsRepository(&store).getPrivacyPolicyAgreement());
    EXPECT_FALSE(state.privacyPolicyAgreement());
}

TEST(GlobalStateManager, RunTimeFlagsAreNeverStored) {
    InMemoryPreferencesStore store;
    {
        // The inner scope destroys this manager before the next one is built, as at the end of a
        // run.
        GlobalStateManager state(&store);
        state.speakerSettingDialogShown = true;
        state.pairingGuidanceOpen = true;
    }
    GlobalStateManager nextRun(&store);
    EXPECT_FALSE(nextRun.speakerSettingDialogShown);
    EXPECT_FALSE(nextRun.pairingGuidanceOpen);
    EXPECT_FALSE(store.contains(QStringLiteral("speakerSettingDialogShown")));
}

}  // namespace
