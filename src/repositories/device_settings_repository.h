#pragma once
// The selected device and the editions met on this computer.
#include "repositories/base_preferences_repository.h"

class DeviceSettingsRepository : public BasePreferencesRepository {
public:
    using BasePreferencesRepository::BasePreferencesRepository;
    static DeviceSettingsRepository& instance();

    static inline const QString selectedDeviceUuidKey = QStringLiteral("selectedDeviceUuid");

    std::optional<QString> getSelectedDeviceUuid() const { return getString(selectedDeviceUuidKey); }
    void setSelectedDeviceUuid(const QString& uuid) { setString(selectedDeviceUuidKey, uuid); }
    // The flag that an edition was met, under the key the product table gives it ("lmModelConnected").
    std::optional<bool> getEditionConnected(const QString& key) const { return getBool(key); }
    // Only ever stores true: an edition once met stays met.
    void setEditionConnected(const QString& key) { setBool(key, true); }
};
