#pragma once
// An area reaches the home page through a relative path.
#include "../home/home_page.h"
