// Breaks the include rules: an area reaches the shell.
#include "view/shell/shell.h"
int controlReachesShell() { return shellRuns(); }
