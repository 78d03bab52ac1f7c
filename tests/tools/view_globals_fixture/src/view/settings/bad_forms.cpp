// Six more ways a page can reach for a process-wide object; each is caught on the line where its name stands.
void BadForms::build() {
    ::corvaneListManager().list();
    auto& registry = corvaneListManager
        ();
    auto get = &corvaneListManager;
    DeviceSettingsRepository::instance().getSelectedDeviceUuid();
    UISettingsRepository::instance().getCardOrder();
    receiverRepository().clear();
    // Not uses: members of that name, a reference member, and the set the page was handed.
    _services.registry.list();
    other->corvaneManager();
    Local::corvaneListManager();
    GlobalStateManager& globalState = _services.globalState;
}
