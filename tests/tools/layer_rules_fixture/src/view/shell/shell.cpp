// Good: the shell's own source.
#include "view/shell/shell.h"
