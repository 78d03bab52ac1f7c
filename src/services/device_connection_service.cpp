#include "services/device_connection_service.h"

#include "model/corvane_device.h"
#include "model/firmware/firmware_download_info.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/logger.h"
#include "services/audio_control_service.h"

bool DeviceConnectionService::registerDeviceIfNeeded(const QString& uuid, CorvaneListManager& registry) {
    if (registry.has(uuid)) return false;
    auto record = std::make_shared<CorvaneModel>();
    record->uuid = uuid;
    record->transmitterConnectionState = QorConnectionState::connected;
    registry.registerModel(record);
    return true;
}

CorvaneModelPtr DeviceConnectionService::updateTransmitterConnectionState(
    const CorvaneModelPtr& record, QorConnectionState state, const std::function<void()>& markLumenfallConnected,
    bool sendRequest) {
    if (sendRequest && state == QorConnectionState::disconnected) {
        AudioControlService::withDevice(*record, "setRebootRequest", [](CorvaneDevice& d) { d.setRebootRequest(1); });
        return record;
    }
    auto copy = std::make_shared<CorvaneModel>(*record);
    copy->transmitterConnectionState = state;
    if (record->neckspeakerConnected && record->model == Model::tkvrm20x && record->region == Region::lumenfall &&
        markLumenfallConnected)
        markLumenfallConnected();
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
    // The reply only knows Lumenfall or common: a TK-VRM20X known as Duskmire stays Duskmire when it says
    // common, or the edition would be lost at every connection.
    const bool keepDuskmire =
        record->model == Model::tkvrm20x && record->region == Region::duskmire && region == Region::common;
    copy->region = keepDuskmire ? Region::duskmire : region;

    bool newFirmware = false;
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
    const bool newFirmware = info && info->isNeckspeakerNewFirmwareAvailable({mcu, skyworks, intelligo});
    if (newFirmware) {
        copy->isNewFirmwareAvailableButtonVisible = true;
        copy->isNewFirmwareAvailable = true;
    }
    return {newFirmware, copy};
}
