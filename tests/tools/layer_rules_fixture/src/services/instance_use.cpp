// Breaks the symbol rules: a service reaches a handed object through its class's instance().
#include "repositories/settings.h"
int instanceUse() { return Settings::instance().value; }
