#pragma once
// The typed entry to the stored preferences for the application-wide state holders: applies the defaults
// above the repositories and carries two flags that live only for the run.
#include <optional>

#include <QString>

#include "repositories/app_settings_repository.h"
#include "repositories/device_settings_repository.h"
#include "repositories/ui_settings_repository.h"

class PreferencesStore;

class GlobalStateManager {
public:
    // Over store, or over the repositories' shared store when store is null.
    explicit GlobalStateManager(PreferencesStore* store = nullptr);
    static GlobalStateManager& instance();

    std::optional<QString> language() const { return _app.getLanguage(); }
    bool speakerSettingNotice() const { return _ui.getSpeakerSettingNotice().value_or(true); }
    bool privacyPolicyAgreement() const { return _app.getPrivacyPolicyAgreement().value_or(false); }
    bool pombitAppearance() const { return _ui.getPombitAppearance().value_or(true); }
    bool pombitAnimation() const { return _ui.getPombitAnimation().value_or(true); }
    // Whether the edition of that stored flag was met (ProductIdentity::connectedFlag).
    bool editionConnected(const QString& flag) const { return _device.getEditionConnected(flag).value_or(false); }

    void setLanguage(const QString& language) { _app.setLanguage(language); }
    void setSpeakerSettingNotice(bool on) { _ui.setSpeakerSettingNotice(on); }
    void setPrivacyPolicyAgreement(bool agreed) { _app.setPrivacyPolicyAgreement(agreed); }
    void setPombitAppearance(bool on) { _ui.setPombitAppearance(on); }
    void setPombitAnimation(bool on) { _ui.setPombitAnimation(on); }
    void setEditionConnected(const QString& flag) { _device.setEditionConnected(flag); }

    // The computer speaker-setting notice has been shown in this run (never stored).
    bool speakerSettingDialogShown = false;
    // The guidance for pairing a second neck speaker is open (never stored).
    bool pairingGuidanceOpen = false;

private:
    AppSettingsRepository _app;
    DeviceSettingsRepository _device;
    UISettingsRepository _ui;
};

GlobalStateManager& globalState();
