// Breaks the include rules: the audio module reaches a platform header besides its interface.
#include "platform/logger.h"
int audioLines(Logger& l) { return l.lines; }
