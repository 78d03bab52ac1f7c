/*
 * Drives the application window and the writes due on the way out of the process. The setters and
 * show() create the window on demand through ensureInitialized, while queries and calls such as
 * maximize have no effect without one. The hidden-title-bar flag is shared state: it decides how
 * setSize and setMinimumSize turn outer sizes into content sizes, so setTitleBarStyleHidden has to
 * run before them. The window reports back through the notify methods, which pass the event on to
 * the registered listeners.
 */
#include "view/util/window_service.h"

#include <algorithm>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "model/repositories/corvane_list_manager.h"
#include "services/device_objects.h"
#include "platform/encrypted_store.h"
#include "platform/logger.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"
#include "view/util/app_window.h"

WindowService& windowService() {
    static WindowService s;
    return s;
}

void writePendingSaves() {
    // Only what is not on disk yet: a close after a save (or several calls on one way out) writes nothing again.
    Scheduler::runGuarded(
        [] {
            if (!preferencesStore().isSynced()) preferencesStore().sync();
        },
        "preferences sync");
    Scheduler::runGuarded([] { corvaneListManager().flushPendingSave(); }, "device list save");
}

void retryHeldSavesOnKeyringChanges(QObject* context) {
    QObject::connect(&keyringWatch(), &KeyringWatch::changed, context, [] {
        Scheduler::runGuarded([] { corvaneListManager().keyringMayAnswer(); }, "held device list save");
    });
    // Started after the connect, so a change reported as soon as the watch runs already finds its
    // handler.
    keyringWatch().start();
}

void exitApplication(int code) {
    writePendingSaves();
    // Only tells the event loop to end and then returns, so code after the call still runs.
    QCoreApplication::exit(code);
}

void WindowService::ensureInitialized() {
    if (!_window) setWindow(new AppWindow);
}

void WindowService::setWindow(QWidget* window) { _window = window; }

void WindowService::waitUntilReadyToShow(const std::function<void()>& step) {
    ensureInitialized();
    if (step) step();
}

void WindowService::setTitleBarStyleHidden(bool /*windowButtonVisibility*/) {
    ensureInitialized();
    _titleBarHidden = true;
    // Qt hides a visible window when its flags change, so show() has to follow.
    _window->setWindowFlag(Qt::FramelessWindowHint, true);
}

void WindowService::setTitle(const QString& title) {
    ensureInitialized();
    _window->setWindowTitle(title);
}

void WindowService::setSize(const QSizeF& outer) {
    ensureInitialized();
    const QSizeF allowance = _titleBarHidden ? QSizeF(frameAllowanceWidth, frameAllowanceHeight) : QSizeF(0, 0);
    const QSizeF content = outer - allowance;
    // With the title bar hidden, outer 816 x 609 becomes content 800 x 600; an outer size below
    // the allowance is held at 1 x 1.
    _window->resize(std::max(1, qRound(content.width())), std::max(1, qRound(content.height())));
}

void WindowService::setMinimumSize(const QSizeF& outer) {
    ensureInitialized();
    const QSizeF allowance = _titleBarHidden ? QSizeF(frameAllowanceWidth, frameAllowanceHeight) : QSizeF(0, 0);
    const QSizeF content = outer - allowance;
    _window->setMinimumSize(std::max(0, qRound(content.width())), std::max(0, qRound(content.height())));
}

void WindowService::show() {
    ensureInitialized();
    // Clears just the minimised bit, so a window that was maximised before comes back maximised.
    if (_window->isMinimized()) _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void WindowService::focus() {
    if (!_window) return;
    _window->activateWindow();
    _window->setFocus();
}

QSizeF WindowService::contentSize() const {
    // A default QSizeF is -1 x -1, so isValid() tells a caller that there is no window.
    if (!_window) return {};
    return QSizeF(_window->size());
}

bool WindowService::isMaximized() const { return _window && _window->isMaximized(); }

void WindowService::maximize() {
    if (_window) _window->showMaximized();
}

void WindowService::unmaximize() {
    if (_window) _window->showNormal();
}

void WindowService::minimize() {
    if (_window) _window->showMinimized();
}

void WindowService::close() {
    if (_window) _window->close();
}

void WindowService::startDragging() {
    if (!_window) return;
    // The handle is null until the native window exists; a drag before that is ignored.
    if (QWindow* w = _window->windowHandle()) w->startSystemMove();
}

void WindowService::addListener(WindowListener* listener) {
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void WindowService::removeListener(WindowListener* listener) { std::erase(_listeners, listener); }

void WindowService::notifyResize() {
    // Goes through a copy, since a callback may add or remove listeners. Each is looked up again
    // before its call: one removed during the round is skipped, one added waits for the next
    // event.
    auto listeners = _listeners;
    for (auto* l : listeners)
        if (std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end())
            Scheduler::runGuarded([l] { l->onWindowResize(); }, "window resize listener");
}

void WindowService::notifyCloseRequested() {
    auto listeners = _listeners;
    for (auto* l : listeners)
        if (std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end())
            Scheduler::runGuarded([l] { l->onWindowClose(); }, "window close listener");
}
