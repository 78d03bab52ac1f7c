// Breaks the symbol rules: a thread-local variable at namespace scope.
thread_local int lastError = 0;
int setLastError(int e) { return lastError = e; }
