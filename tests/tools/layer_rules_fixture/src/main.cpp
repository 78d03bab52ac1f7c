// Good: only main.cpp reaches the shell.
#include "view/shell/shell.h"
int main() { return shellRuns(); }
