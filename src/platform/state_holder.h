#pragma once
// A watched value. The first value is computed at the first read; set() publishes to the watchers only
// when the new value is a different object: pointer identity for shared_ptr (an equal copy publishes,
// the same object does not), operator!= for plain values. Watchers are tied to a QObject owner and go
// away with it. Callbacks run guarded: one failing watcher is logged and the others still run.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/scheduler.h"

namespace state_holder_detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

template <class T>
bool differs(const T& a, const T& b) {
    if constexpr (IsSharedPtr<T>::value) return a.get() != b.get();
    else return a != b;
}
}  // namespace state_holder_detail

template <class T>
class StateHolder {
public:
    using Watcher = std::function<void(const T&)>;

    explicit StateHolder(std::function<T()> initial) : _initial(std::move(initial)) {}

    const T& value() {
        ensure();
        return *_value;
    }
    const T& operator()() { return value(); }

    // Replaces the value; publishes when it is a different object.
    void set(T next) {
        ensure();
        if (!state_holder_detail::differs(*_value, next)) return;
        _value = std::move(next);
        publish();
    }

    void update(const std::function<T(const T&)>& fn) { set(fn(value())); }

    bool initialized() const { return _value.has_value(); }

    // Calls cb with every published value while owner lives. Returns an id for unwatch().
    int watch(QObject* owner, Watcher cb) {
        const int id = ++_nextId;
        _watchers.push_back({QPointer<QObject>(owner), owner != nullptr, id, std::move(cb)});
        return id;
    }

    void unwatch(int id) {
        for (auto& w : _watchers)
            if (w.id == id) w.cb = nullptr;
    }

    int watcherCount() const {
        int n = 0;
        for (auto& w : _watchers)
            if (w.cb && (!w.hasOwner || w.owner)) ++n;
        return n;
    }

private:
    struct Entry {
        QPointer<QObject> owner;
        bool hasOwner;
        int id;
        Watcher cb;
    };

    void ensure() {
        if (!_value) _value = _initial ? _initial() : T{};
    }

    void publish() {
        const T snapshot = *_value;
        auto watchers = _watchers;  // a watcher may add or remove watchers
        for (auto& w : watchers) {
            if (!w.cb || (w.hasOwner && !w.owner)) continue;
            Scheduler::runGuarded([&] { w.cb(snapshot); }, "state watcher");
        }
        std::erase_if(_watchers, [](const Entry& e) { return !e.cb || (e.hasOwner && !e.owner); });
    }

    std::function<T()> _initial;
    std::optional<T> _value;
    std::vector<Entry> _watchers;
    int _nextId = 0;
};
