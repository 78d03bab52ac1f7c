#pragma once
// state/ includes the view-model.
#include "view_model/qor_control_view_model.h"
#include "../view_model/device_selection.h"
