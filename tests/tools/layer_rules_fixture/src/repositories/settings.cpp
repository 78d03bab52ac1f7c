// Good: the settings repository builds its one object.
#include "repositories/settings.h"
Settings& Settings::instance() {
    static Settings settings;
    return settings;
}
