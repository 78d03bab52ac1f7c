#pragma once
// Device settings other than the sound levels: each update returns a copy of the record with the new value and,
// where it sends, starts the matching request on the record's session. Also decodes the sound-mode detail
// (status 0x53) and custom-preset (status 0x50..0x52) payloads into a record; decoders never send.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/corvane_model.h"
#include "model/protocol/frame.h"

struct DeviceSwitch;
struct DeviceValue;

class StateUpdateService {
public:
    // Switches: sent whenever asked with a device attached, also for the current value. updateSwitch serves
    // every on/off setting of device_settings.h; the named ones below are its entry points.
    static CorvaneModelPtr updateSwitch(const CorvaneModelPtr& record, const DeviceSwitch& setting, bool on,
                                        bool sendRequest);
    // Value settings: with sendRequest, sent by the entry's rule (always, when its rounded value changed, or
    // never) with a device attached. updateValue serves every value setting of device_settings.h; the named
    // ones below are its entry points.
    static CorvaneModelPtr updateValue(const CorvaneModelPtr& record, const DeviceValue& setting, double value,
                                       bool sendRequest);
    // The value rounded to the entry's step, halves away from zero.
    static int64_t rounded(const DeviceValue& setting, double value);
    // Whether the entry's rule sends the request for a change of the record to value.
    static bool requestDue(const CorvaneModel& record, const DeviceValue& setting, double value);
    // The set request's payload for a change of the record to value: the bytes of every entry sharing the
    // request (the others' from the record) and what else the request carries. CorvaneRangeError for an LED
    // index outside primaryColorSettings.
    static Payload requestPayload(const CorvaneModel& record, const DeviceValue& setting, double value);
    static CorvaneModelPtr updateSelector(const CorvaneModelPtr& record, Selector selector, bool sendRequest);
    static CorvaneModelPtr updateCecOnOff(const CorvaneModelPtr& record, bool on, bool sendRequest);
    static CorvaneModelPtr updateChatInputSelector(const CorvaneModelPtr& record, ChatSelector selector,
                                                   bool sendRequest);
    static CorvaneModelPtr updateBtAutoConnect(const CorvaneModelPtr& record, bool on, bool sendRequest);
    static CorvaneModelPtr updatePowerOnSound(const CorvaneModelPtr& record, bool on, bool sendRequest);
    static CorvaneModelPtr updateLighting(const CorvaneModelPtr& record, bool on, bool sendRequest);
    // Always sends with a device attached; leaves the duration.
    static CorvaneModelPtr updateAutoOff(const CorvaneModelPtr& record, bool enabled);
    // Sends min(round(minutes), 20) when the rounded minutes changed; autoOff follows (minutes != 0).
    static CorvaneModelPtr updateAutoOffDuration(const CorvaneModelPtr& record, double minutes, bool sendRequest);
    // Send all three delays when the changed one's 10-ms step changed, each on its 10-ms step: the changed one
    // with its new value, the other two with their stored ones.
    static CorvaneModelPtr updateUsbAudioDelay(const CorvaneModelPtr& record, double ms, bool sendRequest);
    static CorvaneModelPtr updateHdmiAudioDelay(const CorvaneModelPtr& record, double ms, bool sendRequest);
    static CorvaneModelPtr updateTvAudioDelay(const CorvaneModelPtr& record, double ms, bool sendRequest);
    // Sends round(level) when it changed (always asked to send: a reported level is not taken).
    static CorvaneModelPtr updateOPSoundLevel(const CorvaneModelPtr& record, double level);
    // With sendRequest: CorvaneRangeError for an index outside primaryColorSettings (nothing sent); sends the
    // index's two lamp colours (levels truncated) with indexOnly. Without: stores the index as given.
    static CorvaneModelPtr updateLedIndex(const CorvaneModelPtr& record, int64_t index, bool sendRequest);
    // CorvaneRangeError for a position outside soundModeEnable (nothing sent).
    static CorvaneModelPtr updateSoundModeEnable(const CorvaneModelPtr& record, int position, bool enabled);
    static CorvaneModelPtr updateSoundModeOrder(const CorvaneModelPtr& record, std::vector<int64_t> order);

    // Sound-mode detail payload: twelve flags and twelve ids. A nine-mode device (TK-VRM20, TK-VRM20X) keeps
    // flags 0..8 and its nine ids (device_codecs::SoundModeDetail::fittedToNineModes); ids that do not fit
    // leave its stored lists and are logged. CorvaneRangeError for a payload shorter than 14 bytes.
    static CorvaneModelPtr updateSoundModeOrderEnable(const CorvaneModelPtr& record, std::span<const uint8_t> payload);
    // Custom preset payload. None (no change) for a preset number 0 or above 3. CorvaneRangeError for a payload
    // shorter than 26 bytes or a number above the record's preset count.
    static CorvaneModelPtr updateCustomEqValueFrontRearAll(const CorvaneModelPtr& record,
                                                           std::span<const uint8_t> payload);
    // Switches the combined front/rear display off when the preset's rear bands differ from its front bands.
    static CorvaneModelPtr _checkAndUpdateDisplayBothFrontRearEq(const CorvaneModelPtr& record,
                                                                 const std::vector<CustomEqPtr>& presets,
                                                                 size_t position);

};
