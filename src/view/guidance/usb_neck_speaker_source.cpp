/*
 * Adapts the firmware update service's state to the interface the pairing guidance follows.
 * watch() passes each state notification on without its payload, so a listener calls current()
 * again for the new values.
 */
#include "view/guidance/usb_neck_speaker_source.h"

#include "view_model/firmware_update_service.h"

namespace {
class FirmwareStateSource : public UsbNeckSpeakerSource {
public:
    explicit FirmwareStateSource(FirmwareUpdateService& service) : _service(service) {}
    UsbNeckSpeaker current() override {
        const auto& s = _service.value();
        return {s.neckspeakerConnectionState, s.corvaneModel};
    }
    void watch(QObject* owner, std::function<void()> onChange) override {
        _service.state().watch(owner, [onChange](const FirmwareUpdateState&) { onChange(); });
    }

private:
    FirmwareUpdateService& _service;
};

// Not owned: whoever installs a source must set null again before destroying it, since later
// lookups dereference this pointer.
UsbNeckSpeakerSource* installed = nullptr;
}  // namespace

std::unique_ptr<UsbNeckSpeakerSource> firmwareStateNeckSpeakerSource(FirmwareUpdateService& service) {
    return std::make_unique<FirmwareStateSource>(service);
}

UsbNeckSpeakerSource& usbNeckSpeakerSource(UsbNeckSpeakerSource& fallback) {
    return installed ? *installed : fallback;
}

void setUsbNeckSpeakerSourceForTesting(UsbNeckSpeakerSource* source) { installed = source; }
