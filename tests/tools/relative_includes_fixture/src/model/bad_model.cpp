// A model source that reaches the view-model by a relative path.
#include "../view_model/control_actions.h"
#include "model/corvane_device.h"
