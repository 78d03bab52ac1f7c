// Good: the shell gathers the services it hands the pages.
#include "services/device_objects.h"
Manager& shellManager() { return corvaneManager(); }
