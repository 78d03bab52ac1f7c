/*
 * Creates the section pages and the two Bluetooth pages of the home page. The functions pass no
 * parent to the pages, so the caller has to take ownership, as HomeTablet::sectionPage() does by
 * adding the page to its stacked widget.
 */
#include "view/home/home_sections.h"

#include "view/control/control_screen.h"
#include "view/diagnostic/diagnostic_screen.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/guidance/add_device_screens.h"
#include "view/guidance/bluetooth_screens.h"
#include "view/home/start_discovery_once.h"
#include "view/settings/settings_main_screen.h"

QWidget* makeControlSection(const PageServices& s) { return new tablet::ControlScreen(s); }
QWidget* makeSettingsSection(const PageServices& s) { return new tablet::SettingsMainScreen(s); }
QWidget* makeFirmwareUpdateSection(const PageServices& s) { return new FirmwareUpdateScreen(s); }
QWidget* makeDiagnosticSection(const PageServices& s) { return new DiagnosticScreen(s, false); }
QWidget* makeBluetoothActivationPage() { return new BluetoothActivationScreen; }
QWidget* makeBluetoothAddDevicePage(StateHolders& state) { return new BluetoothAddDeviceScreen(state); }
