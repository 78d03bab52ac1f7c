#pragma once
#include <QString>

// The running application's version and build number, "1.2.3(45)"; set once at start-up.
extern QString appVersion;
