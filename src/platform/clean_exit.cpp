#include "platform/clean_exit.h"

#include <csignal>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include "platform/close_guard.h"
#include "platform/logger.h"
#include "platform/scheduler.h"

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

CleanExit::CleanExit(std::function<void()> writeSaves, QObject* parent)
    : QObject(parent), _writeSaves(std::move(writeSaves)) {
    ignoreFileSizeSignal();
    auto write = [this] { Scheduler::runGuarded(_writeSaves, "pending saves"); };
    if (auto* app = QCoreApplication::instance()) connect(app, &QCoreApplication::aboutToQuit, this, write);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [write](QSessionManager&) { write(); });
    connect(&_signals, &SignalBridge::received, this, &CleanExit::onSignal);
}

namespace {
bool g_endRequested = false;
}

bool CleanExit::endRequested() { return g_endRequested; }

void CleanExit::onSignal(int signalNumber) {
    logger().info(QStringLiteral("Signal %1: ending").arg(signalNumber));
    g_endRequested = true;
    if (closeGuard().isPreventClose()) logger().warning(QStringLiteral("Ending while a firmware transfer holds closing back"));
    // The saves first where the loop ending is not the application's exec (a wait during start-up): exit() ends
    // every running loop, and only the application's exec writes the saves as it ends.
    if (!_mainLoop) Scheduler::runGuarded(_writeSaves, "pending saves");
    QCoreApplication::exit(0);
}
