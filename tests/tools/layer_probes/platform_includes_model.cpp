// The platform layer cannot see the device layer.
#include "model/corvane_model.h"
