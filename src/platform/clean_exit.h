#pragma once
// The run's clean end: the pending saves are written when the event loop ends (the window closed, the
// application ended itself), and SIGTERM, SIGINT and SIGHUP (logout, shutdown, a terminal closing) end the loop
// the same way. When the session manager asks for the data before the session ends, the saves are written at
// once as well.
//
// SIGXFSZ is ignored from then on: a write past the file-size limit (ulimit -f) then fails with EFBIG, which the
// writing path reports like a full disk, instead of killing the process with its data unsaved.
//
// A signal ends the run even while a firmware transfer holds the window's close back: the system does not
// wait for a dialog at shutdown, and the saves are worth more than a transfer that is lost either way.
#include <functional>

#include <QObject>

#include "platform/signal_bridge.h"

// Ignores SIGXFSZ (see above); main calls it first of all, before anything is written.
void ignoreFileSizeSignal();

class CleanExit : public QObject {
    Q_OBJECT
public:
    // writeSaves: writes whatever is due (the device list's pending save, the preferences).
    explicit CleanExit(std::function<void()> writeSaves, QObject* parent = nullptr);

    bool signalsCaught() const { return _signals.installed(); }
    // The application's own loop runs from now on: a signal then only ends it, and the saves are written once, as
    // it ends (with what came in meanwhile), instead of at the signal and again at the loop's end.
    void mainLoopRuns() { _mainLoop = true; }
    // A signal asked the run to end. exit() ends only the loops running at that moment: a signal during
    // start-up (a nested loop waiting for the keyring, say) ends that wait, and start-up then stops here
    // instead of going on into the main loop.
    static bool endRequested();

private:
    void onSignal(int signalNumber);

    std::function<void()> _writeSaves;
    SignalBridge _signals;
    bool _mainLoop = false;
};
