/*
 * Turns a changed setting into a device request and a new record. The given record is not
 * modified: an update sends its request where one is wanted, then returns a changed copy made by
 * copyWith. The plain setters only pick an entry of device_settings and pass it to updateSwitch or
 * updateValue, which share the work. The methods that take a payload decode it and apply it
 * without sending anything. Because requests go out before the copy is made, an exception on the
 * way leaves the caller with the old record.
 */
#include "services/state_update_service.h"

#include <algorithm>

#include "model/corvane_device.h"
#include "model/custom_eq.h"
#include "model/device_codecs.h"
#include "model/device_settings.h"
#include "model/neck_speaker_led_colors.h"
#include "platform/corvane_error.h"
#include "platform/logger.h"
#include "services/audio_control_service.h"

namespace {

int64_t roundAway(double v) { return AudioControlService::round(v); }

void withDevice(const CorvaneModel& record, const char* what, const std::function<void(CorvaneDevice&)>& send) {
    AudioControlService::withDevice(record, what, send);
}

// The copy still shares what the model holds through pointers, such as the presets in customEq. A
// change must put new objects in their place; writing through a pointer would alter the old record
// too.
template <class F>
CorvaneModelPtr copyWith(const CorvaneModelPtr& record, F&& change) {
    auto copy = std::make_shared<CorvaneModel>(*record);
    change(*copy);
    return copy;
}

// Narrows the record's 64-bit ids to the int the request takes, so the ids must fit in one.
std::vector<int> toInts(const std::vector<int64_t>& ids) { return std::vector<int>(ids.begin(), ids.end()); }

// Colour channel 0..1 as the percentage the device takes, truncated.
double percent(double channel) { return static_cast<double>(static_cast<int64_t>(channel * 100.0)); }

bool isNineModeModel(Model model) { return model == Model::tkvrm20 || model == Model::tkvrm20x; }

}  // namespace

CorvaneModelPtr StateUpdateService::updateSelector(const CorvaneModelPtr& record, Selector selector, bool sendRequest) {
    return updateValue(record, device_settings::selector, static_cast<int>(selector), sendRequest);
}

CorvaneModelPtr StateUpdateService::updateSwitch(const CorvaneModelPtr& record, const DeviceSwitch& setting, bool on,
                                                 bool sendRequest) {
    if (sendRequest) withDevice(*record, setting.key, [&](CorvaneDevice& d) { d.setSwitchRequest(setting, on); });
    // setting.field is a pointer to a member of the model, so this one line serves each switch
    // passed in.
    return copyWith(record, [&](CorvaneModel& m) { m.*setting.field = on; });
}

CorvaneModelPtr StateUpdateService::updateCecOnOff(const CorvaneModelPtr& record, bool on, bool sendRequest) {
    return updateSwitch(record, device_settings::cecOnOff, on, sendRequest);
}

int64_t StateUpdateService::rounded(const DeviceValue& setting, double value) {
    // Snaps to a whole number of steps: with a step of 5, 12 gives 2.4, rounded to 2, so 10, while
    // 13 gives 2.6, rounded to 3, so 15. The step must not be 0.
    return roundAway(value / setting.step) * setting.step;
}

bool StateUpdateService::requestDue(const CorvaneModel& record, const DeviceValue& setting, double value) {
    switch (setting.send) {
        case DeviceSend::always: return true;
        // Both sides are rounded, so a move within one step sends nothing: with a step of 5 and 10
        // stored, 12 rounds to 10 and is not sent, while 13 rounds to 15 and is.
        case DeviceSend::onChange: return rounded(setting, value) != rounded(setting, setting.get(record));
        case DeviceSend::never: return false;
    }
    return false;
}

Payload StateUpdateService::requestPayload(const CorvaneModel& record, const DeviceValue& setting, double value) {
    Payload payload;
    if (setting.extra == DeviceRequestExtra::lampColours) {
        const auto index = static_cast<int64_t>(value);
        const auto& settings = record.primaryColorSettings;
        // The value is an index into the colour settings here, and the chosen entry needs two
        // levels, left and right. The test for a negative index comes first because the cast to
        // size_t would turn it into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= settings.size() || settings[static_cast<size_t>(index)].size() < 2)
            throw CorvaneRangeError(QStringLiteral("LED index %1 out of range").arg(index));
        const auto& levels = settings[static_cast<size_t>(index)];
        // Same rounding as the brightness change detection, so the lamps show the level the slider shows.
        const auto left = NeckSpeakerLedColors::getColor(index, roundAway(levels[0]), Side::left, record.model, record.region);
        const auto right =
            NeckSpeakerLedColors::getColor(index, roundAway(levels[1]), Side::right, record.model, record.region);
        // percent cuts the fraction off, so a channel of 0.999 is sent as 99. The loop below then
        // writes its bytes over this payload, which must therefore be filled first.
        payload = CorvaneDevice::primaryColorPayload(percent(left.red), percent(left.green), percent(left.blue),
                                                     percent(right.red), percent(right.green), percent(right.blue),
                                                     0, true);
    }
    // Every entry of the request puts its byte: the changed one its new value, the others their stored ones.
    for (const DeviceValue* v : device_settings::values) {
        // An entry belongs to this request when it is the changed setting itself or is set by the
        // same command; the others are skipped.
        if (v != &setting && !device_settings::setBy(*v, commandValue(setting.request))) continue;
        const auto at = static_cast<size_t>(v->requestIndex);
        // Entries may come in any index order. Growing fills the gap with zeros: index 3 in an
        // empty payload makes four bytes, and the first three stay 0 unless their own entries
        // write them. A longer payload keeps its length.
        if (payload.size() <= at) payload.resize(at + 1, 0);
        payload[at] = v->toRequest(static_cast<int>(rounded(*v, v == &setting ? value : v->get(record))));
    }
    return payload;
}

