#pragma once
// Breaks the rules twice: an area includes another area and the shell.
#include "view/settings/setting_screen.h"
#include "view/shell/my_app.h"
#include "view/shared/control_card.h"
