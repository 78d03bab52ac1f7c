#pragma once
// Good: the shared pieces reach the foundation and the navigation.
#include "view/navigation/navigator.h"
#include "view/util/scaling.h"
inline int card() { return scaled(1) + navigate(); }
