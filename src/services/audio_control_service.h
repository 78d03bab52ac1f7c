#pragma once
// Sound settings of a device record: each update returns a copy with one field replaced and, when asked,
// sends the matching request on the record's session. Numbers go to the device rounded (halves away from
// zero) and only when the rounded value changed; the record keeps the unrounded value.
#include <cstdint>
#include <functional>

#include "model/corvane_model.h"

class AudioControlService {
public:
    static CorvaneModelPtr updateVolume(const CorvaneModelPtr& record, double value, bool sendRequest);
    static CorvaneModelPtr updateSpeakerBalance(const CorvaneModelPtr& record, double value, bool sendRequest);
    static CorvaneModelPtr updateBassLevel(const CorvaneModelPtr& record, double value, bool sendRequest);
    static CorvaneModelPtr updateChatVolume(const CorvaneModelPtr& record, double value, bool sendRequest);
    static CorvaneModelPtr updateVolumeBalance(const CorvaneModelPtr& record, double value, bool sendRequest);
    // Sent whenever asked, also for the current value.
    static CorvaneModelPtr updateVirtualSurround(const CorvaneModelPtr& record, bool value, bool sendRequest);
    static CorvaneModelPtr updateSoundMode(const CorvaneModelPtr& record, SoundModePtr mode, bool sendRequest);

    // The gain of band 0..23 of the current mode: the preset's step, or the custom preset's stored value.
    // Flat (12) when there is no current mode, no such preset or no such band.
    static double getEqValue(const CorvaneModel& record, int band);
    // One band (0..23) of the current custom preset; sends the preset when the band's rounded value changed.
    // The record itself when the current mode is not custom, or the mode, preset or band is missing.
    static CorvaneModelPtr updateCustomEqValue(const CorvaneModelPtr& record, int band, double value);
    // Front band 0..11 and its rear band together; judged on the front band.
    static CorvaneModelPtr updateCustomEqValueFrontRear(const CorvaneModelPtr& record, int band, double value);

    // The nearest integer, halves away from zero.
    static int64_t round(double value);
    // Runs a request on the record's session when one is attached; a failure is logged, never thrown.
    static void withDevice(const CorvaneModel& record, const char* what, const std::function<void(CorvaneDevice&)>& send);

private:
    static CorvaneModelPtr updateNumber(const CorvaneModelPtr& record, double CorvaneModel::*field, double value,
                                        bool sendRequest, const char* what, void (CorvaneDevice::*request)(int));
    static CorvaneModelPtr updateCustomEq(const CorvaneModelPtr& record, int band, double value, bool frontRear);
};