CorvaneModelPtr StateUpdateService::updateValue(const CorvaneModelPtr& record, const DeviceValue& setting, double value,
                                                bool sendRequest) {
    // requestDue reads the old record, so it compares the new value with the one stored before
    // this change.
    if (sendRequest && requestDue(*record, setting, value)) {
        // Built before the device is involved, so an LED index out of range throws with nothing
        // sent. When no request is due, this range check does not run either.
        const Payload payload = requestPayload(*record, setting, value);
        withDevice(*record, setting.key, [&](CorvaneDevice& d) { d.setValueRequest(setting, payload); });
    }
    // The record takes the value even when no request went out, so a move too small to send is
    // still kept.
    return copyWith(record, [&](CorvaneModel& m) { setting.set(m, value); });
}

CorvaneModelPtr StateUpdateService::updateChatInputSelector(const CorvaneModelPtr& record, ChatSelector selector,
                                                            bool sendRequest) {
    return updateValue(record, device_settings::chatSelectorSetting, static_cast<int>(selector), sendRequest);
}

CorvaneModelPtr StateUpdateService::updateBtAutoConnect(const CorvaneModelPtr& record, bool on, bool sendRequest) {
    return updateSwitch(record, device_settings::btAutoConnect, on, sendRequest);
}

CorvaneModelPtr StateUpdateService::updatePowerOnSound(const CorvaneModelPtr& record, bool on, bool sendRequest) {
    return updateSwitch(record, device_settings::powerOnSound, on, sendRequest);
}

CorvaneModelPtr StateUpdateService::updateLighting(const CorvaneModelPtr& record, bool on, bool sendRequest) {
    return updateSwitch(record, device_settings::lighting, on, sendRequest);
}

CorvaneModelPtr StateUpdateService::updateAutoOff(const CorvaneModelPtr& record, bool enabled) {
    // Unlike the switches above, this one has no sendRequest choice: each call asks for the
    // request.
    withDevice(*record, "setAutoPowerOffRequest", [&](CorvaneDevice& d) { d.setAutoPowerOffRequest(enabled); });
    return copyWith(record, [&](CorvaneModel& m) { m.autoOff = enabled; });
}

CorvaneModelPtr StateUpdateService::updateAutoOffDuration(const CorvaneModelPtr& record, double minutes,
                                                          bool sendRequest) {
    return updateValue(record, device_settings::autoOffDuration, minutes, sendRequest);
}

CorvaneModelPtr StateUpdateService::updateUsbAudioDelay(const CorvaneModelPtr& record, double ms, bool sendRequest) {
    return updateValue(record, device_settings::usbAudioDelay, ms, sendRequest);
}

CorvaneModelPtr StateUpdateService::updateHdmiAudioDelay(const CorvaneModelPtr& record, double ms, bool sendRequest) {
    return updateValue(record, device_settings::hdmiAudioDelay, ms, sendRequest);
}

CorvaneModelPtr StateUpdateService::updateTvAudioDelay(const CorvaneModelPtr& record, double ms, bool sendRequest) {
    return updateValue(record, device_settings::tvAudioDelay, ms, sendRequest);
}

CorvaneModelPtr StateUpdateService::updateOPSoundLevel(const CorvaneModelPtr& record, double level) {
    // The true only allows the request; requestDue still decides by the setting's send mode
    // whether it goes out.
    return updateValue(record, device_settings::opSoundLevel, level, true);
}

CorvaneModelPtr StateUpdateService::updateLedIndex(const CorvaneModelPtr& record, int64_t index, bool sendRequest) {
    // updateValue works on doubles, which hold small indices exactly; requestPayload casts back to
    // an integer where it looks up lamp colours.
    return updateValue(record, device_settings::ledIndex, static_cast<double>(index), sendRequest);
}

CorvaneModelPtr StateUpdateService::updateSoundModeEnable(const CorvaneModelPtr& record, int position, bool enabled) {
    // position indexes the stored flags and is not a mode id. It is checked before anything is
    // sent.
    if (position < 0 || static_cast<size_t>(position) >= record->soundModeEnable.size())
        throw CorvaneRangeError(QStringLiteral("sound mode position %1 out of range").arg(position));
    // The request carries the whole list of flags, so the change is made in a local copy that
    // serves the request first and is moved into the new record afterwards.
    std::vector<bool> flags = record->soundModeEnable;
    flags[static_cast<size_t>(position)] = enabled;
    withDevice(*record, "setSoundModeAdvancedRequest",
               [&](CorvaneDevice& d) { d.setSoundModeAdvancedRequest(flags, toInts(record->soundModeOrder)); });
    return copyWith(record, [&](CorvaneModel& m) { m.soundModeEnable = std::move(flags); });
}

