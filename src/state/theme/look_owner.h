#pragma once
// The one way to change the look in use, for its owners only: the theme build, the size scaling (layout
// in use) and start-up; tests install the look they build with a scoped copy (tests/support/scoped_look.h).
// Screens include state/theme/look.h and read.
#include "state/theme/look.h"

void publishLook(const Look& next);
