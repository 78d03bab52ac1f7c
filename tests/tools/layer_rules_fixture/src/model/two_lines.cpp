// Breaks the symbol rules twice: the model calls the run's manager (declared by hand, so no include shows it),
// split over lines, and that symbol is defined only by the app layer.
struct Manager;
Manager& corvaneManager();
Manager* twoLines() {
    return &corvaneManager
        ();
}
