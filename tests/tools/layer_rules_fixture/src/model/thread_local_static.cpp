// Breaks the symbol rules: a function-local thread-local, with a dynamic initialiser.
#include <string>
const std::string& scratch(const char* s) {
    static thread_local std::string buffer;
    buffer = s;
    return buffer;
}
