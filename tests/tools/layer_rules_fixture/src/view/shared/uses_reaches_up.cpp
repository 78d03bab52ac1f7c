// Good: the view reaches the model and the app layer; the header it includes is what breaks.
#include "model/reaches_up.h"
int usesReachesUp() { return reachesUp(); }
