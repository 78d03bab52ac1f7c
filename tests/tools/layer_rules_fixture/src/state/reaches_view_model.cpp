// Breaks the include rules: state/ reaches the view-model.
#include "view_model/selection.h"
int stateSelection() { return selectionIndex(); }
