#include "model/managers/corvane_manager.h"

#include <algorithm>

void CorvaneManager::addListener(CorvaneProtocolListener* listener) { _listeners.push_back(listener); }

void CorvaneManager::removeListener(CorvaneProtocolListener* listener) {
    const auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
}

void CorvaneManager::fanOut(const std::function<void(CorvaneProtocolListener&)>& fn) {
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
