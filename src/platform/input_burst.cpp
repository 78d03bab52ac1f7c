#include "platform/input_burst.h"

#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/scheduler.h"

namespace {
struct Waiting {
    const QObject* key;
    QPointer<QObject> owner;
    std::function<void()> task;
};

struct Burst {
    int depth = 0;
    std::vector<Waiting> waiting;
} g_burst;
}  // namespace

InputBurst::InputBurst() { ++g_burst.depth; }

InputBurst::~InputBurst() {
    if (--g_burst.depth > 0) return;
    // A task may open a burst of its own or ask for more; what it asks for after this point runs at once.
    auto due = std::move(g_burst.waiting);
    g_burst.waiting.clear();
    for (auto& w : due)
        if (w.owner) Scheduler::runGuarded(w.task, "burst task");
}

bool InputBurst::open() { return g_burst.depth > 0; }

void InputBurst::runAtEnd(QObject* owner, std::function<void()> task) {
    if (!open()) {
        task();
        return;
    }
    for (const auto& w : g_burst.waiting)
        if (w.key == owner && w.owner) return;
    g_burst.waiting.push_back({owner, QPointer<QObject>(owner), std::move(task)});
}
