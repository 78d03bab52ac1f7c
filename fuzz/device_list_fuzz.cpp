// Feeds arbitrary text to the registry as the stored device list: whatever the JSON holds (wrong types,
// unknown enum names, huge or negative numbers, deep nesting), loading never crashes, and a list that loads
// is stored again in a form that loads to the same records (the save and the next start agree).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include "model/corvane_model.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/logger.h"
#include "platform/scheduler.h"

namespace {
struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        setScheduler(&clock);
        logger().setThreshold(Logger::Level::off);
    }
    QCoreApplication* app;
    FakeScheduler clock;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    InMemoryEncryptedStore store;
    store.values[CorvaneListManager::listKey] = text;
    CorvaneListManager registry{store};
    registry.load();
    const std::vector<CorvaneModelPtr> loaded = registry.list();
    for (const auto& m : loaded) {
        (void)m->toString();
        (void)m->hash();
        const nlohmann::ordered_json stored = m->toJson();
        const CorvaneModel again = CorvaneModel::fromJson(stored);
        if (again.toJson() != stored) std::abort();
        // The unordered form reads the same members.
        const CorvaneModel unordered = CorvaneModel::fromJson(nlohmann::json::parse(stored.dump()));
        if (unordered.toJson() != stored) std::abort();
    }
    if (!loaded.empty()) {
        registry.save();
        CorvaneListManager next{store};
        next.load();
        const auto reloaded = next.list();
        if (reloaded.size() != loaded.size()) std::abort();
        for (size_t i = 0; i < loaded.size(); ++i)
            if (reloaded[i]->toJson() != loaded[i]->toJson()) std::abort();
    }
    return 0;
}
