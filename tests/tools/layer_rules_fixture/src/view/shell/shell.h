/*
 * Forwards to the phone page, so main() returns 1 + 3 = 4.
 */
#pragma once
#include "view/phone/good_phone.h"
inline int shellRuns() { return phonePage(); }
