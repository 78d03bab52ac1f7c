#pragma once
// The pages of the desktop home page's sections (in the order of NavigationSection) and of its two Bluetooth
// gates, each made from the services the home page is handed. Each page is made by one function here, so a
// section's own page replaces its stand-in in one line.
class QWidget;
struct PageServices;

QWidget* makeControlSection(const PageServices& services);         // NavigationSection::control
QWidget* makeSettingsSection(const PageServices& services);        // NavigationSection::settings
QWidget* makeFirmwareUpdateSection(const PageServices& services);  // NavigationSection::firmwareUpdate
QWidget* makeDiagnosticSection(const PageServices& services);      // NavigationSection::diagnostic (desktop)
// While the Bluetooth adapter is off, and while the phone-platform pairing guidance runs (over the state
// holders).
class StateHolders;
QWidget* makeBluetoothActivationPage();
QWidget* makeBluetoothAddDevicePage(StateHolders& state);
