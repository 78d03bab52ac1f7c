#pragma once
// The run's one set of page services, over the process-wide objects; the shell builds it once and hands it
// to every page it makes.
#include "view/util/page_services.h"

PageServices processWideServices();
