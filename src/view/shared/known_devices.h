#pragma once
// The list of known speaker systems as the control pages read it (afresh on every read): the registry's list,
// unless a test put another source in place.
#include <functional>
#include <vector>

#include "model/corvane_model.h"

std::vector<CorvaneModelPtr> knownDevices();
// Tests only; an empty function restores the registry.
void setKnownDevicesSourceForTesting(std::function<std::vector<CorvaneModelPtr>()> source);
