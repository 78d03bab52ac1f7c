#pragma once
// The device manager: the ordered list of protocol listeners and the fan-out rule every event producer uses.
// Discovery itself lives in UsbHidManager; start() hooks the connection callbacks to the fan-out.
#include <functional>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

#include "model/managers/corvane_protocol_listener.h"
#include "model/managers/usb_bus_reset_state.h"
#include "platform/corvane_error.h"

class UsbHidManager;

class CorvaneManager {
public:
    CorvaneManager() = default;
    CorvaneManager(const CorvaneManager&) = delete;
    CorvaneManager& operator=(const CorvaneManager&) = delete;

    // Appends (a listener may stand in the list more than once).
    void addListener(CorvaneProtocolListener* listener);
    // Removes the first occurrence; unknown listeners change nothing.
    void removeListener(CorvaneProtocolListener* listener);
    const std::vector<CorvaneProtocolListener*>& listeners() const { return _listeners; }

    // Calls fn for every listener in registration order. The caller computes the event's arguments once,
    // before this call. A callback that throws ends the fan-out and the exception goes back to the producer.
    // A callback that changes the list's length stops the fan-out after it with CorvaneStateError.
    void fanOut(const std::function<void(CorvaneProtocolListener&)>& fn);

    // watcher runs at the start of every event's fan-out, failed ones included, until owner is destroyed; it
    // learns that device events arrive, not which (the heap trim after a burst of them).
    void watchEvents(QObject* owner, std::function<void()> watcher);

    // Installs the two connection callbacks (fanning out onConnected / onDisconnected to this manager's
    // listeners) and starts discovery (the first call only).
    void start(UsbHidManager& discovery);

    // The bus-reset episodes of the transmitters whose sessions report here, one per uuid.
    UsbBusResetEpisodes& busResets() { return _busResets; }
    UsbBusResetState& busReset(const QString& uuid) { return _busResets.of(uuid); }
    // Context of delayed work done for those sessions (it may outlive the session that asked for it).
    QObject* timerContext() { return &_timerContext; }

private:
    std::vector<CorvaneProtocolListener*> _listeners;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> _eventWatchers;
    UsbBusResetEpisodes _busResets;
    QObject _timerContext;
};
