// Good: a constant built at first use, listed by itself.
#include <string>
std::size_t farewellLength() {
    static const std::string text = "bye";
    return text.size();
}
