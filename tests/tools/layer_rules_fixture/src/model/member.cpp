// Breaks the symbol rules: defines the member the header declares.
#include "model/member.h"
int Cache::misses = 0;
