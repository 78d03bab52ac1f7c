// Breaks the include rules: a folder the view's map does not know.
#include "view/util/scaling.h"
int extra() { return scaled(3); }
