#pragma once
// The foundation includes a folder above it.
#include "view/shared/control_card.h"
#include "view/util/size_extension.h"
