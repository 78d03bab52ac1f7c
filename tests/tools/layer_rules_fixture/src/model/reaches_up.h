// Breaks the header rule: a model header that includes a view_model header, though only the view includes it.
#pragma once
#include "view_model/selection.h"
inline int reachesUp() { return selectionIndex(); }
