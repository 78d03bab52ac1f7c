// Breaks the symbol rules: a mutable object a wildcard entry ("k*") would have matched.
#include <string>
namespace {
const std::string kTitle = "title";
int kCounter = 0;
}
int titleLength() { return static_cast<int>(kTitle.size()) + kCounter++; }
