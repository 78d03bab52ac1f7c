// Supported languages, the deprecated-code replacement and the text-set lookup.
#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "model/device_settings.h"
#include "platform/corvane_error.h"
#include "platform/preferences_store.h"
#include "repositories/base_preferences_repository.h"
#include "state/providers.h"

namespace {

// The language part is cut at the first "_" or "-", lower-cased, and a withdrawn code then gives
// way to its successor: "iw_IL" becomes "iw" and then "he". The replacement has to come after the
// cut, or "iw_IL" would not be matched. A code with no successor passes through, and an empty one
// stays empty.
TEST(AppLocalizations, CanonicalLanguageCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"}, {"ja", "ja"},    {"JA", "ja"}, {"ja_JP", "ja"}, {"ja-JP", "ja"}, {"ja_JP.UTF-8", "ja"},
        {"iw", "he"}, {"iw_IL", "he"}, {"in", "id"}, {"ji", "yi"},    {"jw", "jv"},    {"mo", "ro"},
        {"fr", "fr"}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(canonicalLanguageCode(QLatin1String(in)), QLatin1String(out)) << in;
}

// The texts that data names by their accessor: every choice of the settings table has its text in both
// languages, and a name the table does not hold has none.
TEST(AppLocalizations, TextsByNameCoverTheSettingsChoices) {
    const AppLocalizationsEn en;
    const AppLocalizationsJa ja;
    // Walking the settings table itself means a choice added there is checked here with no new
    // line. A textKey that a language does not know comes back as an empty string, which is what
    // the loop looks for.
    for (const DeviceValue* v : device_settings::values)
        for (const DeviceChoice& c : v->choices)
            for (const AppLocalizations* t : {static_cast<const AppLocalizations*>(&en), static_cast<const AppLocalizations*>(&ja)})
                EXPECT_FALSE(t->text(c.textKey).isEmpty()) << v->key << " " << c.key << " " << t->localeName().toStdString();
    EXPECT_EQ(en.text("controlChatSourceUsbChat"), en.controlChatSourceUsbChat());
    EXPECT_EQ(ja.text("controlChatSourceBluetooth"), ja.controlChatSourceBluetooth());
    // The lookup matches the bare accessor name exactly. A name with call brackets is unknown and
    // gives an empty text, not an error.
    EXPECT_TRUE(en.text("controlChatSourceNone()").isEmpty());
    EXPECT_TRUE(en.text("").isEmpty());
}

TEST(AppLocalizations, SupportedLanguagesInOrder) {
    EXPECT_EQ(supportedLanguages(), (QStringList{QStringLiteral("en"), QStringLiteral("ja")}));
    for (const char* yes : {"en", "ja", "ja_JP", "en-GB"}) EXPECT_TRUE(isSupportedLocale(QLatin1String(yes))) << yes;
    // "iw" is turned into "he" before the check, and "he" is not in the list either.
    for (const char* no : {"fr", "de_DE", "iw", ""}) EXPECT_FALSE(isSupportedLocale(QLatin1String(no))) << no;
}

TEST(AppLocalizations, LookupGivesTheTextSetOfTheLanguage) {
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("en"))->localeName(), QStringLiteral("en"));
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ja"))->localeName(), QStringLiteral("ja"));
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ja_JP"))->localeName(), QStringLiteral("ja"));
    // The concrete class is checked besides the reported name. The returned owner lives until the
    // end of the full expression, so the raw pointer is valid for the cast.
    EXPECT_NE(dynamic_cast<AppLocalizationsJa*>(lookupAppLocalizations(QStringLiteral("ja")).get()), nullptr);
    EXPECT_NE(dynamic_cast<AppLocalizationsEn*>(lookupAppLocalizations(QStringLiteral("en")).get()), nullptr);
}

TEST(AppLocalizations, LookupOfAnUnsupportedLocaleFails) {
    try {
        lookupAppLocalizations(QStringLiteral("fr"));
        // FAIL records the failure and returns from the test, so a lookup that does not throw
        // cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const CorvaneError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("fr")));
    }
}

// Unlike lookupAppLocalizations, which throws for "fr", this function answers with the English
// set, so callers get a usable text set for an unsupported language.
TEST(AppLocalizations, UnsupportedLanguagesFallBackToEnglish) {
    EXPECT_EQ(appLocalizationsFor(QStringLiteral("fr")).localeName(), QStringLiteral("en"));
    EXPECT_EQ(appLocalizationsFor(QStringLiteral("ja_JP")).localeName(), QStringLiteral("ja"));
    EXPECT_EQ(appLocalizationsFor(QStringLiteral("en")).localeName(), QStringLiteral("en"));
}

TEST(AppLocalizations, DelegateLoadsOnlySupportedLocales) {
    const AppLocalizationsDelegate delegate;
    EXPECT_TRUE(delegate.isSupported(QStringLiteral("ja")));
    EXPECT_FALSE(delegate.isSupported(QStringLiteral("fr")));
    EXPECT_EQ(delegate.load(QStringLiteral("ja"))->localeName(), QStringLiteral("ja"));
    EXPECT_THROW(delegate.load(QStringLiteral("fr")), CorvaneError);
    EXPECT_FALSE(delegate.shouldReload(delegate));
}

TEST(AppLocalizations, CurrentTextSetFollowsTheLocaleHolderWithoutARestart) {
    InMemoryPreferencesStore store;
    // The language is stored before the store is shared, so a read through the repository finds
    // "en" from the start.
    store.setString(QStringLiteral("language"), QStringLiteral("en"));
    BasePreferencesRepository::setSharedStore(&store);
    EXPECT_EQ(AppLocalizations::of().localeName(), QStringLiteral("en"));
    localeProvider().update(QStringLiteral("ja"));
    EXPECT_EQ(AppLocalizations::of().localeName(), QStringLiteral("ja"));
    // The update also writes the new language to the store, not just to the holder in memory.
    EXPECT_EQ(store.getString(QStringLiteral("language")), QStringLiteral("ja"));
    // The store is a local of this test, so the shared pointer has to be cleared before it goes
    // out of scope. The checks above are EXPECTs, which do not return early and skip this line.
    BasePreferencesRepository::setSharedStore(nullptr);
}

}  // namespace
