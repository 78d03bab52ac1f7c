// A service that reaches a view header and a platform header by relative paths.
#include  "../view/util/page_services.h"
#include <../platform/logger.h>
