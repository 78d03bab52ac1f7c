// Breaks the symbol rules twice: the model takes the run's accessor as a value, which only the app layer defines.
struct Manager;
Manager& corvaneManager();
auto* addressOf() {
    auto p = corvaneManager;
    return p;
}
