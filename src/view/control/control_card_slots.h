#pragma once
// The places on the control page whose cards other parts of the application provide. Each slot is one
// function; the page calls it once and lays the widget where the card belongs.
//   newFirmwareBannerSlot: the new-firmware banner above the selector
//   soundModeCardSlot:     the full-width sound-mode card with the equaliser
//   micTestCardSlot:       the microphone-test card at the end of the second row
//   rightsLineSlot:        the Lumenfall edition's rights line under the controls (there only while it applies)
// The cards bind to the selected device's record themselves (the control view-model handed in).
#include <QColor>
#include <QWidget>

#include "platform/state_holder.h"
#include "view/shared/mic_test_playback.h"
#include "view/util/control_context.h"

class FirmwareUpdateService;

QWidget* newFirmwareBannerSlot(const ControlContext& services, FirmwareUpdateService& firmware, QWidget* parent);
QWidget* soundModeCardSlot(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parent);
QWidget* micTestCardSlot(const MicTestServices& services, QWidget* parent);
QWidget* rightsLineSlot(QorControlViewModel& vm, QWidget* parent);
