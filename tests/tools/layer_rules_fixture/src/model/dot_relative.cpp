// Breaks the include rules: a model source reaches the view-model through "./../".
#include "./../view_model/selection.h"
int dotRelative() { return selectionIndex(); }
