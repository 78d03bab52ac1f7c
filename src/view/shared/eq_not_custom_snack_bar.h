#pragma once
// The bar shown when an equaliser slider is touched while a preset (not custom) mode is current: the message
// naming the mode and a "Custom Registration" button that opens CustomDialog and copies the current curve
// into the chosen slot. It replaces the bar showing and runs out after 5 s; the button does not close it. It goes
// at once when the selected device's current mode changes (or another device is selected): its text and its
// button speak of the mode it names.
#include <QString>

class QWidget;
struct ControlContext;

void showNotCustomModeSnackBar(const ControlContext& services, QWidget* context, const QString& modeName);
