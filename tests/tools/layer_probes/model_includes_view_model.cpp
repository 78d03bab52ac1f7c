// The device layer cannot see the view-model.
#include "view_model/control_actions.h"
