/*
 * Plain in-memory values with no logic or locking: each setter overwrites its own field and leaves
 * the others untouched, so keeping the flags consistent is up to the caller.
 */
#pragma once
// The flags of one device session.
#include "model/model_enums.h"

class DeviceStateManager {
public:
    bool transmitterConnected() const { return _transmitterConnected; }
    void setTransmitterConnected(bool v) { _transmitterConnected = v; }
    bool neckspeakerConnected() const { return _neckspeakerConnected; }
    void setNeckspeakerConnected(bool v) { _neckspeakerConnected = v; }
    bool firmwareUpdating() const { return _firmwareUpdating; }
    void setFirmwareUpdating(bool v) { _firmwareUpdating = v; }
    bool initialized() const { return _initialized; }
    // Once initialized, a session stays so.
    void setInitialized() { _initialized = true; }
    Model model() const { return _model; }
    void setModel(Model m) { _model = m; }

private:
    bool _transmitterConnected = false;
    bool _neckspeakerConnected = false;
    bool _firmwareUpdating = false;
    bool _initialized = false;
    // model() returns this until setModel() runs, so reading tkvrm20 does not prove that a model
    // was set.
    Model _model = Model::tkvrm20;
};
