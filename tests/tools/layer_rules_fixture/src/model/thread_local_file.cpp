// Breaks the symbol rules: a thread-local a file keeps to itself.
namespace {
thread_local int depth = 0;
}
int enter() { return ++depth; }
