// The device layer sees the platform layer below it.
#include "model/corvane_model.h"
#include "platform/corvane_error.h"
