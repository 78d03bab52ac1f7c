// Good: the model reaches its own and the platform's headers, and the platform's logger.
#include "model/record.h"
#include "platform/logger.h"
int goodRecord() { return Record{}.volume + logger().lines; }
