#include "state/theme/look_owner.h"
// A page that writes the look: reported.
