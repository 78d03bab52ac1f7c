/*
 * Changes one sound setting at a time on shared device records. A record passed in is never
 * altered: the new value goes into a copy, and the caller must keep the returned pointer or the
 * change is lost. Requests leave through withDevice, which skips them when there is no live
 * session and swallows failures, so the returned record holds the new value whether or not the
 * device received it. The plain numbers share updateNumber, and the equalizer edits share
 * updateCustomEq.
 */
#include "services/audio_control_service.h"

#include <cmath>
#include <exception>

#include "model/corvane_device.h"
#include "model/custom_eq.h"
#include "model/device_settings.h"
#include "services/state_update_service.h"
#include "platform/logger.h"

namespace {
constexpr double flatStep = 12.0;
// Bands 0..11 are the front half and 12..23 the rear half, so the rear partner of band b is b +
// 12: 3 pairs with 15.
constexpr int bandCount = 24;
constexpr int frontBandCount = 12;
}  // namespace

int64_t AudioControlService::round(double value) { return std::llround(value); }

// The request runs before this returns, which is why callers may pass lambdas that capture their
// locals by reference. The caller gets no sign of whether anything was sent.
void AudioControlService::withDevice(const CorvaneModel& record, const char* what,
                                     const std::function<void(CorvaneDevice&)>& send) {
    // A record may still hold a session that has closed (the device left, or a new session is starting):
    // requests go to a live session only.
    if (!record.corvaneDevice || record.corvaneDevice->isClosed()) return;
    try {
        send(*record.corvaneDevice);
    } catch (const std::exception& e) {
        logger().error(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromUtf8(e.what())));
    } catch (...) {
        // Something not derived from std::exception carries no text to log, but it must not escape
        // to the caller either.
        logger().error(QStringLiteral("%1 failed").arg(QLatin1String(what)));
    }
}

// The member pointer picks the field for both reading the old value and writing the new one, so
// field and request must belong to the same setting.
CorvaneModelPtr AudioControlService::updateNumber(const CorvaneModelPtr& record, double CorvaneModel::*field,
                                                  double value, bool sendRequest, const char* what,
                                                  void (CorvaneDevice::*request)(int)) {
    if (sendRequest) {
        // With 40.2 stored, 40.4 sends nothing (both round to 40) and is kept; 40.6 then rounds to
        // 41 and is sent. The comparison is with the record, not the device: after 50 was stored
        // with sendRequest false, passing 50 again with true sends nothing.
        const int64_t next = round(value);
        if (round((*record).*field) != next)
            withDevice(*record, what, [&](CorvaneDevice& d) { (d.*request)(static_cast<int>(next)); });
    }
    auto copy = std::make_shared<CorvaneModel>(*record);
    (*copy).*field = value;
    return copy;
}

CorvaneModelPtr AudioControlService::updateVolume(const CorvaneModelPtr& record, double value, bool sendRequest) {
    return updateNumber(record, &CorvaneModel::volume, value, sendRequest, "setVolumeRequest",
                        &CorvaneDevice::setVolumeRequest);
}

CorvaneModelPtr AudioControlService::updateSpeakerBalance(const CorvaneModelPtr& record, double value,
                                                          bool sendRequest) {
    return updateNumber(record, &CorvaneModel::speakerBalance, value, sendRequest, "setRearSpeakerVolumeRequest",
                        &CorvaneDevice::setRearSpeakerVolumeRequest);
}

CorvaneModelPtr AudioControlService::updateBassLevel(const CorvaneModelPtr& record, double value, bool sendRequest) {
    return updateNumber(record, &CorvaneModel::bassLevel, value, sendRequest, "setBassLevelRequest",
                        &CorvaneDevice::setBassLevelRequest);
}

CorvaneModelPtr AudioControlService::updateChatVolume(const CorvaneModelPtr& record, double value, bool sendRequest) {
    return updateNumber(record, &CorvaneModel::chatVolume, value, sendRequest, "setChatVolumeRequest",
                        &CorvaneDevice::setChatVolumeRequest);
}

CorvaneModelPtr AudioControlService::updateVolumeBalance(const CorvaneModelPtr& record, double value,
                                                         bool sendRequest) {
    return updateNumber(record, &CorvaneModel::volumeBalance, value, sendRequest, "setVolumeBalanceRequest",
                        &CorvaneDevice::setVolumeBalanceRequest);
}

