/*
 * Keeps one published record, the device the screens show, in step with the registry, the stored
 * preference and the theme. A change enters through update, which fetches the registry's record,
 * lets the caller derive a new one and hands it to refreshScreen; that writes the registry first
 * and publishes only for the selected device. Selecting a device goes through selectCorvane,
 * called directly or by transmitterConnected. _publishing gates these later publications, while
 * registry writes go on regardless.
 */
#include "view_model/device_selection.h"

#include "model/repositories/corvane_list_manager.h"
#include "platform/logger.h"
#include "repositories/device_settings_repository.h"
#include "state/theme/app_theme.h"

DeviceSelection::DeviceSelection(CorvaneListManager& registry, DeviceSettingsRepository& deviceSettings,
                                 ThemeDataNotifier& theme)
    : _registry(registry),
      _deviceSettings(deviceSettings),
      _theme(theme),
      _state([] { return std::make_shared<const CorvaneModel>(); }) {
    _state.value();
    _initializeState();
}

void DeviceSelection::_initializeState() {
    // No stored preference becomes an empty uuid, which then takes the same lookup as a stored
    // one.
    const QString uuid = _deviceSettings.getSelectedDeviceUuid().value_or(QString());
    if (auto found = _findCorvaneByUuid(uuid)) {
        _state.set(found);
        _registry.selectedIndex = _findCorvaneIndexByUuid(uuid);
        _selectionProvisional = false;
        return;
    }
    // A stored selection the registry does not hold selects nothing for good: the screens show the first
    // known device (so the header names a device and every change goes to the device shown) until a
    // transmitter connects, which then becomes the selection.
    _selectionProvisional = true;
    const auto list = _registry.list();
    if (!list.empty() && list.front()) {
        _state.set(list.front());
    } else {
        // With no device to show, the placeholder carries the stored uuid, so a later
        // refreshScreen for that device passes isSelected and reaches the screens.
        auto fresh = std::make_shared<CorvaneModel>();
        fresh->uuid = uuid;
        _state.set(fresh);
    }
    _registry.selectedIndex = 0;
}

CorvaneModelPtr DeviceSelection::_findCorvaneByUuid(const QString& uuid) const {
    for (const auto& r : _registry.list())
        if (r && r->uuid == uuid) return r;
    return nullptr;
}

// The result 0 means either the first entry or no match, so a caller must know the uuid is present
// or compare it again, as _followSelection does.
int DeviceSelection::_findCorvaneIndexByUuid(const QString& uuid) const {
    const auto list = _registry.list();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->uuid == uuid) return static_cast<int>(i);
    return 0;
}

bool DeviceSelection::isSelected(const QString& uuid) { return uuid.isEmpty() || uuid == state()->uuid; }

void DeviceSelection::updateTheme() {
    guard("updateTheme", [this] { _theme.updateTheme(); });
}

void DeviceSelection::refreshScreen(const CorvaneModelPtr& record, const QString& uuid) {
    if (!record) return;
    _registry.registerModel(record, true);
    if (!isSelected(uuid)) return;
    _publish(record);
    // Must come after _publish, because it looks up the uuid of the published state.
    _followSelection();
}

// The registry's selected index names the record the screens show, so an update addressed to "" reaches the
// device on screen.
void DeviceSelection::_followSelection() {
    const int index = _findCorvaneIndexByUuid(state()->uuid);
    const auto list = _registry.list();
    if (index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)]->uuid == state()->uuid)
        _registry.selectedIndex = index;
}

void DeviceSelection::forceRefreshScreen() {
    const auto list = _registry.list();
    const int index = _registry.selectedIndex;
    // The copy gives watchers a new pointer even when no field differs. It is published only, not
    // registered; an index outside the list keeps the old name.
    auto copy = std::make_shared<CorvaneModel>(*state());
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
        copy->name = list[static_cast<size_t>(index)]->name;
    _publish(copy);
}

void DeviceSelection::selectCorvane(const QString& uuid) {
    guard("selectCorvane", [&] {
        const auto list = _registry.list();
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i] || list[i]->uuid != uuid) continue;
            _registry.selectedIndex = static_cast<int>(i);
            _selectionProvisional = false;
            _publish(list[i]);
            // The theme is built from the published record, so this follows _publish. updateTheme
            // has its own guard: a logged theme failure does not stop the preference from being
            // stored below.
            updateTheme();
            _deviceSettings.setSelectedDeviceUuid(uuid);
            _registry.requestSave();
            return;
        }
    });
}

void DeviceSelection::_publish(const CorvaneModelPtr& record) {
    if (_publishing) _state.set(record);
}

void DeviceSelection::stopPublishing() { _publishing = false; }

void DeviceSelection::transmitterConnected(const QString& uuid) {
    // Counts the list as it stands, so the caller registers the device first. With one entry the
    // device is selected and saved at once; with three and a provisional selection it is selected,
    // but only the requested save follows.
    const bool firstEver = _registry.list().size() == 1;
    if (firstEver || _selectionProvisional) selectCorvane(uuid);
    if (firstEver) _registry.save();
}

void DeviceSelection::saveDeviceList() { _registry.save(); }

// Steps that fn finished before throwing stay done; nothing is rolled back. Exceptions not derived
// from std::exception pass through.
void DeviceSelection::guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logger().warning(QStringLiteral("QorControlViewModel.%1: %2").arg(QLatin1String(what), e.what()));
    }
}

void DeviceSelection::update(const char* what, const QString& uuid, const Change& change) {
    guard(what, [&] {
        const CorvaneModelPtr record = _registry.get(uuid);
        if (!record) return;
        const CorvaneModelPtr next = change(record);
        if (!next) return;
        // Passes the caller's uuid on, not the record's: "" stays "" and so counts as selected
        // without a comparison.
        refreshScreen(next, uuid);
    });
}
