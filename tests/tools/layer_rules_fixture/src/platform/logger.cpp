// Good: a listed accessor's function-local static.
#include "platform/logger.h"
Logger& logger() {
    static Logger instance;
    return instance;
}
