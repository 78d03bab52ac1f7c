#pragma once
// The control view-model the pages use: the selected device's record for the screens, and its parts, each
// with one job: the selection and the registry behind it (DeviceSelection), what the user does
// (ControlActions), the device events applied to the records (DeviceEventApplier, registered with the
// device manager), and the connection check with its message bars (ConnectionCheck).
#include <functional>
#include <memory>

#include <QString>

#include "model/corvane_model.h"
#include "model/firmware/firmware_update_state.h"
#include "platform/state_holder.h"
#include "view_model/connection_check.h"
#include "view_model/control_actions.h"
#include "view_model/device_event_applier.h"
#include "view_model/device_selection.h"
#include "view_model/log_download_watch.h"

class CorvaneListManager;
class CorvaneManager;
class DeviceSettingsRepository;
class GlobalStateManager;
class MessageBarHost;
class StateHolders;
class ThemeDataNotifier;

// Everything the view-model works with; each member outlives it.
struct QorControlViewModelDependencies {
    StateHolders& stateHolders;
    CorvaneListManager& registry;
    // The manager whose events the view-model applies.
    CorvaneManager& manager;
    DeviceSettingsRepository& deviceSettings;
    GlobalStateManager& globalState;
    // The theme holder rebuilt when the selected record changes.
    ThemeDataNotifier& theme;
    // The firmware-update screens' state.
    std::function<FirmwareUpdateState()> firmwareState;
    // The published firmware the devices' reported versions are compared with.
    const PublishedFirmwareSource& published;
};

class QorControlViewModel {
public:
    using Dependencies = QorControlViewModelDependencies;

    explicit QorControlViewModel(Dependencies deps);
    // Leaves the device manager's listeners (the process-wide view-model is never destroyed).
    ~QorControlViewModel();
    QorControlViewModel(const QorControlViewModel&) = delete;
    QorControlViewModel& operator=(const QorControlViewModel&) = delete;

    // --- the parts ---
    DeviceSelection& selection() { return _selection; }
    ControlActions& actions() { return _actions; }
    DeviceEventApplier& events() { return _events; }
    ConnectionCheck& connectionCheck() { return _check; }

    // --- the selected record, as the pages read it ---
    StateHolder<CorvaneModelPtr>& holder() { return _selection.holder(); }
    const CorvaneModelPtr& state() { return _selection.state(); }
    void refreshScreen(const CorvaneModelPtr& record, const QString& uuid) { _selection.refreshScreen(record, uuid); }
    void forceRefreshScreen() { _selection.forceRefreshScreen(); }
    void selectCorvane(const QString& uuid) { _selection.selectCorvane(uuid); }

    // The home page of the latest build; message bars are shown on it. Null: none is shown.
    void setHomeContext(MessageBarHost* host) { _check.setHomeContext(host); }
    MessageBarHost* homeContext() const { return _check.homeContext(); }

    // --- read-only helpers on the published state ---
    double getEqValue(int band);
    // The name to show for a sound mode: a custom mode's preset name ("[Stereo] " before one based on Stereo).
    QString getSoundModeName(int modeId);

private:
    Dependencies _deps;
    StateHolders& _holders;
    CorvaneManager& _manager;
    DeviceSelection _selection;
    LogDownloadWatch _log;
    ConnectionCheck _check;
    ControlActions _actions;
    DeviceEventApplier _events;
};

// The one view-model of the run, made at the first read over the run's device objects, holders and settings;
// the firmware update service is made right after it, so both listen before discovery starts.
QorControlViewModel& qorControlViewModelProvider();
