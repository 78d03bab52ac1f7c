// Breaks the include rules: an area reaches the home page through its own folder and "..".
#include "view/settings/../home/home_page.h"
int settingsReachesHome() { return homePage(); }
