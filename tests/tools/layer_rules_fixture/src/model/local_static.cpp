// Breaks the symbol rules: a function-local static no entry names.
int& hits() {
    static int c = 0;
    return c;
}
