/*
 * Names the keys for the language and the two agreements and passes each call on to the typed
 * accessors of the base class. A getter gives nothing for a key that was never stored, so "not
 * asked yet" stays distinct from a stored false.
 */
#pragma once
// Language, licence agreement and privacy-policy agreement.
#include "repositories/base_preferences_repository.h"

class AppSettingsRepository : public BasePreferencesRepository {
public:
    using BasePreferencesRepository::BasePreferencesRepository;
    static AppSettingsRepository& instance();

    // The text is the name in the stored settings: changing it makes values saved earlier
    // unreadable.
    static inline const QString languageKey = QStringLiteral("language");
    static inline const QString eulaAgreedVersionKey = QStringLiteral("eulaAgreedVersion");
    static inline const QString privacyPolicyAgreementKey = QStringLiteral("privacyPolicyAgreement");

    std::optional<QString> getLanguage() const { return getString(languageKey); }
    void setLanguage(const QString& language) { setString(languageKey, language); }
    std::optional<QString> getEulaAgreedVersion() const { return getString(eulaAgreedVersionKey); }
    void setEulaAgreedVersion(const QString& version) { setString(eulaAgreedVersionKey, version); }
    std::optional<bool> getPrivacyPolicyAgreement() const { return getBool(privacyPolicyAgreementKey); }
    void setPrivacyPolicyAgreement(bool agreed) { setBool(privacyPolicyAgreementKey, agreed); }
    // Returns the agreement to unanswered, which setting false would not do.
    void removePrivacyPolicyAgreement() { remove(privacyPolicyAgreementKey); }
};
