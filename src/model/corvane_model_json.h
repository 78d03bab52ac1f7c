#pragma once
// The stored form of a CorvaneModel: one JSON object of 57 members in fixed order. The custom presets,
// the LED levels, the sound mode and the session are not stored.
#include <nlohmann/json.hpp>

#include "model/corvane_model.h"

// Keys of the stored form in writing order.
const std::vector<const char*>& corvaneModelJsonKeys();
