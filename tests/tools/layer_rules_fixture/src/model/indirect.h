#pragma once
// Reaches a service (the app layer); reported for the model source that includes it.
#include "model/../services/service.h"
