// Good: the home pages and the areas include it.
#include "view/shared/card.h"
