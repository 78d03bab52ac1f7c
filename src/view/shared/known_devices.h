#pragma once
// The list of known speaker systems as the control pages read it (afresh on every read): the registry's list,
// unless a test put another source in place.
#include <functional>
#include <vector>

#include "model/corvane_model.h"

class CorvaneListManager;

std::vector<CorvaneModelPtr> knownDevices(CorvaneListManager& registry);
// Tests only; an empty function restores the registry handed to knownDevices.
void setKnownDevicesSourceForTesting(std::function<std::vector<CorvaneModelPtr>()> source);
