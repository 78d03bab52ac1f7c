#pragma once
// Allowed: shared pieces include the foundation and the navigation.
#include "view/dialogs/my_dialog.h"
#include "view/navigation/navigator.h"
