#pragma once
// The selected device and the registry behind it: the published record the screens watch, the selection and
// its stored preference, the update rule every change goes through, and when the device list is written.
// The registry is the store of record: a change is written there first and published only when it concerns
// the selected device.
#include <functional>

#include <QString>

#include "model/corvane_model.h"
#include "platform/state_holder.h"

class CorvaneListManager;
class DeviceSettingsRepository;
class ThemeDataNotifier;

class DeviceSelection {
public:
    using Change = std::function<CorvaneModelPtr(const CorvaneModelPtr&)>;

    // Sets the first state from the stored selection.
    DeviceSelection(CorvaneListManager& registry, DeviceSettingsRepository& deviceSettings, ThemeDataNotifier& theme);
    DeviceSelection(const DeviceSelection&) = delete;
    DeviceSelection& operator=(const DeviceSelection&) = delete;

    StateHolder<CorvaneModelPtr>& holder() { return _state; }
    const CorvaneModelPtr& state() { return _state.value(); }
    CorvaneListManager& registry() { return _registry; }

    // Writes the record into the registry and publishes it when uuid is "" or the published device's own.
    void refreshScreen(const CorvaneModelPtr& record, const QString& uuid);
    // Publishes a fresh copy of the state carrying the selected registry entry's name.
    void forceRefreshScreen();
    // Makes the device with exactly this uuid the selected one (stored, theme rebuilt); unknown: no change.
    void selectCorvane(const QString& uuid);
    // The run is ending: records still reach the registry (and the saves at the end), the screens get no more.
    void stopPublishing();
    bool publishing() const { return _publishing; }
    // Whether uuid addresses the published device: "" or its uuid, compared exactly.
    bool isSelected(const QString& uuid);

    // The update rule: the registry's record for uuid ("" = the selected one), the change, then refreshScreen.
    // A null result stores nothing. Failures (unknown uuid, bad index) are logged; nothing changes.
    void update(const char* what, const QString& uuid, const Change& change);
    // Rebuilds the colour theme from the published record.
    void updateTheme();

    // The device list's writes that do not wait for the registry's coalesced save: a transmitter that connects
    // as the first device ever is selected and written at once; the first to connect while the stored
    // selection names no known device becomes the selection.
    void transmitterConnected(const QString& uuid);
    // Written at once at the end of every applied connection check.
    void saveDeviceList();

    // Runs fn, logging a failure instead of letting it escape into the caller's event loop.
    static void guard(const char* what, const std::function<void()>& fn);

private:
    void _initializeState();
    CorvaneModelPtr _findCorvaneByUuid(const QString& uuid) const;
    int _findCorvaneIndexByUuid(const QString& uuid) const;
    void _followSelection();
    void _publish(const CorvaneModelPtr& record);

    CorvaneListManager& _registry;
    DeviceSettingsRepository& _deviceSettings;
    ThemeDataNotifier& _theme;
    StateHolder<CorvaneModelPtr> _state;
    // True while the stored selection names no known device (the first known one is shown meanwhile).
    bool _selectionProvisional = false;
    bool _publishing = true;
};
