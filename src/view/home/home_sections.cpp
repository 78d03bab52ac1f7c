#include "view/home/home_sections.h"

#include "view/control/control_screen.h"
#include "view/diagnostic/diagnostic_screen.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/guidance/add_device_screens.h"
#include "view/guidance/bluetooth_screens.h"
#include "view/home/start_discovery_once.h"
#include "view/settings/settings_main_screen.h"
#include "view/shared/firmware_update_container.h"
#include "view/shell/process_services.h"

QWidget* makeControlSection() { return new tablet::ControlScreen; }
QWidget* makeSettingsSection() { return new tablet::SettingsMainScreen; }
QWidget* makeFirmwareUpdateSection() { return new FirmwareUpdateScreen(withInstalledFirmwareService(processWideServices())); }
QWidget* makeDiagnosticSection() { return new DiagnosticScreen(processWideServices(), false); }
QWidget* makeBluetoothActivationPage() { return new BluetoothActivationScreen; }
QWidget* makeBluetoothAddDevicePage() { return new BluetoothAddDeviceScreen(processWideServices()); }
