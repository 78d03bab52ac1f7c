#pragma once
// The selected device and the editions met on this computer.
#include "repositories/base_preferences_repository.h"

class DeviceSettingsRepository : public BasePreferencesRepository {
public:
    using BasePreferencesRepository::BasePreferencesRepository;
    static DeviceSettingsRepository& instance();

    static inline const QString selectedDeviceUuidKey = QStringLiteral("selectedDeviceUuid");
    static inline const QString lumenfallModelConnectedKey = QStringLiteral("lmModelConnected");
    static inline const QString duskmireModelConnectedKey = QStringLiteral("duskmireModelConnected");

    std::optional<QString> getSelectedDeviceUuid() const { return getString(selectedDeviceUuidKey); }
    void setSelectedDeviceUuid(const QString& uuid) { setString(selectedDeviceUuidKey, uuid); }
    std::optional<bool> getLumenfallModelConnected() const { return getBool(lumenfallModelConnectedKey); }
    // Only ever stores true: an edition once met stays met.
    void setLumenfallModelConnected() { setBool(lumenfallModelConnectedKey, true); }
    std::optional<bool> getDuskmireModelConnected() const { return getBool(duskmireModelConnectedKey); }
    void setDuskmireModelConnected() { setBool(duskmireModelConnectedKey, true); }
};
