#include "model/managers/usb_bus_reset_state.h"

void UsbBusResetState::setReset(const QString& uuid) {
    _active = true;
    _uuid = uuid;
    ++_generation;
}

void UsbBusResetState::clearReset() {
    _active = false;
    _uuid.clear();
}

void UsbBusResetState::reset() {
    _active = false;
    _generation = 0;
    _uuid.clear();
}

bool UsbBusResetState::checkMayEnd(int capturedGeneration) const {
    return _active && capturedGeneration >= _generation - 1 && capturedGeneration <= _generation;
}
