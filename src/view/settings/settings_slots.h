#pragma once
// The places where the settings pages show widgets of other areas: the header's device drop-down, the
// new-firmware banner at the top of the list and the about pane.
#include "view/util/page_services.h"

class QWidget;

// The device drop-down of the page headers.
QWidget* makeDeviceSelectDropdown(const PageServices& services, QWidget* parent);
// The new-firmware banner at the top of the settings list, with 16 on its left and right.
QWidget* makeNewFirmwareBannerSlot(const PageServices& services, QWidget* parent);
// The about pane of the desktop settings area.
QWidget* makeAboutAppPane(const PageServices& services, QWidget* parent);
