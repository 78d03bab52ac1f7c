// Good: a home page reaches the areas, the shared pieces and the foundation.
#include "view/home/home_page.h"
#include "view/settings/settings_page.h"
#include "view/shared/card.h"
int goodHome() { return homePage() + settingsPage() + card(); }
