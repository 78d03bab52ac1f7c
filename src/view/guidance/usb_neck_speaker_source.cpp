#include "view/guidance/usb_neck_speaker_source.h"

#include "view_model/firmware_update_service.h"

namespace {
class FirmwareStateSource : public UsbNeckSpeakerSource {
public:
    UsbNeckSpeaker current() override {
        const auto& s = firmwareUpdateServiceProvider().value();
        return {s.neckspeakerConnectionState, s.corvaneModel};
    }
    void watch(QObject* owner, std::function<void()> onChange) override {
        firmwareUpdateServiceProvider().state().watch(owner, [onChange](const FirmwareUpdateState&) { onChange(); });
    }
};

UsbNeckSpeakerSource* installed = nullptr;
}  // namespace

UsbNeckSpeakerSource& usbNeckSpeakerSource() {
    static FirmwareStateSource firmwareState;
    return installed ? *installed : firmwareState;
}

void setUsbNeckSpeakerSourceForTesting(UsbNeckSpeakerSource* source) { installed = source; }
