#pragma once
// A folder the map does not know.
#include "view/util/size_extension.h"
