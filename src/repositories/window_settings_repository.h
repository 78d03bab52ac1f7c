/*
 * Stores width and height as doubles under two separate keys. They are written one at a time, so a
 * reader has to cope with either of them being absent while the other is there.
 */
#pragma once
// The window's content size, stored on every resize and read at start-up.
#include "repositories/base_preferences_repository.h"

class WindowSettingsRepository : public BasePreferencesRepository {
public:
    using BasePreferencesRepository::BasePreferencesRepository;
    static WindowSettingsRepository& instance();

    static inline const QString windowWidthKey = QStringLiteral("windowWidth");
    static inline const QString windowHeightKey = QStringLiteral("windowHeight");

    std::optional<double> getWindowWidth() const { return getDouble(windowWidthKey); }
    void setWindowWidth(double width) { setDouble(windowWidthKey, width); }
    std::optional<double> getWindowHeight() const { return getDouble(windowHeightKey); }
    void setWindowHeight(double height) { setDouble(windowHeightKey, height); }
};
