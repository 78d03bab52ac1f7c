#pragma once
// Each breaks in every source that includes it: a mutable pointer, a function, an array.
#include <functional>
static const char* kName = "fixture";
static std::function<int()> hook;
static int table[4] = {1, 2, 3, 4};
