#include "model/managers/corvane_manager.h"

#include <algorithm>

CorvaneManager& CorvaneManager::instance() {
    static CorvaneManager manager;
    return manager;
}

CorvaneManager& corvaneManager() { return CorvaneManager::instance(); }

void CorvaneManager::addListener(CorvaneProtocolListener* listener) {
    _listeners.push_back(listener);
    ++_revision;
}

void CorvaneManager::removeListener(CorvaneProtocolListener* listener) {
    const auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
    ++_revision;
}

void CorvaneManager::fanOut(const std::function<void(CorvaneProtocolListener&)>& fn) {
    const unsigned revision = _revision;
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count; ++i) {
        if (_revision != revision || _listeners.size() != count)
            throw CorvaneStateError("Concurrent modification during iteration of the listener list");
        fn(*_listeners[i]);
    }
}
