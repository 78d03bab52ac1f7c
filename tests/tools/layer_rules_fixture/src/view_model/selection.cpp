// Good: the view-model reaches the services below it, and the composition file reaches the run's manager.
#include "view_model/selection.h"
#include "services/device_objects.h"
#include "services/service.h"
int selectionIndex() { return serviceValue() + corvaneManager().n; }
