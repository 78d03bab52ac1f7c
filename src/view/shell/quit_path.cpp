/*
 * Ends the event loop with code 0 when the last window closes, provided the application's
 * quit-on-last-window setting is on at that moment.
 */
#include "view/shell/quit_path.h"

#include <QEvent>
#include <QGuiApplication>

#include "view_model/qor_control_view_model.h"

void endFromWindow(QorControlViewModel& vm) {
    vm.selection().stopPublishing();
    // A null receiver removes the posted events of these types for every object.
    for (auto type : {QEvent::LayoutRequest, QEvent::UpdateRequest, QEvent::UpdateLater})
        QCoreApplication::removePostedEvents(nullptr, type);
    QCoreApplication::exit(0);
}

void installQuitPath() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a GUI application there is no signal to connect, so nothing is wired.
    if (!app) return;
    QObject::connect(app, &QGuiApplication::lastWindowClosed, app, [] {
        if (QGuiApplication::quitOnLastWindowClosed()) endFromWindow(qorControlViewModelProvider());
    });
}
