/*
 * Turns connection changes and version replies into updated device records. Apart from
 * registration, which adds to the registry directly, the functions leave the given record alone
 * and return the one the caller should keep. The version updates also return whether this very
 * call found newer firmware, which can be false while the record's flags are still set from an
 * earlier one. The neck speaker's lookup relies on the edition in the record, which the
 * transmitter's update stores.
 */
#include "services/device_connection_service.h"

#include "model/corvane_device.h"
#include "model/device_feature_config.h"
#include "model/firmware/firmware_download_info.h"
#include "model/product_identity.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/logger.h"
#include "services/audio_control_service.h"

// A known record is left untouched, including its connection state.
bool DeviceConnectionService::registerDeviceIfNeeded(const QString& uuid, CorvaneListManager& registry) {
    if (registry.has(uuid)) return false;
    auto record = std::make_shared<CorvaneModel>();
    record->uuid = uuid;
    record->transmitterConnectionState = QorConnectionState::connected;
    registry.registerModel(record);
    return true;
}

CorvaneModelPtr DeviceConnectionService::updateTransmitterConnectionState(
    const CorvaneModelPtr& record, QorConnectionState state, const std::function<void()>& markEditionConnected,
    bool sendRequest) {
    // The record comes back still in its old state: the disconnect is stored only by a call
    // without sendRequest. Asking with any other state sends nothing and just stores it.
    if (sendRequest && state == QorConnectionState::disconnected) {
        AudioControlService::withDevice(*record, "setRebootRequest", [](CorvaneDevice& d) { d.setRebootRequest(1); });
        return record;
    }
    auto copy = std::make_shared<CorvaneModel>(*record);
    copy->transmitterConnectionState = state;
    // An edition with the mascot is marked met as soon as its neck speaker is there (the about page's mascot
    // switches wait for it).
    const ProductIdentity* edition = findProductIdentity(record->model, record->region);
    // The new state is not looked at, so the callback can run on each call while the neck speaker
    // is connected, and must tolerate repeats.
    if (record->neckspeakerConnected && edition && edition->isEdition() && markEditionConnected) {
        const DeviceFeatureConfig* config = DeviceFeatureConfig::getDeviceFeatureConfig(record->model, record->region);
        if (config && config->entry(DeviceFeatureKind::pombitDisplay)) markEditionConnected();
    }
    return copy;
}

std::pair<bool, CorvaneModelPtr> DeviceConnectionService::updateTransmitterVersion(
    const PublishedFirmwareSource& published, const CorvaneModelPtr& record, const QString& nxp,
    const QString& skyworks, const QString& dsp, const QString& hdmi, const QString& bluetooth,
    const QString& bluetoothAddress, Region region) {
    auto copy = std::make_shared<CorvaneModel>(*record);
    copy->txNxpVersion = nxp;
    copy->txSkyworksVersion = skyworks;
    copy->txDspVersion = dsp;
    copy->txHdmiVersion = hdmi;
    copy->txBluetoothVersion = bluetooth;
    copy->txBluetoothAddress = bluetoothAddress;
    // An edition no reply names (its reply says common) stays as the record knows it, or it would be lost at
    // every connection.
    const ProductIdentity* known = findProductIdentity(record->model, record->region);
    // A negative reply code marks an edition that no reply names. Such an edition survives a reply
    // of common, but a reply naming another edition replaces it; an edition with a code of 0 or
    // more gives way to common.
    const bool keepKnown = known && known->isEdition() && known->versionReplyCode < 0 && region == Region::common;
    copy->region = keepKnown ? record->region : region;

    bool newFirmware = false;
    // The lookup needs the edition settled just above, not the one in the reply. Without published
    // information the answer is false.
    if (const auto info = published.getFirmwareDownloadInfoForModel(copy->model, copy->region))
        newFirmware = info->isTransmitterNewFirmwareAvailable(
            {copy->txNxpVersion, copy->txSkyworksVersion, copy->txDspVersion, copy->txHdmiVersion,
             copy->txBluetoothVersion});
    if (newFirmware) {
        copy->isNewFirmwareAvailableButtonVisible = true;
        copy->isNewFirmwareAvailable = true;
    }
    return {newFirmware, copy};
}

// The transmitter's versions and edition are carried over unchanged.
std::pair<bool, CorvaneModelPtr> DeviceConnectionService::updateNeckspeakerVersion(
    const PublishedFirmwareSource& published, const CorvaneModelPtr& record, const QString& mcu,
    const QString& skyworks, const QString& intelligo, int clientId) {
    const auto info = published.getFirmwareDownloadInfoForModel(record->model, record->region);
    auto copy = std::make_shared<CorvaneModel>(*record);
    if (clientId == 0) {
        copy->rxMcuVersion = mcu;
        copy->rxSkyworksVersion = skyworks;
        copy->rxIntelligoVersion = intelligo;
    } else {
        copy->rx2ndMcuVersion = mcu;
        copy->rx2ndSkyworksVersion = skyworks;
        copy->rx2ndIntelligoVersion = intelligo;
    }
    // The versions just received are compared, so the same test serves either neck speaker.
    const bool newFirmware = info && info->isNeckspeakerNewFirmwareAvailable({mcu, skyworks, intelligo});
    // The flags are shared by the whole record: if the first speaker is outdated and the second
    // current, the second call returns false but the flags stay set.
    if (newFirmware) {
        copy->isNewFirmwareAvailableButtonVisible = true;
        copy->isNewFirmwareAvailable = true;
    }
    return {newFirmware, copy};
}