CorvaneModelPtr AudioControlService::updateVirtualSurround(const CorvaneModelPtr& record, bool value,
                                                           bool sendRequest) {
    return StateUpdateService::updateSwitch(record, device_settings::virtualSurround, value, sendRequest);
}

CorvaneModelPtr AudioControlService::updateSoundMode(const CorvaneModelPtr& record, SoundModePtr mode,
                                                     bool sendRequest) {
    // A null mode is not sent but is still stored below, after which getEqValue answers flat. The
    // id is read here, before the pointer is moved into the copy.
    if (sendRequest && mode)
        withDevice(*record, "setSoundModeRequest", [&](CorvaneDevice& d) { d.setSoundModeRequest(mode->value); });
    auto copy = std::make_shared<CorvaneModel>(*record);
    copy->soundMode = std::move(mode);
    return copy;
}

namespace {
bool isCustomId(int id) { return id >= 6 && id <= 8; }
}  // namespace

double AudioControlService::getEqValue(const CorvaneModel& record, int band) {
    const auto& mode = record.soundMode;
    if (!mode || band < 0) return flatStep;
    const auto b = static_cast<size_t>(band);
    // Custom modes (ids 6..8) take their gains from the record's own presets, the others from the
    // mode itself.
    if (!isCustomId(mode->value)) return b < mode->eq.size() ? static_cast<double>(mode->eq[b]) : flatStep;
    // A negative customNo() turns into a huge index here, so the size check below rejects it too.
    const auto slot = static_cast<size_t>(mode->customNo());
    if (slot >= record.customEq.size() || !record.customEq[slot]) return flatStep;
    const auto& values = record.customEq[slot]->values;
    return b < values.size() ? values[b] : flatStep;
}

// All checks come before the copying, so an edit that cannot apply returns the same pointer and
// sends nothing.
CorvaneModelPtr AudioControlService::updateCustomEq(const CorvaneModelPtr& record, int band, double value,
                                                    bool frontRear) {
    const auto& mode = record->soundMode;
    if (!mode || !isCustomId(mode->value)) return record;
    const int limit = frontRear ? frontBandCount : bandCount;
    if (band < 0 || band >= limit) return record;
    const auto slot = static_cast<size_t>(mode->customNo());
    if (slot >= record->customEq.size() || !record->customEq[slot]) return record;
    const auto& old = *record->customEq[slot];
    const auto b = static_cast<size_t>(band);
    // The highest index written below; checking it covers both writes. Band 3 with its rear
    // partner needs index 15, so at least 16 stored values.
    const size_t highest = frontRear ? b + frontBandCount : b;
    if (highest >= old.values.size()) return record;

    std::vector<CustomEqPtr> presets;
    presets.reserve(record->customEq.size());
    std::shared_ptr<CustomEq> changed;
    // Every preset is copied, not just the edited one, so the new record shares none with the old.
    // Empty slots stay empty; changed cannot be null, as its slot was checked above.
    for (size_t i = 0; i < record->customEq.size(); ++i) {
        const auto& p = record->customEq[i];
        auto fresh = p ? std::make_shared<CustomEq>(*p) : nullptr;
        if (i == slot) changed = fresh;
        presets.push_back(std::move(fresh));
    }
    changed->values[b] = value;
    if (frontRear) changed->values[b + frontBandCount] = value;

    // old still holds the previous value because only the copy was written. The request carries
    // the whole preset, so both bands must be set before it goes out: 12.4 to 12.6 is sent (12 to
    // 13), 12.6 to 12.9 is only stored.
    if (round(old.values[b]) != round(value))
        withDevice(*record, "setPresetParameterRequest",
                   [&](CorvaneDevice& d) { d.setPresetParameterRequest(static_cast<int>(slot), *changed); });
    return record->updateCustomEq(std::move(presets));
}

CorvaneModelPtr AudioControlService::updateCustomEqValue(const CorvaneModelPtr& record, int band, double value) {
    return updateCustomEq(record, band, value, false);
}

CorvaneModelPtr AudioControlService::updateCustomEqValueFrontRear(const CorvaneModelPtr& record, int band,
                                                                  double value) {
    return updateCustomEq(record, band, value, true);
}
