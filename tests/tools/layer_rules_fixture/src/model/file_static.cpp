// Breaks the symbol rules: state kept in a static of a .cpp.
static int counter = 0;
int bump() { return ++counter; }
