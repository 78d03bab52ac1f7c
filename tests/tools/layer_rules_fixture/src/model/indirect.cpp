// Breaks the include rules: through a model header of its own.
#include "model/indirect.h"
int indirect() { return serviceValue(); }
