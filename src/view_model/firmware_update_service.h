#pragma once
// The firmware update's protocol listener and the holder of the update screens' state. It registers with the
// device manager when it is made; it must exist before discovery starts, because a listener added during an
// event's fan-out would end that fan-out. The transfer itself and its screens build on this state.
#include "model/firmware/firmware_update_state.h"
#include "model/managers/corvane_protocol_listener.h"
#include "platform/state_holder.h"

class CorvaneManager;

class FirmwareUpdateService : public CorvaneProtocolListener {
public:
    // Registers with manager (the process-wide one when null) and never leaves its list.
    explicit FirmwareUpdateService(CorvaneManager* manager = nullptr);

    StateHolder<FirmwareUpdateState>& state() { return _state; }
    const FirmwareUpdateState& value() { return _state.value(); }
    // Shows another page of the update screens. The updating and error pages lock navigation for the run:
    // the lock is published first, then the page, so a reader of every record sees the lock first.
    void setScreen(FirmwareUpdateScreenType screen);

private:
    StateHolder<FirmwareUpdateState> _state;
};

FirmwareUpdateService& firmwareUpdateServiceProvider();
