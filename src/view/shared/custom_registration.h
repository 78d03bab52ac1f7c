#pragma once
// "Custom Registration", shared by the desktop sound-mode card and the phone editor: the themed button (the
// Duskmire face and inverted caption) inside its tooltip naming the current mode, and the registration
// dialog that copies the current mode's equaliser into the chosen custom slot.
#include <functional>

#include "model/corvane_model.h"

class MyTooltip;
class QWidget;
struct ControlContext;

// The button inside its tooltip (1-s wait); returns the tooltip, the button through button.
MyTooltip* makeCustomRegistrationButton(const CorvaneModel& record, std::function<void()> onPressed, QWidget** button);
// The registration dialog over context, not closed by an outside tap; a chosen slot is copied and sent only
// while context still exists.
void openCustomRegistrationDialog(const ControlContext& services, QWidget* context);
