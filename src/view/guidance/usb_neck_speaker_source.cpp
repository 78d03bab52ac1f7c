#include "view/guidance/usb_neck_speaker_source.h"

#include "view_model/firmware_update_service.h"

namespace {
class FirmwareStateSource : public UsbNeckSpeakerSource {
public:
    UsbNeckSpeaker current() override {
        // The firmware update state does not follow the neck speaker on USB yet.
        (void)firmwareUpdateServiceProvider().value();
        return {};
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
