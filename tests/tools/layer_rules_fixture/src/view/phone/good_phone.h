#pragma once
// Good: the phone page reaches the home pieces (also by a relative path within the view) and an area.
#include "../home/home_page.h"
#include "view/control/control_page.h"
inline int phonePage() { return homePage() + controlPage(); }