CorvaneModelPtr StateUpdateService::updateSoundModeOrder(const CorvaneModelPtr& record, std::vector<int64_t> order) {
    // One request carries flags and order together; the stored flags go along unchanged with the
    // new order.
    withDevice(*record, "setSoundModeAdvancedRequest",
               [&](CorvaneDevice& d) { d.setSoundModeAdvancedRequest(record->soundModeEnable, toInts(order)); });
    return copyWith(record, [&](CorvaneModel& m) { m.soundModeOrder = std::move(order); });
}

CorvaneModelPtr StateUpdateService::updateSoundModeOrderEnable(const CorvaneModelPtr& record,
                                                               std::span<const uint8_t> payload) {
    auto detail = device_codecs::SoundModeDetail::decode(payload);
    // A payload that cannot be decoded is an error for the caller, while a decoded one that does
    // not fit a nine-mode model is only logged below.
    if (!detail) throw CorvaneRangeError(QStringLiteral("sound mode detail of %1 bytes").arg(payload.size()));
    if (isNineModeModel(record->model)) {
        detail = detail->fittedToNineModes();
        if (!detail) {
            logger().warning(QStringLiteral("sound mode detail of %1 not applied: its mode ids are not the nine "
                                            "modes 0 to 8 once each")
                                 .arg(record->uuid));
            // Returns the same pointer, not a copy, so nothing in the record changes.
            return record;
        }
    }
    // Flags and order come from the same payload and are replaced together, so the record never
    // pairs new flags with an old order.
    return copyWith(record, [&](CorvaneModel& m) {
        m.soundModeEnable = std::move(detail->enable);
        m.soundModeOrder = std::move(detail->order);
    });
}

CorvaneModelPtr StateUpdateService::updateCustomEqValueFrontRearAll(const CorvaneModelPtr& record,
                                                                    std::span<const uint8_t> payload) {
    const auto layout = device_codecs::PresetLayout::decode(payload);
    if (!layout) throw CorvaneRangeError(QStringLiteral("custom preset of %1 bytes").arg(payload.size()));
    const int number = layout->number;
    // Numbers outside 1 to 3 give a null result, not an exception, so callers must test for it. A
    // number in range whose preset the record lacks throws below.
    if (number == 0 || number > 3) return nullptr;
    // Preset numbers start at 1 and positions at 0: number 2 is position 1.
    const auto position = static_cast<size_t>(number - 1);
    if (position >= record->customEq.size() || !record->customEq[position])
        throw CorvaneRangeError(QStringLiteral("custom preset %1 of %2").arg(number).arg(record->customEq.size()));

    std::vector<CustomEqPtr> presets;
    presets.reserve(record->customEq.size());
    for (size_t i = 0; i < record->customEq.size(); ++i) {
        const auto& p = record->customEq[i];
        if (!p) {
            // An empty slot stays in the list, because dropping it would shift the later presets
            // away from their numbers.
            presets.push_back(nullptr);
            continue;
        }
        // Each preset is copied because the old record still points at the existing ones; only the
        // one at position then gets the new gains and base mode.
        auto fresh = std::make_shared<CustomEq>(*p);
        if (i == position) {
            fresh->values.assign(layout->gains.begin(), layout->gains.end());
            fresh->baseSoundMode = record->getSoundMode(layout->baseModeId);
        }
        presets.push_back(std::move(fresh));
    }
    // Needs the new gains, so it runs before the next line moves the presets away. The result is
    // the record itself or a copy with the display flag cleared.
    const auto base = _checkAndUpdateDisplayBothFrontRearEq(record, presets, position);
    return base->updateCustomEq(std::move(presets));
}

CorvaneModelPtr StateUpdateService::_checkAndUpdateDisplayBothFrontRearEq(const CorvaneModelPtr& record,
                                                                          const std::vector<CustomEqPtr>& presets,
                                                                          size_t position) {
    // The flag is only ever cleared here: once it is false, equal gains do not set it again.
    if (!record->displayBothFrontRearEq) return record;
    if (position >= presets.size() || !presets[position]) return record;
    const auto& v = presets[position]->values;
    // Both groups of twelve gains are needed for the comparison; with fewer values the flag stays
    // as it is.
    if (v.size() < 24) return record;
    // Compares gain 0 with 12, 1 with 13, up to 11 with 23. If gain 3 is 2 and gain 15 is 0, the
    // fourth round returns a copy with the flag off; if all twelve pairs match, the record comes
    // back as it was.
    for (size_t i = 0; i < 12; ++i)
        if (!(v[i] == v[i + 12])) return copyWith(record, [](CorvaneModel& m) { m.displayBothFrontRearEq = false; });
    return record;
}
