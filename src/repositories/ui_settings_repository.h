/*
 * Maps three on/off switches to boolean keys of the shared preferences, with no state of its own.
 * Each getter keeps "never set" apart from false, so the caller has to choose the default.
 */
#pragma once
// Mascot switches and the speaker-setting notice switch.
#include "repositories/base_preferences_repository.h"

class UISettingsRepository : public BasePreferencesRepository {
public:
    using BasePreferencesRepository::BasePreferencesRepository;
    static UISettingsRepository& instance();

    // These names tie the switches to values already stored; renaming one makes its switch read as
    // unset.
    static inline const QString pombitAnimationKey = QStringLiteral("pombitAnimation");
    static inline const QString pombitAppearanceKey = QStringLiteral("pombitAppearance");
    static inline const QString speakerSettingNoticeKey = QStringLiteral("speakerSettingNotice");

    std::optional<bool> getPombitAnimation() const { return getBool(pombitAnimationKey); }
    void setPombitAnimation(bool on) { setBool(pombitAnimationKey, on); }
    std::optional<bool> getPombitAppearance() const { return getBool(pombitAppearanceKey); }
    void setPombitAppearance(bool on) { setBool(pombitAppearanceKey, on); }
    std::optional<bool> getSpeakerSettingNotice() const { return getBool(speakerSettingNoticeKey); }
    void setSpeakerSettingNotice(bool on) { setBool(speakerSettingNoticeKey, on); }
};
