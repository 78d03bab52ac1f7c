// The run's objects are built here: allowed.
CorvaneListManager& corvaneListManager() {
    static CorvaneListManager registry{encryptedStore()};
    return registry;
}
