// Good: a use the list names.
#include "repositories/settings.h"
int listedUse() { return Settings::instance().value; }
