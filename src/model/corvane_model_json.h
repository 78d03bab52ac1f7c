#pragma once
// The stored form of a CorvaneModel: one JSON object of the stored fields, in the order of its field table.
// The custom presets, the LED levels, the sound mode and the session are not stored.
#include <nlohmann/json.hpp>

#include "model/corvane_model.h"

// Keys of the stored form in writing order.
const std::vector<const char*>& corvaneModelJsonKeys();
