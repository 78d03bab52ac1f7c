// Breaks the symbol rules three times, through the header below.
#include "model/header_statics.h"
int useHeaderStatics() { return int(kName[0]) + (hook ? hook() : 0) + table[2]; }
