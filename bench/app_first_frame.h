// The application's root brought up in this process as the program's main does it, until its first frame.
#pragma once

#include <optional>

#include <QApplication>

#include "first_frame_probe.h"
#include "platform/app_info.h"
#include "view/shell/initialize_app.h"
#include "view/shell/my_app.h"
#include "view/util/app_window.h"
#include "view/util/window_service.h"

namespace benchprobe {

// The clock's reading at the root's first paint (-1 if it never painted); none when no window could be made.
inline std::optional<double> appFirstFrame(int argc, char** argv, double (*clock)()) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(AppInfo::organizationName());
    QCoreApplication::setApplicationName(AppInfo::applicationName());
    initializeApp();
    auto* window = qobject_cast<AppWindow*>(windowService().window());
    if (!window) return std::nullopt;
    FirstFrame probe(clock);
    auto* root = new MyApp;
    root->installEventFilter(&probe);
    window->setContent(root);
    app.exec();
    return probe.ms;
}

}  // namespace benchprobe
