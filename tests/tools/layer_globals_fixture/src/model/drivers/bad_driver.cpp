// A model source that reaches for the run's objects: each use is reported on its line.
void BadDriver::start() {
    hidPoller().add(driver);
    auto& store = ::encryptedStore();
    auto get = &usbHidManager;
    // hidBackend() in a comment is not a use.
    _poller.add(driver);
}
