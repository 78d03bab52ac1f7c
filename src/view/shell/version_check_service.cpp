/*
 * Creates the version check through a replaceable factory and falls back to the base class, whose
 * check does nothing.
 */
#include "view/shell/version_check_service.h"

namespace {
// A function-local static exists from its first use, whatever the order of static initialisation.
VersionCheckService::Factory& factory() {
    static VersionCheckService::Factory f;
    return f;
}
}  // namespace

void VersionCheckService::checkAndNotify(QWidget*, const QString&) {}

void VersionCheckService::setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<VersionCheckService> VersionCheckService::create() {
    if (factory()) {
        // A factory that returns null also leads to the do-nothing service, so create() never
        // returns null.
        if (auto s = factory()()) return s;
    }
    return std::make_unique<VersionCheckService>();
}
