/*
 * Runs an animation's frames from a periodic scheduler timer. Calls to start and stop change the
 * wish for frames, show, hide and window-state events change the visibility, and both lead to
 * sync(), which starts or cancels the timer to match. A frame returning false withdraws the wish
 * itself.
 */
#include "view/util/frame_ticker.h"

#include <QEvent>
#include <QWidget>

FrameTicker::FrameTicker(QWidget* widget, Frame frame, Millis interval)
    : QObject(widget), _widget(widget), _frame(std::move(frame)), _interval(interval) {
    _widget->installEventFilter(this);
}

FrameTicker::~FrameTicker() { _timer.cancel(); }

bool FrameTicker::onScreen(const QWidget* w) {
    if (!w || !w->isVisible()) return false;
    const QWidget* top = w->window();
    return !(top && top->isMinimized());
}

void FrameTicker::start() {
    _wanted = true;
    sync();
}

void FrameTicker::restart() {
    _wanted = true;
    // Without the cancel, sync() would find the timer already running and keep the old beat.
    _timer.cancel();
    sync();
}

void FrameTicker::stop() {
    _wanted = false;
    sync();
}

void FrameTicker::sync() {
    const bool run = _wanted && onScreen(_widget);
    if (run == _timer.isActive()) return;
    if (!run) {
        _timer.cancel();
        return;
    }
    watchWindow();
    _timer = scheduler().periodic(_interval, this, [this] {
        // Catches a window that left the screen without an event. _wanted stays set, so a later
        // event can resume the run.
        if (!onScreen(_widget)) {
            _timer.cancel();
            return;
        }
        // Starts false, so a frame that does not finish ends the run.
        bool more = false;
        Scheduler::runGuarded([&] { more = _frame(); }, "frame");
        if (!more) {
            _wanted = false;
            _timer.cancel();
        }
    });
}

// A minimized window sends its widgets no hide event on every platform: its state change is watched too.
void FrameTicker::watchWindow() {
    QWidget* top = _widget->window();
    // The widget itself is filtered since construction, so only a separate window needs a filter.
    if (top == _window || top == _widget) return;
    if (_window) _window->removeEventFilter(this);
    _window = top;
    if (_window) _window->installEventFilter(this);
}

bool FrameTicker::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::ParentChange:
        if (watched == _widget || watched == _window) sync();
        break;
    default:
        break;
    }
    return false;
}
