#pragma once
// The places on the control page whose cards other parts of the application provide. Each slot is one
// function; the page calls it once and lays the widget where the card belongs.
//   newFirmwareBannerSlot: the new-firmware banner above the selector
//   soundModeCardSlot:     the full-width sound-mode card with the equaliser
//   micTestCardSlot:       the microphone-test card at the end of the second row
//   rightsLineSlot:        the Lumenfall edition's rights line under the controls (there only while it applies)
// The cards bind to the selected device's record themselves (the control view-model of the services handed in).
#include <QWidget>

#include "view/util/page_services.h"

QWidget* newFirmwareBannerSlot(const PageServices& services, QWidget* parent);
QWidget* soundModeCardSlot(const PageServices& services, QWidget* parent);
QWidget* micTestCardSlot(const PageServices& services, QWidget* parent);
QWidget* rightsLineSlot(const PageServices& services, QWidget* parent);
