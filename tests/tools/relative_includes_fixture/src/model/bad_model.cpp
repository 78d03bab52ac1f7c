// A model source that reaches the view-model by a relative path.
#include "../view_model/control_actions.h"
#include "./../view_model/device_selection.h"
#include "model/../view_model/record_edits.h"
#include "model/corvane_device.h"
