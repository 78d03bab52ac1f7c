// Good: the composition file builds the run's manager.
#include "services/device_objects.h"
Manager& corvaneManager() {
    static Manager manager;
    return manager;
}
