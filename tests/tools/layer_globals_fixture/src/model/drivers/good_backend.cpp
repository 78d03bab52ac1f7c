// The definition of an accessor and members of the same name are not uses.
HidBackend& hidBackend() {
    static HidapiBackend real;
    return real;
}
void Good::run() { _targets.corvaneManager().fanOut(); other->hidPoller(); }
