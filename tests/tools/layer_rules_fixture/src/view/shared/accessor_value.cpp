// Breaks the symbol rules: a page takes a process-wide accessor as a function value and calls it.
#include "services/device_objects.h"
int pageManagerCount() {
    auto get = corvaneManager;
    return get().n;
}
