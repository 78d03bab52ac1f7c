// Good: the service's own source.
#include "services/service.h"
int serviceValue() { return 2; }
