// Every stored key: absent reads as nothing, a write is read back at once under its fixed key name.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/preferences_store.h"
#include "repositories/app_settings_repository.h"
#include "repositories/device_settings_repository.h"
#include "repositories/ui_settings_repository.h"
#include "repositories/window_settings_repository.h"
#include "state/preferences_service.h"

namespace {

class SettingsRepositoriesTest : public ::testing::Test {
protected:
    // The store is declared before the repositories because they take its address. Members are
    // built in declaration order and destroyed in reverse, so the store outlives all four of them.
    InMemoryPreferencesStore store;
    AppSettingsRepository app{&store};
    DeviceSettingsRepository device{&store};
    UISettingsRepository ui{&store};
    WindowSettingsRepository window{&store};
};

TEST_F(SettingsRepositoriesTest, EveryKeyIsAbsentUntilWritten) {
    EXPECT_FALSE(app.getLanguage());
    EXPECT_FALSE(app.getEulaAgreedVersion());
    EXPECT_FALSE(app.getPrivacyPolicyAgreement());  // nothing, not false
    EXPECT_FALSE(device.getSelectedDeviceUuid());
    EXPECT_FALSE(device.getEditionConnected(QStringLiteral("lmModelConnected")));
    EXPECT_FALSE(device.getEditionConnected(QStringLiteral("duskmireModelConnected")));
    EXPECT_FALSE(ui.getPombitAnimation());
    EXPECT_FALSE(ui.getPombitAppearance());
    EXPECT_FALSE(ui.getSpeakerSettingNotice());
    EXPECT_FALSE(window.getWindowWidth());
    EXPECT_FALSE(window.getWindowHeight());
}

TEST_F(SettingsRepositoriesTest, TextKeysAreWrittenUnderTheirNames) {
    // The setters and getters belong to different repository classes. Wrapping them in
    // std::function gives them one type, so a single loop can check every row of the table.
    struct Case {
        const char* key;
        std::function<void(const QString&)> set;
        std::function<std::optional<QString>()> get;
    };
    const Case cases[] = {
        {"language", [&](const QString& v) { app.setLanguage(v); }, [&] { return app.getLanguage(); }},
        {"eulaAgreedVersion", [&](const QString& v) { app.setEulaAgreedVersion(v); },
         [&] { return app.getEulaAgreedVersion(); }},
        {"selectedDeviceUuid", [&](const QString& v) { device.setSelectedDeviceUuid(v); },
         [&] { return device.getSelectedDeviceUuid(); }},
    };
    for (const auto& c : cases) {
        // The rows share the same assertions, so the trace adds the key to a failure message and
        // shows which row broke.
        SCOPED_TRACE(c.key);
        c.set(QStringLiteral("v-1.2"));
        EXPECT_EQ(c.get(), QStringLiteral("v-1.2"));
        // Reading the store directly pins the key name. A setter and getter that agreed on a wrong
        // name would pass the check above and fail here.
        EXPECT_EQ(store.getString(QLatin1String(c.key)), QStringLiteral("v-1.2"));
    }
}

TEST_F(SettingsRepositoriesTest, BoolKeysAreWrittenUnderTheirNames) {
    struct Case {
        const char* key;
        std::function<void(bool)> set;
        std::function<std::optional<bool>()> get;
    };
    const Case cases[] = {
        {"privacyPolicyAgreement", [&](bool v) { app.setPrivacyPolicyAgreement(v); },
         [&] { return app.getPrivacyPolicyAgreement(); }},
        {"pombitAnimation", [&](bool v) { ui.setPombitAnimation(v); }, [&] { return ui.getPombitAnimation(); }},
        {"pombitAppearance", [&](bool v) { ui.setPombitAppearance(v); }, [&] { return ui.getPombitAppearance(); }},
        {"speakerSettingNotice", [&](bool v) { ui.setSpeakerSettingNotice(v); },
         [&] { return ui.getSpeakerSettingNotice(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The first false goes to an absent key and must read back as a stored false, not as
        // nothing. The next two writes overwrite it in both directions, false to true and true to
        // false.
        for (bool v : {false, true, false}) {
            c.set(v);
            EXPECT_EQ(c.get(), v);
            EXPECT_EQ(store.getBool(QLatin1String(c.key)), v);
        }
    }
}

TEST_F(SettingsRepositoriesTest, EditionFlagsOnlyEverStoreTrue) {
    // A false is planted first because the setter takes no value: the call has to replace an
    // existing false with true, while the second flag starts out absent.
    store.setBool(QStringLiteral("lmModelConnected"), false);
    device.setEditionConnected(QStringLiteral("lmModelConnected"));
    device.setEditionConnected(QStringLiteral("duskmireModelConnected"));
    EXPECT_EQ(store.getBool(QStringLiteral("lmModelConnected")), true);
    EXPECT_EQ(store.getBool(QStringLiteral("duskmireModelConnected")), true);
    EXPECT_EQ(device.getEditionConnected(QStringLiteral("lmModelConnected")), true);
    EXPECT_EQ(device.getEditionConnected(QStringLiteral("duskmireModelConnected")), true);
}

TEST_F(SettingsRepositoriesTest, WindowSizeIsStoredAsNumbers) {
    // The half in 1280.5 would be lost if the width were stored as an integer. The height is
    // passed as the integer 800 and must come back as 800.0.
    window.setWindowWidth(1280.5);
    window.setWindowHeight(800);
    EXPECT_EQ(window.getWindowWidth(), 1280.5);
    EXPECT_EQ(window.getWindowHeight(), 800.0);
    EXPECT_EQ(store.getDouble(QStringLiteral("windowWidth")), 1280.5);
    EXPECT_EQ(store.getDouble(QStringLiteral("windowHeight")), 800.0);
}

TEST_F(SettingsRepositoriesTest, RemovingThePrivacyAgreementLeavesTheOtherKeys) {
    app.setPrivacyPolicyAgreement(true);
    // A second key is written so that the test can tell removing one key from clearing the whole
    // store.
    app.setLanguage(QStringLiteral("ja"));
    app.removePrivacyPolicyAgreement();
    EXPECT_FALSE(app.getPrivacyPolicyAgreement());
    EXPECT_EQ(app.getLanguage(), QStringLiteral("ja"));
}

TEST(SharedPreferencesStore, RepositoriesWithoutAStoreReadNothingAndDropWrites) {
    // A repository built without a store argument falls back on the shared one, which is null
    // here. The write must then be dropped without a crash, and the read must give nothing.
    BasePreferencesRepository::setSharedStore(nullptr);
    AppSettingsRepository app;
    app.setLanguage(QStringLiteral("en"));
    EXPECT_FALSE(app.getLanguage());
}

TEST(SharedPreferencesStore, InitOpensTheStoreOnceAndClearAllSyncsAnEmptyStore) {
    InMemoryPreferencesStore first;
    InMemoryPreferencesStore second;
    // The service and the shared store are state for the whole process. Both are reset first,
    // because init() does nothing once the service is open, and an earlier test could have left it
    // so.
    PreferencesService::resetForTesting();
    BasePreferencesRepository::setSharedStore(nullptr);

    // The first init() adopts the store that is set at that moment. Setting another store
    // afterwards and calling init() again must not switch the repositories over.
    setPreferencesStore(&first);
    PreferencesService::init();
    setPreferencesStore(&second);
    PreferencesService::init();  // already open: keeps the first store
    EXPECT_EQ(BasePreferencesRepository::sharedStore(), &first);
    EXPECT_TRUE(PreferencesService::initialized());

    // One key is written through each of the four shared repositories, so the clearing below is
    // checked across all of them.
    AppSettingsRepository::instance().setLanguage(QStringLiteral("ja"));
    UISettingsRepository::instance().setPombitAnimation(false);
    WindowSettingsRepository::instance().setWindowWidth(1500);
    DeviceSettingsRepository::instance().setSelectedDeviceUuid(QStringLiteral("abc"));
    EXPECT_EQ(first.getString(QStringLiteral("language")), QStringLiteral("ja"));
    // The count is taken after the writes, so that any sync they caused is not credited to
    // clearAll().
    const int syncsBefore = first.syncCount();

    PreferencesService::clearAll();
    for (const char* key : {"language", "pombitAnimation", "windowWidth", "selectedDeviceUuid"})
        EXPECT_FALSE(first.contains(QLatin1String(key))) << key;
    EXPECT_GT(first.syncCount(), syncsBefore);  // on disk before the process ends
    EXPECT_FALSE(second.contains(QStringLiteral("language")));

    // Both stores are local to this test. The global pointers are cleared before they go out of
    // scope, otherwise a later test could reach a destroyed store.
    setPreferencesStore(nullptr);
    BasePreferencesRepository::setSharedStore(nullptr);
    PreferencesService::resetForTesting();
}

TEST(SharedPreferencesStore, ClearAllHasReachedTheFileWhenItReturns) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        // The keys are written and synced by a store that is gone before the one under test opens
        // the same path, so the later read does not rely on that object.
        QSettingsPreferencesStore store(path);
        store.setString(QStringLiteral("language"), QStringLiteral("ja"));
        store.setBool(QStringLiteral("privacyPolicyAgreement"), true);
        store.sync();
    }
    // Held on the heap so that the test decides when it is destroyed. It is still alive when the
    // reader opens the file, so nothing its destructor does can account for the keys being gone.
    auto* store = new QSettingsPreferencesStore(path);
    BasePreferencesRepository::setSharedStore(store);
    ASSERT_EQ(AppSettingsRepository::instance().getLanguage(), QStringLiteral("ja"));
    BasePreferencesRepository::clearAll();
    // The process may end right here: a fresh reader of the file sees no keys.
    QSettingsPreferencesStore reader(path);
    EXPECT_FALSE(reader.contains(QStringLiteral("language")));
    EXPECT_FALSE(reader.contains(QStringLiteral("privacyPolicyAgreement")));
    // The shared pointer is dropped before the delete, so it never refers to a destroyed store.
    BasePreferencesRepository::setSharedStore(nullptr);
    delete store;
}

}  // namespace
