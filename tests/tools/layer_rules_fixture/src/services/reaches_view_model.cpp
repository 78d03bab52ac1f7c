// Breaks the include rules: a service reaches the view-model.
#include "view_model/selection.h"
int serviceSelection() { return selectionIndex(); }
