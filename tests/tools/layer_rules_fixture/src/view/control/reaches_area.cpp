// Breaks the include rules: an area reaches another area.
#include "view/settings/settings_page.h"
int controlReachesSettings() { return settingsPage(); }
