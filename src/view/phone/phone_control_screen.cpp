#include "view/phone/phone_control_screen.h"

namespace phone {

ControlScreen::ControlScreen(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ControlScreen")); }

}  // namespace phone
