#include "state/theme/look_owner.h"
// The size scaling owns the layout: not reported.
