// Builds one WindowService on the first call and returns that same object by reference afterwards.
WindowService& windowService() {
    static WindowService s;
    return s;
}
