// Breaks the include rules: a model source reaches the view-model through its own include root and "..".
#include "model/../view_model/selection.h"
int rootedDotDot() { return selectionIndex(); }
