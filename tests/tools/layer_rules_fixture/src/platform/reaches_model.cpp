// Breaks the include rules: the platform reaches the model through a path that starts in its own folder.
#include "./../model/record.h"
int platformReadsRecord() { return Record{}.volume; }
