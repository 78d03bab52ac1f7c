#pragma once
// The places where the settings pages show widgets of other areas: the header's device drop-down, the
// new-firmware banner at the top of the list and the about pane.
#include "view/util/control_context.h"
#include "view/util/page_services.h"

class CorvaneListManager;
class FirmwareUpdateService;
class QWidget;

// The device drop-down of the page headers: the known devices of registry, a choice goes to vm.
QWidget* makeDeviceSelectDropdown(QorControlViewModel& vm, CorvaneListManager& registry, QWidget* parent);
// The new-firmware banner at the top of the settings list, with 16 on its left and right; a press starts
// firmware's update.
QWidget* makeNewFirmwareBannerSlot(const ControlContext& services, FirmwareUpdateService& firmware, QWidget* parent);
// The about pane of the desktop settings area (the settings page hands its bundle; the pane takes its part).
QWidget* makeAboutAppPane(const PageServices& services, QWidget* parent);
