// The application layer cannot see the view.
#include "view/util/page_services.h"
