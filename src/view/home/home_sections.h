#pragma once
// The pages of the desktop home page's sections (in the order of NavigationSection) and of its two Bluetooth
// gates. Each page is made by one function here, so a section's own page replaces its stand-in in one line.
class QWidget;

QWidget* makeControlSection();         // NavigationSection::control
QWidget* makeSettingsSection();        // NavigationSection::settings
QWidget* makeFirmwareUpdateSection();  // NavigationSection::firmwareUpdate
QWidget* makeDiagnosticSection();      // NavigationSection::diagnostic (desktop layout)
// While the Bluetooth adapter is off, and while the phone-platform pairing guidance runs.
QWidget* makeBluetoothActivationPage();
QWidget* makeBluetoothAddDevicePage();
