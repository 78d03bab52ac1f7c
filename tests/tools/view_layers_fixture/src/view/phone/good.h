#pragma once
// Allowed: the phone home page includes the sections, the home pieces and the shared pieces.
#include "view/control/control_screen.h"
#include "view/home/home_sections.h"
#include "view/navigation/navigator.h"
#include "view/shared/control_card.h"
#include "../home/home_page.h"
