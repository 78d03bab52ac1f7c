// Breaks the include rules: the navigation reaches another view folder.
#include "view/navigation/navigator.h"
#include "view/util/scaling.h"
int navigationScales() { return scaled(navigate()); }
