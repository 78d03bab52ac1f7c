// Breaks the symbol rules: a counter inside a function whose constant is listed by the function.
#include <string>
std::size_t greetingLength() {
    static const std::string text = "hello";
    static int calls = 0;
    ++calls;
    return text.size();
}
