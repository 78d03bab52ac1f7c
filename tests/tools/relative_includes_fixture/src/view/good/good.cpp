// Not includes to report: rooted paths, one of the same folder, a comment and a string.
#include "view/util/page_services.h"
#include "./good_helper.h"
#include <QString>
// #include "../model/corvane_device.h"
const char* text = "#include \"../model/corvane_device.h\"";
