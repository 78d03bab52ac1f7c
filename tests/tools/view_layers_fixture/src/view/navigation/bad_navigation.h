#pragma once
// The navigation includes another view folder.
#include "view/util/size_extension.h"
