#pragma once
// The application's own version check, run once by the root after the first frame. The check itself (the
// version file, its digest and the update notice) is supplied through the factory; without one the
// service does nothing.
#include <functional>
#include <memory>

#include <QString>

class QWidget;

class VersionCheckService {
public:
    virtual ~VersionCheckService() = default;
    // Fetches the version file and, when a newer version is offered and context still exists, shows the
    // update notice in the language of locale. Failures stay inside.
    virtual void checkAndNotify(QWidget* context, const QString& locale);

    using Factory = std::function<std::unique_ptr<VersionCheckService>()>;
    // Installs the maker of the services the root creates (null: the do-nothing service).
    static void setFactory(Factory factory);
    static std::unique_ptr<VersionCheckService> create();
};
