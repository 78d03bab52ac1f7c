// Good: the view-model and the shell include it.
#include "view/phone/good_phone.h"
