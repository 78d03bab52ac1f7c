#include "model/managers/corvane_manager.h"

#include <algorithm>

#include "model/managers/usb_hid_callbacks.h"
#include "model/managers/usb_hid_manager.h"

void CorvaneManager::addListener(CorvaneProtocolListener* listener) { _listeners.push_back(listener); }

void CorvaneManager::removeListener(CorvaneProtocolListener* listener) {
    const auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
}

void CorvaneManager::watchEvents(QObject* owner, std::function<void()> watcher) {
    if (owner && watcher) _eventWatchers.emplace_back(owner, std::move(watcher));
}

void CorvaneManager::fanOut(const std::function<void(CorvaneProtocolListener&)>& fn) {
    std::erase_if(_eventWatchers, [](const auto& w) { return w.first.isNull(); });
    for (size_t i = 0; i < _eventWatchers.size(); ++i) {
        const auto watcher = _eventWatchers[i].second;  // a copy: a watcher may add another
        watcher();
    }
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count; ++i) {
        // A change of the list's length since the start ends the fan-out; the position read is always valid.
        if (_listeners.size() != count)
            throw CorvaneStateError("Concurrent modification during iteration of the listener list");
        fn(*_listeners[i]);
    }
    // Also after the last callback: its change of the list still fails the event.
    if (_listeners.size() != count)
        throw CorvaneStateError("Concurrent modification during iteration of the listener list");
}

void CorvaneManager::start(UsbHidManager& discovery) {
    // Discovery reports through the callbacks; each event reaches every listener of this manager.
    UsbHidCallbacks::setOnConnectCallback([this](QorDeviceType type, const QString& uuid) {
        fanOut([&](CorvaneProtocolListener& l) { l.onConnected(type, uuid); });
    });
    UsbHidCallbacks::setOnDisconnectCallback([this](QorDeviceType type, const QString& uuid) {
        fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(type, uuid); });
    });
    UsbHidCallbacks::setOnOpenFailureCallback([this](QorDeviceType type, const QString& uuid, HidOpenFailure failure) {
        fanOut([&](CorvaneProtocolListener& l) { l.onOpenFailure(type, uuid, failure); });
    });
    discovery.start();
}
